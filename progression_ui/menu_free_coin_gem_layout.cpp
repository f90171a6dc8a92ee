// The free coins and gems page's layout: the two video offers in cards and the row of round buttons at
// the foot.
#include "progression_ui/menu_free_coin_gem.h"

#include "progression_ui/prize_ui.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the page's parts stand: positions from the page's centre (y up), sizes, in the 640-wide frame; the
// button row is measured from the bottom edge.
constexpr struct {
    // The body reaches from y -380 to 380, and the header at 330 covers 282 to 378, just inside
    // its top.
    Vec2 bodySize{600, 760};
    Vec2 header{0, 330}, headerSize{460, 96}, titleSize{440, 70};
    float titleFont = 38;
    // Cards 250 high at these centres cover y from 5 to 255 and from -285 to -35. That leaves 40
    // between them and 27 under the header, so a taller card needs new centres.
    float coinCardY = 130, gemCardY = -160;
    Vec2 cardSize{560, 250};
    // Measured from the card's centre, as are the amount and the button. The picture covers x from
    // -245 to -115 and the button starts at -80, leaving 35 between them.
    Vec2 icon{-180, 20}, iconSize{130, 130};
    Vec2 amount{80, 60}, amountSize{300, 60};
    float amountFont = 42;
    Vec2 watch{80, -50}, watchSize{320, 90};
    float watchFont = 32;
    Vec2 bottom{0, 90}, bottomSize{640, 120};
    // Measured from the middle of the row. Buttons 100 wide put Pets at 60 to 160 and Shop at 180
    // to 280, 20 apart, with Home alone on the left at -280 to -180.
    float homeX = -230, petsX = 110, shopX = 230, roundButton = 100;
} kFree{};

} // namespace

MenuFreeCoinGem* MenuFreeCoinGem::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("MenuFreeCoinGem", parent);
    MenuFreeCoinGem* menu = root->gameObject()->addComponent<MenuFreeCoinGem>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    menu->showBanner = true;
    engine::Transform* r = root->transform();

    engine::Widget* body = engine::createWidget("mainPanel", r, kFree.bodySize);
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), kFree.headerSize, Green),
                                kFree.header.x, kFree.header.y);
    Text("Title", header->transform(), "FREE COINS & GEMS", kFree.titleSize, kFree.titleFont, White);
    // Each row describes one offer, and its last member says which button field the loop fills.
    // The name serves twice: "WatchVideoCoin" names the button and, with "Card" added, its card.
    // The amounts are captions only, so they must be kept in step with what the reward flow pays.
    const struct {
        const char* name;
        const char* icon;
        engine::Color color;
        const char* amount;
        float y;
        engine::Ref<engine::Button> MenuFreeCoinGem::*field;
    } offers[2] = {
        {"WatchVideoCoin", "icon_coin", Gold, "1000 COINS", kFree.coinCardY,
         &MenuFreeCoinGem::WatchVideoCoin},
        {"WatchVideoGem", "icon_gem", Gem, "1 GEM", kFree.gemCardY, &MenuFreeCoinGem::WatchVideoGem}};
    for (const auto& o : offers) {
        // The card is centred across the body and only its height differs. Panel is qualified
        // because the menu has a field of that name.
        engine::Widget* card = at(
            MenuStyle::Panel(std::string(o.name) + "Card", body->transform(), kFree.cardSize, Cream), 0, o.y);
        at(Icon("Icon", card->transform(), o.icon, kFree.iconSize, o.color), kFree.icon.x, kFree.icon.y)
            ->setRaycastTarget(false);
        engine::Label* amount =
            Text("Amount", card->transform(), o.amount, kFree.amountSize, kFree.amountFont, Ink);
        at(amount->getComponent<engine::Widget>(), kFree.amount.x, kFree.amount.y);
        engine::Button* watch = TextButton(o.name, card->transform(), "WATCH VIDEO", kFree.watchSize, Orange,
                                           kFree.watchFont, "icon_play");
        at(watch->getComponent<engine::Widget>(), kFree.watch.x, kFree.watch.y);
        // Writes through the member pointer, so the first pass fills WatchVideoCoin and the second
        // WatchVideoGem. Start binds its click actions to these fields.
        menu->*o.field = watch;
    }

    // The row hangs from the root and not from the body, so it keeps its distance from the
    // screen's bottom edge while the cards stay about the centre.
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kFree.bottomSize, engine::Anchor::Bottom), kFree.bottom.x,
           kFree.bottom.y);
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    // Read only after the row has been placed, because Show returns the row to this position on
    // each showing.
    menu->origBottomPanelPos = bottom->transform()->localPosition();
    engine::Button* home = IconButton("Home", bottom->transform(), "icon_back", kFree.roundButton, Red);
    at(home->getComponent<engine::Widget>(), kFree.homeX, 0);
    menu->Home = home;
    engine::Button* pets =
        IconButton("Pets", bottom->transform(), "icon_characters", kFree.roundButton, Purple);
    at(pets->getComponent<engine::Widget>(), kFree.petsX, 0);
    menu->Pets = pets;
    engine::Button* shop = IconButton("Shop", bottom->transform(), "icon_shop", kFree.roundButton, Blue);
    at(shop->getComponent<engine::Widget>(), kFree.shopX, 0);
    menu->Shop = shop;

    // The blocker field is still unset at this point and is handed over here; watch() later raises
    // it and passes it to the video flow.
    PrizeUi::AdParts(menu, r, menu->intBlocker);
    root->gameObject()->setActive(false);
    return menu;
}
