/*
 * Builds the prize screens under the menus' screens root, hands each one the shared top bar and
 * passes seven of them to the menu manager. The free-gems panel and the mega box go into two
 * file-level refs instead, which the accessors read. Those refs are scene state, so the build
 * first registers a reset that drops them together with the gift box's and double-coins popup's
 * own statics.
 */
#include "progression_ui/prize_screens.h"

#include "progression_ui/menu_12_days.h"
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_double_coins.h"
#include "progression_ui/menu_free_coin_gem.h"
#include "progression_ui/menu_gift_box.h"
#include "progression_ui/menu_mega_gift_box.h"
#include "progression_ui/menu_not_enough.h"
#include "progression_ui/menu_wheel_spin.h"

#include "progression/rewarded_video_seam.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"

static engine::Ref<MenuFreeGemsInfoPanel> s_freeGems;
static engine::Ref<MenuMegaGiftBox> s_megaBox;

MenuFreeGemsInfoPanel* freeGemsInfoPanel() {
    return s_freeGems.get();
}

MenuMegaGiftBox* megaGiftBoxMenu() {
    return s_megaBox.get();
}

void registerPrizeStatics() {
    engine::StaticState::add("PrizeScreens", [] {
        s_freeGems.reset();
        s_megaBox.reset();
        MenuGiftBox::ResetStatics();
        MenuDoubleCoins::ResetStatics();
    });
}

void buildPrizes(const MenuScene& menus) {
    registerPrizeStatics();
    // Without a screens root nothing is built: the refs and the manager's fields keep what they
    // had, though the reset above is already registered.
    if (!menus.screens) return;
    engine::GameObject* message = menus.msgBox ? menus.msgBox->gameObject() : nullptr;
    auto withBar = [&](IMenu* menu) {
        menu->topBar = menus.topBar;
        return menu;
    };
    MenuWheelSpin* wheel = MenuWheelSpin::Build(menus.screens);
    withBar(wheel);
    wheel->ZXMessageGO = message;
    Menu12Days* days = Menu12Days::Build(menus.screens);
    withBar(days);
    MenuFreeCoinGem* free = MenuFreeCoinGem::Build(menus.screens);
    withBar(free);
    free->ZXMessageGO = message;
    // The spray belongs to the character page, so that page must be with the manager by now;
    // buildProgression builds it before calling this. If it is absent or of another type, the
    // field stays as Build left it.
    if (menus.manager)
        if (auto* page = dynamic_cast<MenuCharacterSelect*>(menus.manager->m_MenuCharacterSelect.get()))
            free->particleBackSpray = page->particleBackSpray;
    MenuDoubleCoins* doubleCoins = MenuDoubleCoins::Build(menus.screens);
    withBar(doubleCoins);
    MenuFreeGemsInfoPanel* freeGems = MenuFreeGemsInfoPanel::Build(menus.screens);
    withBar(freeGems);
    s_freeGems = freeGems;
    MenuMegaGiftBox* mega = MenuMegaGiftBox::Build(menus.screens);
    withBar(mega);
    s_megaBox = mega;
    MenuGiftBox* gift = MenuGiftBox::Build(menus.screens);
    withBar(gift);
    // The overlays last: they stand over whichever screen is up.
    MenuNotEnoughCoins* coins = MenuNotEnoughCoins::Build(menus.screens);
    withBar(coins);
    MenuNotEnoughGems* gems = MenuNotEnoughGems::Build(menus.screens);
    withBar(gems);
    // Without a manager the screens still stand in the scene, but only the two refs lead back to
    // them.
    if (NMenuManager* m = menus.manager) {
        m->m_WheelSpin = wheel;
        m->m_MenuEvents = days;
        m->m_MenuFreeCoinGem = free;
        m->m_MenuDoubleCoins = doubleCoins;
        m->m_MenuGiftBox = gift;
        m->m_MenuNotEnoughCoins = coins;
        m->m_MenuNotEnoughGems = gems;
    }
}
