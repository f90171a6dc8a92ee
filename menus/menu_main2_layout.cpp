// The main menu's layout: the logo, the shield window and the quit popup over the stage, and the bottom
// panel with the play button and the row of round buttons.
#include "menus/build_menus.h"
#include "menus/menu_main2.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Vec2;
using namespace MenuStyle;

// A pop-up over the main menu: a dimmed screen and a window that scales in.
engine::Widget* popup(const char* name, engine::Transform* parent, Vec2 size, const char* title,
                      const engine::Color& header) {
    engine::Widget* dim = DimBackground(name, parent);
    engine::Widget* window = Panel("Window", dim->transform(), size, Cream);
    engine::Widget* ribbon =
        at(engine::createWidget("Header", window->transform(), {size.x - 60, 84}), 0, size.y * 0.5f - 10);
    Image(ribbon, "button", header, true);
    ribbon->setRaycastTarget(false);
    at(Text("Title", ribbon->transform(), title, {size.x - 80, 60}, 36)->getComponent<engine::Widget>(), 0,
       4);
    return window;
}

} // namespace

MenuMain2* BuildMainMenu(const MenuScene& scene) {
    engine::Widget* root = ScreenRoot("MenuMain2", scene.screens);
    MenuMain2* menu = root->gameObject()->addComponent<MenuMain2>();
    menu->Panel = root->gameObject();
    menu->topBar = scene.topBar;
    menu->showTopBar = true;
    menu->showBanner = true;
    engine::Transform* r = root->transform();

    // The logo over the stage.
    engine::Widget* logo = at(engine::createWidget("Logo", r, {560, 170}, engine::Anchor::Top), 0, -210);
    logo->setRaycastTarget(false);
    engine::Label* shade =
        Text("LogoShadow", logo->transform(), "TIBBET RUN", {560, 110}, 76, {0.1f, 0.1f, 0.3f, 0.35f});
    at(shade->getComponent<engine::Widget>(), 3, -5);
    Text("LogoText", logo->transform(), "TIBBET RUN", {560, 110}, 76, Yellow);
    engine::Label* tag = Text("Tagline", logo->transform(), "splash, dash and dive!", {560, 40}, 26, White);
    at(tag->getComponent<engine::Widget>(), 0, -62);

    // Tapping the stage starts a run as well as the play button does.
    engine::Widget* wide = at(engine::createWidget("playWideBtn", r, {640, 360}), 0, 40);
    Image(wide, "white", {1, 1, 1, 0});
    menu->playWideBtn = wide->gameObject()->addComponent<engine::Button>();

    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, {640, 420}, engine::Anchor::Bottom), 0, 230);
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    engine::Button* play =
        TextButton("playBtn", bottom->transform(), "PLAY", {360, 124}, Green, 56, "icon_play");
    at(play->getComponent<engine::Widget>(), 0, 70);
    menu->playBtn = play;

    // The shield stock, left of the play button, and more games on the right.
    engine::Button* shield = IconButton("shieldBtn", bottom->transform(), "icon_shield", 84, Purple);
    at(shield->getComponent<engine::Widget>(), -250, 78);
    engine::Widget* badge = at(engine::createWidget("Badge", shield->transform(), {46, 46}), 30, 30);
    Image(badge, "circle", Pink);
    badge->setRaycastTarget(false);
    menu->shieldTxt = Text("shieldTxt", badge->transform(), "0", {46, 40}, 24);
    menu->shieldBtn = shield;
    engine::Button* more = IconButton("moreGamesButton", bottom->transform(), "icon_games", 84, Teal);
    at(more->getComponent<engine::Widget>(), 250, 78);
    menu->moreGamesButton = more;
    engine::Button* event = IconButton("eventBtn", r, "icon_event", 84, Red, "Event");
    at(event->getComponent<engine::Widget>(), 250, 180);
    menu->eventBtn = event;

    engine::Widget* row = at(engine::createWidget("Buttons", bottom->transform(), {640, 120}), 0, -90);
    row->setRaycastTarget(false);
    menu->buttonRow = row->gameObject();
    menu->Settings = IconButton("Settings", row->transform(), "icon_settings", 96, Blue, "Options");
    menu->Daily = IconButton("Daily", row->transform(), "icon_daily", 96, Orange, "Daily");
    menu->Characters = IconButton("Characters", row->transform(), "icon_characters", 96, Pink, "Pets");
    menu->Shop = IconButton("Shop", row->transform(), "icon_shop", 96, Green, "Shop");
    menu->SpinWheel = IconButton("SpinWheel", row->transform(), "icon_wheel", 96, Purple, "Spin");

    // The advert label sits over the banner strip.
    engine::Label* ad = Text("AdLabel", r, "Ad", {60, 24}, 18, {1, 1, 1, 0.8f});
    ad->getComponent<engine::Widget>()->setAnchor(engine::Anchor::Bottom);
    at(ad->getComponent<engine::Widget>(), 0, 14);
    menu->AdLabel = ad->gameObject();
    engine::Widget* banner = engine::createWidget("Banner", r, {640, 0}, engine::Anchor::Bottom);
    banner->setPivot({0.5f, 0.0f});
    Image(banner, "white", {0, 0, 0, 0.35f});
    menu->Banner = banner;

    // The rainbow-shield window.
    engine::Widget* shieldWin = popup("shieldWindow", r, {520, 520}, "RAINBOW SHIELD", Purple);
    engine::GameObject* shieldDim = shieldWin->transform()->parent()->gameObject();
    at(Icon("Shield", shieldWin->transform(), "icon_shield", {150, 150}, Purple), 0, 90);
    engine::Label* info = Text("Info", shieldWin->transform(),
                               "Double tap while running to glide through one crash!", {440, 100}, 26, Ink);
    info->setWordWrap(true);
    at(info->getComponent<engine::Widget>(), 0, -30);
    engine::Button* buy =
        TextButton("buyShieldBtn", shieldWin->transform(), std::to_string(SaveData::RainbowShieldPrice),
                   {260, 96}, Green, 42, "icon_coin");
    at(buy->getComponent<engine::Widget>(), 0, -160);
    menu->buyShieldBtn = buy;
    engine::Button* closeShield = IconButton("closeShieldBtn", shieldWin->transform(), "icon_close", 72, Red);
    at(closeShield->getComponent<engine::Widget>(), 236, 240);
    menu->closeShieldBtn = closeShield;
    menu->shieldWindow = shieldDim;
    shieldDim->setActive(false);

    // The quit popup.
    engine::Widget* quitWin = popup("quitPopupGO", r, {520, 420}, "LEAVING?", Orange);
    engine::GameObject* quitDim = quitWin->transform()->parent()->gameObject();
    engine::Label* ask =
        Text("Text", quitWin->transform(),
             "Tibbet still needs you to help her! Are you sure you want to quit?", {440, 140}, 28, Ink);
    ask->setWordWrap(true);
    at(ask->getComponent<engine::Widget>(), 0, 30);
    engine::Button* quit = TextButton("quitBtn", quitWin->transform(), "QUIT", {200, 90}, Red, 36);
    at(quit->getComponent<engine::Widget>(), -115, -130);
    menu->quitBtn = quit;
    engine::Button* stay = TextButton("closeQuitBtn", quitWin->transform(), "PLAY ON", {200, 90}, Green, 36);
    at(stay->getComponent<engine::Widget>(), 115, -130);
    menu->closeQuitBtn = stay;
    menu->quitPopupGO = quitDim;
    quitDim->setActive(false);

    if (scene.msgBox) menu->ZXMessageGO = scene.msgBox->PanelParent;
    if (scene.manager) scene.manager->m_MenuMain2 = menu;
    return menu;
}
