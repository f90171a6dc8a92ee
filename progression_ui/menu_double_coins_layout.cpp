// The double coins popup's and the free gems panel's layouts: a window over a dimmed screen, its header,
// the prize and the one button.
#include "progression_ui/menu_double_coins.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the double coins popup's parts stand: positions from the window's centre (y up), sizes, in the
// 640-wide frame.
constexpr struct {
    // The window is 560 high, so its top edge lies at y 280. The header, 84 high and centred at
    // 270, covers 228 to 312 and so stands 32 above the frame. Move both values together when the
    // window changes height.
    Vec2 windowSize{540, 560};
    Vec2 header{0, 270}, headerSize{400, 84}, titleSize{380, 64};
    float titleFont = 40;
    // The coin covers x from -125 to 5 and the times-two text from 20 to 140, which leaves 15
    // between them on one line at y 110.
    Vec2 coin{-60, 110}, coinSize{130, 130};
    Vec2 times2{80, 110}, times2Size{120, 80};
    float times2Font = 64;
    Vec2 cost{30, -10}, costSize{200, 60};
    float costFont = 44;
    Vec2 gem{-60, -10}, gemSize{60, 60};
    // The upper cost line covers y from -40 to 20 and this one from -80 to -40, so they meet
    // without overlap. A taller box for either needs a new position.
    Vec2 cost2{0, -60}, cost2Size{200, 40};
    float cost2Font = 24;
    Vec2 watch{0, -170}, watchSize{340, 90};
    float watchFont = 34;
} kDoubleCoins{};

// Where the free gems panel's parts stand, in the same frame.
constexpr struct {
    // With a height of 480 the top edge is at 240, and the header at 230 again stands 32 above it,
    // as on the double coins window.
    Vec2 windowSize{540, 480};
    Vec2 header{0, 230}, headerSize{400, 84}, titleSize{380, 64};
    float titleFont = 40;
    Vec2 gem{0, 80}, gemSize{140, 140};
    Vec2 text{0, -40}, textSize{500, 50};
    float textFont = 30;
    Vec2 get{0, -150}, getSize{320, 90};
    float getFont = 34;
} kFreeGems{};

} // namespace

MenuDoubleCoins* MenuDoubleCoins::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("MenuDoubleCoins", parent);
    // The root takes the touches that miss the button, so they do not fall through to the screen
    // under the pop-up. The holder and the pictures below turn this off for themselves.
    root->setRaycastTarget(true);
    MenuDoubleCoins* menu = root->gameObject()->addComponent<MenuDoubleCoins>();
    menu->Panel = root->gameObject();
    DimBackground("Dim", root->transform());
    // This holder has the window's size and carries everything except the dimmer. Scaling it
    // therefore moves window, header and button as one, while the dimmer hangs from the root and
    // keeps its full size.
    engine::Widget* scale = engine::createWidget("ScaleParent", root->transform(), kDoubleCoins.windowSize);
    scale->setRaycastTarget(false);
    menu->ScaleParent = scale->gameObject();
    // The qualifier is needed: inside this member function a plain Panel would find the menu's own
    // Panel field, set above, before the style function.
    engine::Widget* panel = MenuStyle::Panel("Window", scale->transform(), kDoubleCoins.windowSize, Cream);
    engine::Widget* header =
        at(MenuStyle::Panel("Header", panel->transform(), kDoubleCoins.headerSize, Orange),
           kDoubleCoins.header.x, kDoubleCoins.header.y);
    Text("Title", header->transform(), "DOUBLE COINS", kDoubleCoins.titleSize, kDoubleCoins.titleFont, White);
    at(Icon("Coin", panel->transform(), "icon_coin", kDoubleCoins.coinSize, Gold), kDoubleCoins.coin.x,
       kDoubleCoins.coin.y)
        ->setRaycastTarget(false);
    engine::Label* x2 =
        Text("Times2", panel->transform(), "x2", kDoubleCoins.times2Size, kDoubleCoins.times2Font, Orange);
    // The text helper returns a label while the placing helper works on a widget, so the widget is
    // fetched from the label's own object.
    at(x2->getComponent<engine::Widget>(), kDoubleCoins.times2.x, kDoubleCoins.times2.y);
    engine::Label* front =
        Text("GemsCostTextFront", panel->transform(), "1", kDoubleCoins.costSize, kDoubleCoins.costFont, Ink);
    at(front->getComponent<engine::Widget>(), kDoubleCoins.cost.x, kDoubleCoins.cost.y);
    at(Icon("Gem", panel->transform(), "icon_gem", kDoubleCoins.gemSize, Gem), kDoubleCoins.gem.x,
       kDoubleCoins.gem.y)
        ->setRaycastTarget(false);
    menu->GemsCostTextFront = front;
    engine::Label* front2 = Text("GemsCostTextFront2", panel->transform(), "1", kDoubleCoins.cost2Size,
                                 kDoubleCoins.cost2Font, Ink);
    // Both cost labels start at "1" and are kept in fields so that code can rewrite them.
    // GemsCostTextBack gets no label here, so test it before use.
    at(front2->getComponent<engine::Widget>(), kDoubleCoins.cost2.x, kDoubleCoins.cost2.y);
    menu->GemsCostTextFront2 = front2;
    // Only the look and the place are settled here; no click action is attached. The button covers
    // y from -215 to -125, which leaves 65 down to the window's edge at -280.
    engine::Button* watch = TextButton("ButtonWatchVid", panel->transform(), "WATCH VIDEO",
                                       kDoubleCoins.watchSize, Green, kDoubleCoins.watchFont, "icon_play");
    at(watch->getComponent<engine::Widget>(), kDoubleCoins.watch.x, kDoubleCoins.watch.y);
    menu->ButtonWatchVid = watch;
    // Switched off once all parts are in place, so the finished pop-up stays out of sight until it
    // is activated.
    root->gameObject()->setActive(false);
    return menu;
}

