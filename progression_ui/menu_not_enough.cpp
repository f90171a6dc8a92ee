/*
 * Shows and closes the two overlays that tell the player what is missing. Show writes the
 * subclass's NeedText and then grows the window, while every way of closing goes through the
 * subclass's BackButtonOnClick, which hides the overlay through the menu manager. Presses that
 * arrive while m_Animating is set are dropped.
 */
#include "progression_ui/menu_not_enough.h"

#include "progression_ui/prize_ui.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"

#include "foundation/save_data.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

void MenuNotEnough::Start() {
    BindButtonAlways(ButtonClose.get(), [this] { CloseOnClick(); });
}

void MenuNotEnough::Show(int cost) {
    IMenu::Show();
    PrizeUi::setText(needAmountTxt, cost == 0 ? std::string() : NeedText(cost));
    AnimatedShow();
}

void MenuNotEnough::AnimatedShow() {
    MenuStyle::ScaleIn(ScaleParent.get(), MenuStyle::SCALE_TIME, 0.25f);
    // Takes the same duration as the growth above, so both end together; change them as a pair.
    AnimateFor(MenuStyle::SCALE_TIME);
}

// Coins: the dimmer stays on for the screen beneath, and the banner comes back.
void MenuNotEnoughCoins::BackButtonOnClick() {
    if (m_Animating) return;
    // Has to come before AdPause is started below, which it would otherwise stop as well.
    stopAllRoutines();
    GameAudioController::PlayMenuBack();
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the not enough coins popup has no menu manager"))
        m->HideNotEnoughCoinsMenu();
    m_Animating = false;
    adPause = startRoutine(AdPause());
    if (MenuServices::IsInternetReachable()) {
        MenuServices::ShowBanner();
        PrizeUi::show(Banner, true);
        PrizeUi::show(AdLabel, true);
    }
}

std::string MenuNotEnoughCoins::NeedText(int cost) const {
    return "you need " + std::to_string(cost) + " more coins";
}

// Gems: the overlay takes the dimmer with it.
void MenuNotEnoughGems::BackButtonOnClick() {
    if (m_Animating) return;
    NMenuManager* m = NMenuManager::Manager;
    if (m && m->BG) m->BG->setActive(false);
    GameAudioController::PlayMenuBack();
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    if (m) m->HideNotEnoughGemsMenu();
    m_Animating = false;
}

std::string MenuNotEnoughGems::NeedText(int cost) const {
    // Here cost is the full price: with 7 gems owned, 10 gives "You need 3 more gems" and 8 gives
    // the singular text.
    const int m = cost - SaveData::Gems();
    return m == 1 ? std::string("You need 1 more gem") : "You need " + std::to_string(m) + " more gems";
}
