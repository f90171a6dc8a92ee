// The coin shop's and the prize list's layout under the menus' canvas.
#include "progression_ui/menu_shop.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cstdio>

namespace {

using engine::Vec2;
using namespace MenuStyle;

engine::Widget* widget(engine::Component* c) {
    return c->getComponent<engine::Widget>();
}

engine::Label* label(const char* name, engine::Transform* parent, const char* text, Vec2 size, float font,
                     const engine::Color& colour, float x, float y,
                     engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Label* l = Text(name, parent, text, size, font, colour, align);
    at(widget(l), x, y);
    return l;
}

// The buy button of a row: the coin and the price on green.
engine::Button* priceButton(engine::Transform* row, const char* price, engine::Ref<engine::Label>& cost) {
    engine::Button* buy = TextButton("buyBtn", row, "", {180, 84}, Green, 30);
    at(widget(buy), 175, 0);
    at(Icon("Coin", buy->transform(), "icon_coin", {44, 44}, Gold), -58, 3);
    cost = label("costTxt", buy->transform(), price, {120, 50}, 32, White, 18, 3);
    return buy;
}

ShopPowerUpPanel* upgradeRow(engine::Transform* parent, const char* name, const char* type, const char* title,
                             const char* icon, const engine::Color& colour, float y) {
    engine::Widget* card = at(Panel(name, parent, {570, 112}, White), 0, y);
    ShopPowerUpPanel* row = card->gameObject()->addComponent<ShopPowerUpPanel>();
    row->type = type;
    engine::Transform* t = card->transform();
    engine::Widget* badge = at(engine::createWidget("Icon", t, {84, 84}), -228, 0);
    Image(badge, "circle", colour);
    badge->setRaycastTarget(false);
    at(Icon("Glyph", badge->transform(), icon, {50, 50}), 0, 0);
    label("Title", t, title, {260, 40}, 28, Ink, -40, 22, engine::TextAlign::MiddleLeft);
    for (int i = 0; i < 5; ++i) {
        char bar[24];
        std::snprintf(bar, sizeof bar, "Slot%d", i + 1);
        const float x = -150.0f + 46.0f * static_cast<float>(i);
        engine::Widget* slot = at(engine::createWidget(bar, t, {40, 24}), x, -24);
        Image(slot, "rounded", {0.85f, 0.83f, 0.8f, 1}, true);
        slot->setRaycastTarget(false);
        std::snprintf(bar, sizeof bar, "Bar%d", i + 1);
        engine::Widget* lit = at(engine::createWidget(bar, t, {40, 24}), x, -24);
        Image(lit, "rounded", colour, true);
        lit->setRaycastTarget(false);
        row->bars.emplace_back(lit->gameObject());
    }
    row->buyBtn = priceButton(t, "0", row->costTxt);
    return row;
}

ShopBoosterPanel* boosterRow(engine::Transform* parent, const char* name, const char* type, const char* title,
                             const char* icon, const engine::Color& colour, int price, float y) {
    engine::Widget* card = at(Panel(name, parent, {570, 150}, White), 0, y);
    ShopBoosterPanel* row = card->gameObject()->addComponent<ShopBoosterPanel>();
    row->type = type;
    engine::Transform* t = card->transform();
    engine::Widget* badge = at(engine::createWidget("Icon", t, {100, 100}), -220, 0);
    Image(badge, "circle", colour);
    badge->setRaycastTarget(false);
    at(Icon("Glyph", badge->transform(), icon, {60, 60}), 0, 0);
    label("Title", t, title, {260, 40}, 30, Ink, -30, 28, engine::TextAlign::MiddleLeft);
    row->amountTxt =
        label("amountTxt", t, "Owned:0", {260, 36}, 26, Navy, -30, -24, engine::TextAlign::MiddleLeft);
    char text[24];
    std::snprintf(text, sizeof text, "%d", price);
    row->buyBtn = priceButton(t, text, row->costTxt);
    return row;
}

engine::Button* round(const char* name, engine::Transform* parent, const char* icon, const engine::Color& c,
                      float x, const char* caption) {
    engine::Button* b = IconButton(name, parent, icon, 96, c, caption);
    at(widget(b), x, 0);
    return b;
}

engine::Label* total(const char* name, engine::Transform* parent, const char* icon, const engine::Color& tint,
                     float x, float y) {
    engine::Widget* pill = at(engine::createWidget(name, parent, {220, 60}), x, y);
    Image(pill, "rounded", Navy, true);
    pill->setRaycastTarget(false);
    at(Icon("Icon", pill->transform(), icon, {64, 64}, tint), -90, 0);
    return label("Amount", pill->transform(), "0", {150, 48}, 32, White, 15, 0);
}

} // namespace