// Follows the same plan as the double coins pop-up: a root that takes touches, a dimmer, a
// scalable holder and the window. The menu is a component of the root, so it lives as long as that
// object does.
MenuFreeGemsInfoPanel* MenuFreeGemsInfoPanel::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("MenuFreeGemsInfoPanel", parent);
    root->setRaycastTarget(true);
    MenuFreeGemsInfoPanel* menu = root->gameObject()->addComponent<MenuFreeGemsInfoPanel>();
    menu->Panel = root->gameObject();
    DimBackground("Dim", root->transform());
    engine::Widget* scale = engine::createWidget("ScaleParent", root->transform(), kFreeGems.windowSize);
    scale->setRaycastTarget(false);
    menu->ScaleParent = scale->gameObject();
    engine::Widget* panel = MenuStyle::Panel("Window", scale->transform(), kFreeGems.windowSize, Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", panel->transform(), kFreeGems.headerSize, Teal),
                                kFreeGems.header.x, kFreeGems.header.y);
    Text("Title", header->transform(), "FREE GEMS", kFreeGems.titleSize, kFreeGems.titleFont, White);
    at(Icon("Gem", panel->transform(), "icon_gem", kFreeGems.gemSize, Gem), kFreeGems.gem.x, kFreeGems.gem.y)
        ->setRaycastTarget(false);
    // The number five is plain text here and again in the button's caption. Neither is derived
    // from the amount paid, so a change of the gift must touch both.
    engine::Label* text = Text("Text", panel->transform(), "5 free gems, just for you!", kFreeGems.textSize,
                               kFreeGems.textFont, Ink);
    at(text->getComponent<engine::Widget>(), kFreeGems.text.x, kFreeGems.text.y);
    engine::Button* get = TextButton("ButtonGetFreeGems", panel->transform(), "GET 5 GEMS", kFreeGems.getSize,
                                     Green, kFreeGems.getFont);
    at(get->getComponent<engine::Widget>(), kFreeGems.get.x, kFreeGems.get.y);
    // The panel has no separate close button: its back action calls the same method as this
    // button.
    menu->ButtonGetFreeGems = get;
    root->gameObject()->setActive(false);
    return menu;
}
