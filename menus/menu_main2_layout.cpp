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

// Where the main menu's parts stand: positions from the screen's or the part's centre (y up), sizes, in the
// 640-wide frame; the logo is measured from the top edge, the bottom panel and the "Ad" label from the
// bottom edge.
constexpr struct {
    // The logo hangs from the top edge, so -210 puts its centre 210 units below that edge.
    Vec2 logo{0, -210}, logoSize{560, 170};
    Vec2 logoTextSize{560, 110};
    float logoFont = 76;
    Vec2 logoShadow{3, -5};
    Vec2 tagline{0, -62}, taglineSize{560, 40};
    float taglineFont = 26;
    Vec2 wide{0, 40}, wideSize{640, 360};
    // With its centre 230 above the screen's bottom edge and a height of 420, the panel reaches
    // from 20 to 440.
    Vec2 bottom{0, 230}, bottomSize{640, 420};
    // Inside the panel the play button covers y 8 to 132 and the row below it -150 to -30, which
    // leaves 38 units between them.
    Vec2 play{0, 70}, playSize{360, 124};
    float playFont = 56;
    float sideButton = 84;
    // shield and more count from the bottom panel's centre, while event counts from the screen's,
    // because its button is a child of the root. At x -250 a side button of 84 ends at -208, clear
    // of the play button's edge at -180.
    Vec2 shield{-250, 78}, more{250, 78}, event{250, 180};
    // The badge reaches 30 + 23 = 53 from the shield button's centre, 11 past the button's half
    // width of 42, so it overhangs the upper right corner.
    Vec2 badge{30, 30}, badgeSize{46, 46}, badgeTextSize{46, 40};
    float badgeFont = 24;
    Vec2 row{0, -90}, rowSize{640, 120};
    // ShowButtons sets the round buttons 120 apart, so 96 leaves gaps of 24, and all five take 4 x
    // 120 + 96 = 576 of the 640 width. A change to this size has to keep that spacing in mind.
    float roundButton = 96;
    Vec2 ad{0, 14}, adSize{60, 24};
    float adFont = 18;
    Vec2 bannerSize{640, 0};
    // A pop-up's header: narrower than its window by headerInset, dropped from its top by headerDrop.
    float headerInset = 60, headerHeight = 84, headerDrop = 10;
    // The title's inset is taken from the window too, so in a window 520 wide the header is 460
    // and the title box 440, inside the header's ends.
    float headerTitleInset = 80, headerTitleHeight = 60, headerTitleFont = 36, headerTitleLift = 4;
    Vec2 shieldWindowSize{520, 520};
    Vec2 shieldIcon{0, 90}, shieldIconSize{150, 150};
    Vec2 info{0, -30}, infoSize{440, 100};
    float infoFont = 26;
    Vec2 buy{0, -160}, buySize{260, 96};
    float buyFont = 42;
    // The window's corner is at (260, 260) and the button reaches 36 further than its centre, to
    // (272, 276), so it straddles the corner.
    Vec2 closeShield{236, 240};
    float closeShieldSize = 72;
    Vec2 quitWindowSize{520, 420};
    Vec2 ask{0, 30}, askSize{440, 140};
    float askFont = 28;
    // Buttons 200 wide at x -115 and 115 leave a gap of 30 and end at 215, inside the window's
    // half width of 260.
    Vec2 quit{-115, -130}, stay{115, -130}, quitButtonSize{200, 90};
    float quitButtonFont = 36;
} kMain{};

// A pop-up over the main menu: a dimmed screen and a window that scales in.
engine::Widget* popup(const char* name, engine::Transform* parent, Vec2 size, const char* title,
                      const engine::Color& header) {
    // The backdrop takes the given name and is the parent of the window, so switching it on or off
    // covers the whole pop-up. The function returns the inner window, because that is where
    // callers add their content.
    engine::Widget* dim = DimBackground(name, parent);
    // ShieldClick and OnBackButtonPressed look this child up by the name "Window" to scale it in,
    // so the name must match there.
    engine::Widget* window = Panel("Window", dim->transform(), size, Cream);
    // The ribbon's centre lies headerDrop below the window's top edge. For a height of 520 that is
    // y 250, and with 84 of its own height the ribbon rises 32 above the window.
    engine::Widget* ribbon = at(
        engine::createWidget("Header", window->transform(), {size.x - kMain.headerInset, kMain.headerHeight}),
        0, size.y * 0.5f - kMain.headerDrop);
    Image(ribbon, "button", header, true);
    ribbon->setRaycastTarget(false);
    // The small lift moves the title towards the lighter face of the button frame, away from the
    // dark rim along its bottom.
    at(Text("Title", ribbon->transform(), title, {size.x - kMain.headerTitleInset, kMain.headerTitleHeight},
            kMain.headerTitleFont)
           ->getComponent<engine::Widget>(),
       0, kMain.headerTitleLift);
    return window;
}

} // namespace