MenuShop* MenuShop::Build(const MenuScene& menus) {
    if (!menus.screens) return nullptr;
    engine::Widget* root = ScreenRoot("MenuShop", menus.screens);
    MenuShop* shop = root->gameObject()->addComponent<MenuShop>();
    shop->Panel = root->gameObject();
    shop->showTopBar = true;
    shop->showBanner = true;
    shop->topBar = menus.topBar;
    engine::Transform* r = root->transform();

    engine::Widget* main = at(engine::createWidget("mainPanel", r, {620, 840}), 0, 10);
    main->setRaycastTarget(false);
    shop->mainPanel = main->gameObject();
    engine::Transform* m = main->transform();
    MenuStyle::Panel("Sheet", m, {610, 820}, Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", m, {360, 90}, Green), 0, 405);
    Text("Title", header->transform(), "SHOP", {340, 70}, 52, White);
    // A banner lifts the layout; the title never climbs under the coins-and-gems bar.
    engine::Widget* limit = at(engine::createWidget("HeadLimit", r, {10, 10}, engine::Anchor::Top), 0, -150);
    limit->setRaycastTarget(false);
    header->gameObject()->addComponent<ShopBannerHeadLimit>()->yLimit = limit->gameObject();
    shop->CoinAmount = total("CoinAmount", m, "icon_coin", Gold, -140, 320);
    shop->GemAmount = total("GemAmount", m, "icon_gem", Gem, 140, 320);

    // The tab switch: the button of the other tab.
    engine::Widget* up = at(engine::createWidget("powerupsBtnHolder", m, {300, 76}), 0, 240);
    up->setRaycastTarget(false);
    shop->powerupsBtnHolder = up->gameObject();
    shop->powerupsBtn = TextButton("powerupsBtn", up->transform(), "UPGRADES", {300, 76}, Blue, 32);
    engine::Widget* boost = at(engine::createWidget("boostersBtnHolder", m, {300, 76}), 0, 240);
    boost->setRaycastTarget(false);
    shop->boostersBtnHolder = boost->gameObject();
    shop->boostersBtn = TextButton("boostersBtn", boost->transform(), "BOOSTERS", {300, 76}, Purple, 32);

    engine::Widget* upgrades = at(engine::createWidget("powerupPanel", m, {600, 560}), 0, -60);
    upgrades->setRaycastTarget(false);
    shop->powerupPanel = upgrades->gameObject();
    engine::Transform* u = upgrades->transform();
    shop->powerUp1 = upgradeRow(u, "powerUp1", "CoinBoost", "Coin Multiplier", "icon_coin", Gold, 195);
    shop->powerUp2 = upgradeRow(u, "powerUp2", "Magnet", "Magnet", "ring", Red, 70);
    shop->powerUp3 = upgradeRow(u, "powerUp3", "DoubleJump", "Double Jump", "icon_play", Teal, -55);
    shop->powerUp4 = upgradeRow(u, "powerUp4", "DoubleScore", "Score Multiplier", "star", Orange, -180);

    engine::Widget* boosters = at(engine::createWidget("boosterPanel", m, {600, 560}), 0, -60);
    boosters->setRaycastTarget(false);
    shop->boosterPanel = boosters->gameObject();
    shop->booster1 = boosterRow(boosters->transform(), "booster1", "RainbowShield", "Rainbow Shield",
                                "icon_shield", Pink, SaveData::RainbowShieldPrice, 140);
    shop->booster2 = boosterRow(boosters->transform(), "booster2", "SuperBoost", "Super Boost", "icon_play",
                                Purple, SaveData::SuperBoostPrice, -40);

    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, {640, 130}, engine::Anchor::Bottom), 0, 92);
    bottom->setRaycastTarget(false);
    shop->bottomPanel = bottom->gameObject();
    engine::Transform* b = bottom->transform();
    shop->Back = round("Back", b, "icon_back", Red, -250, "");
    shop->dolphinCharBtn = round("dolphinCharBtn", b, "icon_characters", Pink, -125, "Pets");
    shop->PrizeViewBtn = round("PrizeViewBtn", b, "star", Blue, 0, "Prizes");
    shop->PrizeBuyBtn = round("PrizeBuyBtn", b, "icon_shop", Orange, 125, "750");
    shop->freeCoinsBtn = round("freeCoinsBtn", b, "icon_plus", Green, 250, "Free");

    engine::Label* adLabel = label("AdLabel", r, "ADVERTISEMENT", {300, 24}, 16, White, 0, -548);
    shop->AdLabel = widget(adLabel)->gameObject();
    shop->AdLabel->setActive(false);

    shop->ShowAndHidePanel(upgrades->gameObject(), boosters->gameObject());
    root->gameObject()->setActive(false);
    if (menus.manager) menus.manager->m_MenuShop = shop;
    return shop;
}

