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

using engine::Vec2;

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
    AnimateFor(MenuStyle::SCALE_TIME);
}

void MenuNotEnough::Build(MenuNotEnough* menu, engine::Transform* r, const char* title, const char* icon,
                          const engine::Color& iconColor) {
    // The bar stays up over the overlay, as it was over the screen beneath.
    menu->showTopBar = true;
    using namespace MenuStyle;
    DimBackground("Dim", r);
    engine::Widget* scale = engine::createWidget("ScaleParent", r, Vec2(540, 420));
    scale->setRaycastTarget(false);
    menu->ScaleParent = scale->gameObject();
    engine::Widget* panel = MenuStyle::Panel("Window", scale->transform(), Vec2(540, 420), Cream);
    engine::Widget* header =
        at(MenuStyle::Panel("Header", panel->transform(), Vec2(400, 80), Orange), 0, 200);
    Text("Title", header->transform(), title, Vec2(380, 60), 38, White);
    at(Icon("Icon", panel->transform(), icon, Vec2(120), iconColor), 0, 70);
    engine::Label* need = Text("needAmountTxt", panel->transform(), "", Vec2(500, 60), 34, Ink);
    at(need->getComponent<engine::Widget>(), 0, -40);
    menu->needAmountTxt = need;
    engine::Button* close = TextButton("ButtonClose", panel->transform(), "OK", Vec2(260, 84), Green, 38);
    at(close->getComponent<engine::Widget>(), 0, -140);
    menu->ButtonClose = close;
}

// Coins: the dimmer stays on for the screen beneath, and the banner comes back.
void MenuNotEnoughCoins::BackButtonOnClick() {
    if (m_Animating) return;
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

MenuNotEnoughCoins* MenuNotEnoughCoins::Build(engine::Transform* parent) {
    // The root takes the presses meant for the screen beneath while the overlay is up.
    engine::Widget* root = MenuStyle::ScreenRoot("MenuNotEnoughCoins", parent);
    root->setRaycastTarget(true);
    MenuNotEnoughCoins* menu = root->gameObject()->addComponent<MenuNotEnoughCoins>();
    menu->Panel = root->gameObject();
    MenuNotEnough::Build(menu, root->transform(), "NOT ENOUGH COINS", "icon_coin", MenuStyle::Gold);
    root->gameObject()->setActive(false);
    return menu;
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
    const int m = cost - SaveData::Gems();
    return m == 1 ? std::string("You need 1 more gem") : "You need " + std::to_string(m) + " more gems";
}

MenuNotEnoughGems* MenuNotEnoughGems::Build(engine::Transform* parent) {
    engine::Widget* root = MenuStyle::ScreenRoot("MenuNotEnoughGems", parent);
    root->setRaycastTarget(true);
    MenuNotEnoughGems* menu = root->gameObject()->addComponent<MenuNotEnoughGems>();
    menu->Panel = root->gameObject();
    MenuNotEnough::Build(menu, root->transform(), "NOT ENOUGH GEMS", "icon_gem", MenuStyle::Gem);
    root->gameObject()->setActive(false);
    return menu;
}