// Creates the widgets and stores references to them in the MenuMain2 component. No click handler
// is attached here; Setup binds the buttons through these references, so a button left out of them
// would do nothing when tapped.
MenuMain2* BuildMainMenu(const MenuScene& scene) {
    engine::Widget* root = ScreenRoot("MenuMain2", scene.screens);
    MenuMain2* menu = root->gameObject()->addComponent<MenuMain2>();
    menu->Panel = root->gameObject();
    menu->topBar = scene.topBar;
    menu->showTopBar = true;
    menu->showBanner = true;
    engine::Transform* r = root->transform();

    // The logo over the stage.
    engine::Widget* logo =
        at(engine::createWidget("Logo", r, kMain.logoSize, engine::Anchor::Top), kMain.logo.x, kMain.logo.y);
    // The logo is decoration and is kept out of hit testing, so it takes no taps.
    logo->setRaycastTarget(false);
    engine::Label* shade = Text("LogoShadow", logo->transform(), "TIBBET RUN", kMain.logoTextSize,
                                kMain.logoFont, {0.1f, 0.1f, 0.3f, 0.35f});
    // With y up, the offset (3, -5) puts the shadow to the right of the lettering and below it.
    at(shade->getComponent<engine::Widget>(), kMain.logoShadow.x, kMain.logoShadow.y);
    Text("LogoText", logo->transform(), "TIBBET RUN", kMain.logoTextSize, kMain.logoFont, Yellow);
    engine::Label* tag = Text("Tagline", logo->transform(), "splash, dash and dive!", kMain.taglineSize,
                              kMain.taglineFont, White);
    at(tag->getComponent<engine::Widget>(), kMain.tagline.x, kMain.tagline.y);

    // Tapping the stage starts a run as well as the play button does.
    engine::Widget* wide =
        at(engine::createWidget("playWideBtn", r, kMain.wideSize), kMain.wide.x, kMain.wide.y);
    // The image has zero alpha: it shows nothing and only gives the button its area over the
    // stage.
    Image(wide, "white", {1, 1, 1, 0});
    menu->playWideBtn = wide->gameObject()->addComponent<engine::Button>();

    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kMain.bottomSize, engine::Anchor::Bottom), kMain.bottom.x,
           kMain.bottom.y);
    // The panel is just a holder for its buttons, which take their own taps; the empty space
    // between them should not swallow any.
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    engine::Button* play = TextButton("playBtn", bottom->transform(), "PLAY", kMain.playSize, Green,
                                      kMain.playFont, "icon_play");
    at(play->getComponent<engine::Widget>(), kMain.play.x, kMain.play.y);
    menu->playBtn = play;

    // The shield stock, left of the play button, and more games on the right.
    engine::Button* shield =
        IconButton("shieldBtn", bottom->transform(), "icon_shield", kMain.sideButton, Purple);
    at(shield->getComponent<engine::Widget>(), kMain.shield.x, kMain.shield.y);
    engine::Widget* badge =
        at(engine::createWidget("Badge", shield->transform(), kMain.badgeSize), kMain.badge.x, kMain.badge.y);
    Image(badge, "circle", Pink);
    badge->setRaycastTarget(false);
    // The zero is a placeholder. WriteShields replaces it on its first call, as its remembered
    // count starts at -1.
    menu->shieldTxt = Text("shieldTxt", badge->transform(), "0", kMain.badgeTextSize, kMain.badgeFont);
    menu->shieldBtn = shield;
    engine::Button* more =
        IconButton("moreGamesButton", bottom->transform(), "icon_games", kMain.sideButton, Teal);
    at(more->getComponent<engine::Widget>(), kMain.more.x, kMain.more.y);
    menu->moreGamesButton = more;
    // A child of the root and not of the bottom panel, so it keeps its place when the panel
    // slides.
    engine::Button* event = IconButton("eventBtn", r, "icon_event", kMain.sideButton, Red, "Event");
    at(event->getComponent<engine::Widget>(), kMain.event.x, kMain.event.y);
    menu->eventBtn = event;

    engine::Widget* row =
        at(engine::createWidget("Buttons", bottom->transform(), kMain.rowSize), kMain.row.x, kMain.row.y);
    row->setRaycastTarget(false);
    // ShowButtons counts and spaces the direct children of this row, so anything added here takes
    // up a button's place.
    menu->buttonRow = row->gameObject();
    // The row's buttons are created without positions because ShowButtons assigns them, and their
    // order of creation is their order from left to right. Before the tutorial is done only this
    // one stays active, so it stands alone in the middle.
    menu->Settings =
        IconButton("Settings", row->transform(), "icon_settings", kMain.roundButton, Blue, "Options");
    menu->Daily = IconButton("Daily", row->transform(), "icon_daily", kMain.roundButton, Orange, "Daily");
    menu->Characters =
        IconButton("Characters", row->transform(), "icon_characters", kMain.roundButton, Pink, "Pets");
    menu->Shop = IconButton("Shop", row->transform(), "icon_shop", kMain.roundButton, Green, "Shop");
    menu->SpinWheel =
        IconButton("SpinWheel", row->transform(), "icon_wheel", kMain.roundButton, Purple, "Spin");

    // The advert label sits over the banner strip.
    engine::Label* ad = Text("AdLabel", r, "Ad", kMain.adSize, kMain.adFont, {1, 1, 1, 0.8f});
    // The anchor is set before the position, so that the offset of 14 counts from the bottom edge.
    ad->getComponent<engine::Widget>()->setAnchor(engine::Anchor::Bottom);
    at(ad->getComponent<engine::Widget>(), kMain.ad.x, kMain.ad.y);
    menu->AdLabel = ad->gameObject();
    engine::Widget* banner = engine::createWidget("Banner", r, kMain.bannerSize, engine::Anchor::Bottom);
    // With the pivot on its lower edge the strip stays on the screen's bottom and grows upward
    // from the zero height it is created with.
    banner->setPivot({0.5f, 0.0f});
    Image(banner, "white", {0, 0, 0, 0.35f});
    menu->Banner = banner;

    // The rainbow-shield window.
    engine::Widget* shieldWin = popup("shieldWindow", r, kMain.shieldWindowSize, "RAINBOW SHIELD", Purple);
    // popup returned the inner window, so its parent is the backdrop, the object that has to be
    // switched to show or hide everything.
    engine::GameObject* shieldDim = shieldWin->transform()->parent()->gameObject();
    at(Icon("Shield", shieldWin->transform(), "icon_shield", kMain.shieldIconSize, Purple),
       kMain.shieldIcon.x, kMain.shieldIcon.y);
    engine::Label* info =
        Text("Info", shieldWin->transform(), "Double tap while running to glide through one crash!",
             kMain.infoSize, kMain.infoFont, Ink);
    // The sentence is longer than one line of the 440-wide box at this font size, so it has to
    // wrap.
    info->setWordWrap(true);
    at(info->getComponent<engine::Widget>(), kMain.info.x, kMain.info.y);
    // The label shows the same constant that BuyShieldClick passes to the wallet, so the price on
    // display and the price charged change together.
    engine::Button* buy =
        TextButton("buyShieldBtn", shieldWin->transform(), std::to_string(SaveData::RainbowShieldPrice),
                   kMain.buySize, Green, kMain.buyFont, "icon_coin");
    at(buy->getComponent<engine::Widget>(), kMain.buy.x, kMain.buy.y);
    menu->buyShieldBtn = buy;
    engine::Button* closeShield =
        IconButton("closeShieldBtn", shieldWin->transform(), "icon_close", kMain.closeShieldSize, Red);
    at(closeShield->getComponent<engine::Widget>(), kMain.closeShield.x, kMain.closeShield.y);
    menu->closeShieldBtn = closeShield;
    menu->shieldWindow = shieldDim;
    // Hidden from the start; ShieldClick switches it on through the reference stored just above.
    shieldDim->setActive(false);

    // The quit popup.
    engine::Widget* quitWin = popup("quitPopupGO", r, kMain.quitWindowSize, "LEAVING?", Orange);
    // As with the shield window, the menu keeps the backdrop, and its active flag also tells
    // OnBackButtonPressed whether the popup is already open.
    engine::GameObject* quitDim = quitWin->transform()->parent()->gameObject();
    engine::Label* ask = Text("Text", quitWin->transform(),
                              "Tibbet still needs you to help her! Are you sure you want to quit?",
                              kMain.askSize, kMain.askFont, Ink);
    ask->setWordWrap(true);
    at(ask->getComponent<engine::Widget>(), kMain.ask.x, kMain.ask.y);
    engine::Button* quit =
        TextButton("quitBtn", quitWin->transform(), "QUIT", kMain.quitButtonSize, Red, kMain.quitButtonFont);
    at(quit->getComponent<engine::Widget>(), kMain.quit.x, kMain.quit.y);
    menu->quitBtn = quit;
    engine::Button* stay = TextButton("closeQuitBtn", quitWin->transform(), "PLAY ON", kMain.quitButtonSize,
                                      Green, kMain.quitButtonFont);
    at(stay->getComponent<engine::Widget>(), kMain.stay.x, kMain.stay.y);
    menu->closeQuitBtn = stay;
    menu->quitPopupGO = quitDim;
    quitDim->setActive(false);

    // The scene may come without a message box or a manager; each link is made only if its object
    // is there, and the menu is returned either way.
    if (scene.msgBox) menu->ZXMessageGO = scene.msgBox->PanelParent;
    if (scene.manager) scene.manager->m_MenuMain2 = menu;
    return menu;
}