MenuPrizes* MenuPrizes::Build(const MenuScene& menus) {
    if (!menus.screens) return nullptr;
    engine::Widget* root = ScreenRoot("MenuPrizes", menus.screens);
    MenuPrizes* page = root->gameObject()->addComponent<MenuPrizes>();
    page->Panel = root->gameObject();
    page->showTopBar = true;
    page->topBar = menus.topBar;
    engine::Transform* r = root->transform();
    engine::Widget* main = at(MenuStyle::Panel("mainPanel", r, {600, 760}, Cream), 0, 0);
    page->mainPanel = main->gameObject();
    engine::Widget* header = at(MenuStyle::Panel("Header", main->transform(), {380, 90}, Blue), 0, 375);
    Text("Title", header->transform(), "PRIZES", {360, 70}, 48, White);
    struct Prize {
        const char* icon;
        const engine::Color colour;
        const char* text;
    };
    const Prize prizes[] = {
        {"icon_coin", Gold, "Coins"},
        {"icon_gem", Gem, "Gems"},
        {"star", Pink, "Pet tokens"},
        {"icon_daily", Orange, "Pet food and toys"},
        {"icon_shield", Purple, "Rainbow shields"},
        {"icon_play", Teal, "Super boosts"},
    };
    for (int i = 0; i < 6; ++i) {
        const float y = 250.0f - 105.0f * static_cast<float>(i);
        engine::Widget* row = at(MenuStyle::Panel("Prize", main->transform(), {520, 90}, White), 0, y);
        engine::Widget* badge = at(engine::createWidget("Icon", row->transform(), {70, 70}), -200, 0);
        Image(badge, "circle", prizes[i].colour);
        badge->setRaycastTarget(false);
        at(Icon("Glyph", badge->transform(), prizes[i].icon, {44, 44}), 0, 0);
        label("Text", row->transform(), prizes[i].text, {360, 50}, 30, Ink, 40, 0,
              engine::TextAlign::MiddleLeft);
    }
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, {640, 130}, engine::Anchor::Bottom), 0, 92);
    bottom->setRaycastTarget(false);
    page->Back = round("Back", bottom->transform(), "icon_back", Red, -250, "");
    engine::Label* adLabel = label("AdLabel", r, "ADVERTISEMENT", {300, 24}, 16, White, 0, -548);
    page->AdLabel = widget(adLabel)->gameObject();
    page->AdLabel->setActive(false);
    root->gameObject()->setActive(false);
    if (menus.manager) menus.manager->m_MenuPrizes = page;
    return page;
}
