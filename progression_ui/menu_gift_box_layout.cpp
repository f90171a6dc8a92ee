// The gift box's layout: the shared gift box pop-up in red, the bursts of each prize band over the box and
// every prize's picture waiting above it.
#include "progression_ui/menu_gift_box.h"

#include "progression_ui/prize_effects.h"
#include "progression_ui/prize_ui.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Where the gift box's own parts stand, from the box holder's centre (y up), in the 640-wide frame.
constexpr struct {
    Vec2 box{260, 220};
    Vec2 bands{0, 20}, opening{0, 0};
    float pictureY = 150;
} kGiftBox{};

} // namespace

void MenuGiftBox::BuildEffects(MenuGiftBox* menu, engine::Transform* holder) {
    using namespace MenuStyle;
    using PrizeEffects::Layer;
    using PrizeEffects::Shape;
    // The box bursts open in gold; each band then throws its own colours out of it: stars for the first,
    // sea-blue sparkles for the second, a fountain of coins for the third and the jackpot.
    const Layer opening[] = {
        {Shape::Sparkle, Gold, 26, 0, {340, 700}, {0.6f, 1.0f}, {18, 34}, 40, 180, 40, 0.3f},
        {Shape::Star, White, 10, 0, {280, 560}, {0.7f, 1.1f}, {26, 40}, 40, 180, 30, 0.5f},
    };
    const Layer smileLook[] = {
        {Shape::Star, Yellow, 14, 0, {420, 680}, {1.1f, 1.5f}, {30, 50}, 60, 55, 30, 0.6f},
        {Shape::Sparkle, White, 16, 0, {200, 420}, {0.6f, 1.0f}, {14, 26}, 30, 180, 30, 0.2f},
    };
    const Layer coolLook[] = {
        {Shape::Sparkle, Gem, 24, 0, {280, 560}, {0.8f, 1.2f}, {20, 36}, 40, 180, 30, 0.3f},
        {Shape::Star, Blue, 10, 0, {380, 620}, {1.0f, 1.4f}, {30, 46}, 60, 55, 20, 0.6f},
    };
    const Layer loveLook[] = {
        {Shape::Coin, Gold, 22, 0, {480, 760}, {1.2f, 1.6f}, {40, 60}, 70, 45, 30, 1},
        {Shape::Star, Pink, 12, 0, {360, 620}, {1.0f, 1.4f}, {30, 46}, 60, 60, 20, 0.6f},
        {Shape::Sparkle, Gold, 16, 0, {200, 420}, {0.6f, 1.0f}, {16, 28}, 30, 180, 30, 0.2f},
    };
    menu->love = PrizeEffects::Screen("love", holder, kGiftBox.bands, loveLook);
    menu->cool = PrizeEffects::Screen("cool", holder, kGiftBox.bands, coolLook);
    menu->smile = PrizeEffects::Screen("smile", holder, kGiftBox.bands, smileLook);
    menu->giftBoxParticles = PrizeEffects::Screen("giftBoxParticles", holder, kGiftBox.opening, opening);
}

MenuGiftBox* MenuGiftBox::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    const PrizeUi::GiftBoxLayout l =
        PrizeUi::GiftBox("MenuGiftBox", parent,
                         {"headerText", "endText", Red, engine::Color(0.8f, 0.18f, 0.2f, 1), kGiftBox.box});
    MenuGiftBox* menu = PrizeUi::AdoptGiftBox<MenuGiftBox>(l);
    menu->headerText = l.header;
    l.header->setText("Gift Box");
    menu->endText = l.wonText;
    engine::Transform* holder = l.holder;
    BuildEffects(menu, holder);

    struct Pic {
        engine::Ref<engine::GameObject> MenuGiftBox::*field;
        const char* name;
        const char* icon;
        engine::Color color;
        const char* caption;
    };
    const Pic pics[] = {
        {&MenuGiftBox::TokenOneGO, "TokenOneGO", "star", Blue, "Token"},
        {&MenuGiftBox::TokenTwoGO, "TokenTwoGO", "star", Purple, "Token"},
        {&MenuGiftBox::TokenThreeGO, "TokenThreeGO", "star", Pink, "Token"},
        {&MenuGiftBox::JackPotGO, "JackPotGO", "icon_coin", Orange, "50,000 Coins"},
        {&MenuGiftBox::BigCoinGO, "BigCoinGO", "icon_coin", Yellow, "5,000 Coins"},
        {&MenuGiftBox::GemGO, "GemGO", "icon_gem", Teal, "1 Gem"},
        {&MenuGiftBox::SmallCoinGO, "SmallCoinGO", "icon_coin", Yellow, "500 Coins"},
        {&MenuGiftBox::ShieldGO, "ShieldGO", "icon_shield", Green, "Rainbow Shield"},
        {&MenuGiftBox::HeadStartGO, "HeadStartGO", "icon_play", Orange, "Head Start"},
        {&MenuGiftBox::Food2GO, "Food2GO", "circle", Red, "Food"},
        {&MenuGiftBox::Food1GO, "Food1GO", "circle", Orange, "Food"},
        {&MenuGiftBox::Ball1GO, "Ball1GO", "circle", Blue, "Blue Ball"},
        {&MenuGiftBox::Ball2GO, "Ball2GO", "circle", Red, "Red Ball"},
    };
    for (const Pic& p : pics) {
        engine::GameObject* go = PrizeUi::Picture(p.name, holder, p.icon, p.color, p.caption);
        go->transform()->setLocalPosition(Vec3(0, kGiftBox.pictureY, 0));
        menu->*p.field = go;
    }

    l.root->setActive(false);
    return menu;
}
