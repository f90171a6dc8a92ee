// The "not enough coins" and "not enough gems" overlays' layout: one window over a dimmed screen, with
// the currency's icon, what is missing and the OK button.
#include "progression_ui/menu_not_enough.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the overlay's parts stand: positions from the window's centre (y up), sizes, in the 640-wide frame.
constexpr struct {
    Vec2 windowSize{540, 420};
    Vec2 header{0, 200}, headerSize{400, 80}, titleSize{380, 60};
    float titleFont = 38;
    Vec2 icon{0, 70}, iconSize{120, 120};
    Vec2 need{0, -40}, needSize{500, 60};
    float needFont = 34;
    Vec2 close{0, -140}, closeSize{260, 84};
    float closeFont = 38;
} kNotEnough{};

} // namespace

void MenuNotEnough::Build(MenuNotEnough* menu, engine::Transform* r, const char* title, const char* icon,
                          const engine::Color& iconColor) {
    // The bar stays up over the overlay, as it was over the screen beneath.
    menu->showTopBar = true;
    DimBackground("Dim", r);
    engine::Widget* scale = engine::createWidget("ScaleParent", r, kNotEnough.windowSize);
    scale->setRaycastTarget(false);
    menu->ScaleParent = scale->gameObject();
    engine::Widget* panel = MenuStyle::Panel("Window", scale->transform(), kNotEnough.windowSize, Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", panel->transform(), kNotEnough.headerSize, Orange),
                                kNotEnough.header.x, kNotEnough.header.y);
    Text("Title", header->transform(), title, kNotEnough.titleSize, kNotEnough.titleFont, White);
    at(Icon("Icon", panel->transform(), icon, kNotEnough.iconSize, iconColor), kNotEnough.icon.x,
       kNotEnough.icon.y);
    engine::Label* need =
        Text("needAmountTxt", panel->transform(), "", kNotEnough.needSize, kNotEnough.needFont, Ink);
    at(need->getComponent<engine::Widget>(), kNotEnough.need.x, kNotEnough.need.y);
    menu->needAmountTxt = need;
    engine::Button* close = TextButton("ButtonClose", panel->transform(), "OK", kNotEnough.closeSize, Green,
                                       kNotEnough.closeFont);
    at(close->getComponent<engine::Widget>(), kNotEnough.close.x, kNotEnough.close.y);
    menu->ButtonClose = close;
}

MenuNotEnoughCoins* MenuNotEnoughCoins::Build(engine::Transform* parent) {
    // The root takes the presses meant for the screen beneath while the overlay is up.
    engine::Widget* root = ScreenRoot("MenuNotEnoughCoins", parent);
    root->setRaycastTarget(true);
    MenuNotEnoughCoins* menu = root->gameObject()->addComponent<MenuNotEnoughCoins>();
    menu->Panel = root->gameObject();
    MenuNotEnough::Build(menu, root->transform(), "NOT ENOUGH COINS", "icon_coin", Gold);
    root->gameObject()->setActive(false);
    return menu;
}

MenuNotEnoughGems* MenuNotEnoughGems::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("MenuNotEnoughGems", parent);
    root->setRaycastTarget(true);
    MenuNotEnoughGems* menu = root->gameObject()->addComponent<MenuNotEnoughGems>();
    menu->Panel = root->gameObject();
    MenuNotEnough::Build(menu, root->transform(), "NOT ENOUGH GEMS", "icon_gem", Gem);
    root->gameObject()->setActive(false);
    return menu;
}
