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

// Where the shop's parts stand: positions from the part's centre (y up), sizes, in the 640-wide frame; the
// head limit is measured from the top edge, the button row from the bottom edge.
constexpr struct {
    // A row's buy button: the coin and the price on green.
    Vec2 buy{175, 0}, buySize{180, 84};
    float buyFont = 30;
    // The coin reaches from -80 to -36 and the price box from -42 to 78, so the two share the
    // 180-wide button, whose own edges are at -90 and 90.
    Vec2 buyCoin{-58, 3}, buyCoinSize{44, 44};
    Vec2 price{18, 3}, priceSize{120, 50};
    float priceFont = 32;
    // An upgrade row: its badge, title and five level bars, the first at barX, each barStep further right.
    Vec2 upgradeSize{570, 112};
    Vec2 upgradeBadge{-228, 0}, upgradeBadgeSize{84, 84}, upgradeGlyphSize{50, 50};
    // Text is left-aligned in this box, so it starts at -40 - 130 = -170. That is also the left
    // edge of the first level bar (-150 - 20), which keeps title and bars in one column.
    Vec2 upgradeTitle{-40, 22}, titleSize{260, 40};
    float upgradeTitleFont = 28;
    // Bars are 40 wide and 46 apart, leaving gaps of 6. The fifth is centred at -150 + 4 * 46 = 34
    // and ends at 54, short of the buy button's left edge at 85; a sixth would end at 100 and run
    // into it.
    float barX = -150.0f, barStep = 46.0f, barY = -24;
    Vec2 barSize{40, 24};
    // Steps of 125 for rows 112 high leave gaps of 13. The outer edges, 251 and -236, stay inside
    // the page's half height of 280.
    float upgradeY[4] = {195, 70, -55, -180};
    // A booster row: its badge, title and the number owned.
    Vec2 boosterSize{570, 150};
    Vec2 boosterBadge{-220, 0}, boosterBadgeSize{100, 100}, boosterGlyphSize{60, 60};
    Vec2 boosterTitle{-30, 28};
    float boosterTitleFont = 30;
    // Same x and width as the booster title, so with both left-aligned the count starts straight
    // under the title, at -160.
    Vec2 owned{-30, -24}, ownedSize{260, 36};
    float ownedFont = 26;
    float boosterY[2] = {140, -40};
    float roundButton = 96;
    // A total of the shop's own: a pill with its icon and the amount.
    Vec2 totalSize{220, 60};
    // The icon is larger than the pill is high and hangs over its left end: it reaches -122 where
    // the pill ends at -110. The amount box starts at -60, just about where the icon stops.
    Vec2 totalIcon{-90, 0}, totalIconSize{64, 64};
    Vec2 amount{15, 0}, amountSize{150, 48};
    float amountFont = 32;
    Vec2 main{0, 10}, mainSize{620, 840}, sheetSize{610, 820};
    // Measured in mainPanel, the header spans 360 to 450, so it straddles the top edge of the
    // 820-high sheet at 410.
    Vec2 header{0, 405}, headerSize{360, 90}, headerTitleSize{340, 70};
    float headerTitleFont = 52;
    Vec2 headLimit{0, -150}, headLimitSize{10, 10};
    Vec2 coins{-140, 320}, gems{140, 320};
    Vec2 tab{0, 240}, tabSize{300, 76};
    float tabFont = 32;
    // The page's top edge, at 220, lies above the tab button's lower edge at 202. The rows still
    // clear the button, since the highest upgrade row tops out at -60 + 251 = 191. Check that sum
    // before moving rows up.
    Vec2 page{0, -60}, pageSize{600, 560};
    Vec2 bottom{0, 92}, bottomSize{640, 130};
    // Five places 125 apart for buttons 96 wide: gaps of 29, and the outer buttons end at 298 of
    // the frame's half width of 320.
    float backX = -250, petsX = -125, prizeViewX = 0, prizeBuyX = 125, freeCoinsX = 250;
    Vec2 ad{0, -548}, adSize{300, 24};
    float adFont = 16;
} kShop{};

// Where the prize list's parts stand, in the same frame; its rows stand rowStep apart from firstRowY down.
constexpr struct {
    Vec2 mainSize{600, 760};
    Vec2 header{0, 375}, headerSize{380, 90}, titleSize{360, 70};
    float titleFont = 48;
    // Rows 90 high leave gaps of 15. The sixth row stands at 250 - 5 * 105 = -275 and ends at
    // -320, inside the sheet's lower edge at -380. A seventh would be centred right on that edge,
    // so it needs a smaller step or a taller sheet.
    float firstRowY = 250.0f, rowStep = 105.0f;
    Vec2 rowSize{520, 90};
    Vec2 badge{-200, 0}, badgeSize{70, 70}, glyphSize{44, 44};
    Vec2 text{40, 0}, textSize{360, 50};
    float textFont = 30;
    Vec2 bottom{0, 92}, bottomSize{640, 130};
    // Equal to the shop's backX, and the bottom panel has the same place and size, so the back
    // button does not jump between the two screens.
    float backX = -250;
    Vec2 ad{0, -548}, adSize{300, 24};
    float adFont = 16;
} kPrizes{};

// Labels and buttons are placed through the Widget that sits on the same game object; this fetches
// it so that at() can be used on them.
engine::Widget* widget(engine::Component* c) {
    return c->getComponent<engine::Widget>();
}

// Text() takes no position, so the label is made first and then moved through its widget.
// Alignment is centred unless the caller asks otherwise; row titles ask for left so that texts of
// different length start at one x.
engine::Label* label(const char* name, engine::Transform* parent, const char* text, Vec2 size, float font,
                     const engine::Color& colour, float x, float y,
                     engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Label* l = Text(name, parent, text, size, font, colour, align);
    at(widget(l), x, y);
    return l;
}

// The buy button of a row: the coin and the price on green.
engine::Button* priceButton(engine::Transform* row, const char* price, engine::Ref<engine::Label>& cost) {
    // The button gets an empty caption because its price is a separate label, set beside the coin.
    engine::Button* buy = TextButton("buyBtn", row, "", kShop.buySize, Green, kShop.buyFont);
    at(widget(buy), kShop.buy.x, kShop.buy.y);
    at(Icon("Coin", buy->transform(), "icon_coin", kShop.buyCoinSize, Gold), kShop.buyCoin.x,
       kShop.buyCoin.y);
    // Written straight into the caller's costTxt, so the row component keeps hold of the label and
    // can change the price later without searching for it.
    cost = label("costTxt", buy->transform(), price, kShop.priceSize, kShop.priceFont, White, kShop.price.x,
                 kShop.price.y);
    return buy;
}

// The row component goes on the card's own object, and the returned pointer is what MenuShop
// stores as powerUp1 to powerUp4. Only the string type is set here; m_PowerupType keeps its
// CoinBoost default in this builder.
ShopPowerUpPanel* upgradeRow(engine::Transform* parent, const char* name, const char* type, const char* title,
                             const char* icon, const engine::Color& colour, float y) {
    engine::Widget* card = at(Panel(name, parent, kShop.upgradeSize, White), 0, y);
    ShopPowerUpPanel* row = card->gameObject()->addComponent<ShopPowerUpPanel>();
    row->type = type;
    engine::Transform* t = card->transform();
    engine::Widget* badge = at(engine::createWidget("Icon", t, kShop.upgradeBadgeSize), kShop.upgradeBadge.x,
                               kShop.upgradeBadge.y);
    Image(badge, "circle", colour);
    // Decoration does not take touches, here and on the widgets below that switch this off, so it
    // cannot get between the finger and a button.
    badge->setRaycastTarget(false);
    at(Icon("Glyph", badge->transform(), icon, kShop.upgradeGlyphSize), 0, 0);
    label("Title", t, title, kShop.titleSize, kShop.upgradeTitleFont, Ink, kShop.upgradeTitle.x,
          kShop.upgradeTitle.y, engine::TextAlign::MiddleLeft);
    // Each level has two widgets at one spot: a grey slot that stays, and a coloured bar made
    // after it. Hiding the bar leaves the grey slot in view, so a level needs no change of colour.
    for (int i = 0; i < 5; ++i) {
        char bar[24];
        std::snprintf(bar, sizeof bar, "Slot%d", i + 1);
        const float x = kShop.barX + kShop.barStep * static_cast<float>(i);
        engine::Widget* slot = at(engine::createWidget(bar, t, kShop.barSize), x, kShop.barY);
        Image(slot, "rounded", {0.85f, 0.83f, 0.8f, 1}, true);
        slot->setRaycastTarget(false);
        std::snprintf(bar, sizeof bar, "Bar%d", i + 1);
        engine::Widget* lit = at(engine::createWidget(bar, t, kShop.barSize), x, kShop.barY);
        Image(lit, "rounded", colour, true);
        lit->setRaycastTarget(false);
        // Only the coloured bars are recorded, in order from left to right, so bars[0] is level
        // one and bars[4] level five. All five are still active when the row leaves this builder.
        row->bars.emplace_back(lit->gameObject());
    }
    // An upgrade row starts at "0" because, unlike boosterRow, this builder is given no price.
    row->buyBtn = priceButton(t, "0", row->costTxt);
    return row;
}

// Built like upgradeRow, but with a count in place of level bars and with a price passed in. The
// count label is kept in amountTxt so that the row can update it.
ShopBoosterPanel* boosterRow(engine::Transform* parent, const char* name, const char* type, const char* title,
                             const char* icon, const engine::Color& colour, int price, float y) {
    engine::Widget* card = at(Panel(name, parent, kShop.boosterSize, White), 0, y);
    ShopBoosterPanel* row = card->gameObject()->addComponent<ShopBoosterPanel>();
    row->type = type;
    engine::Transform* t = card->transform();
    engine::Widget* badge = at(engine::createWidget("Icon", t, kShop.boosterBadgeSize), kShop.boosterBadge.x,
                               kShop.boosterBadge.y);
    Image(badge, "circle", colour);
    badge->setRaycastTarget(false);
    at(Icon("Glyph", badge->transform(), icon, kShop.boosterGlyphSize), 0, 0);
    label("Title", t, title, kShop.titleSize, kShop.boosterTitleFont, Ink, kShop.boosterTitle.x,
          kShop.boosterTitle.y, engine::TextAlign::MiddleLeft);
    row->amountTxt = label("amountTxt", t, "Owned:0", kShop.ownedSize, kShop.ownedFont, Navy, kShop.owned.x,
                           kShop.owned.y, engine::TextAlign::MiddleLeft);
    char text[24];
    // The price is turned into text once, while building. An int needs at most 11 characters and
    // the closing zero, so 24 is ample.
    std::snprintf(text, sizeof text, "%d", price);
    row->buyBtn = priceButton(t, text, row->costTxt);
    return row;
}

// Places a button on the middle line of its bottom panel, so callers choose only x. The size comes
// from kShop, also for the prize list's back button; changing roundButton changes both screens.
engine::Button* round(const char* name, engine::Transform* parent, const char* icon, const engine::Color& c,
                      float x, const char* caption) {
    engine::Button* b = IconButton(name, parent, icon, kShop.roundButton, c, caption);
    at(widget(b), x, 0);
    return b;
}

// Returns the amount label and not the pill, since the number is the part that changes afterwards.
engine::Label* total(const char* name, engine::Transform* parent, const char* icon, const engine::Color& tint,
                     float x, float y) {
    engine::Widget* pill = at(engine::createWidget(name, parent, kShop.totalSize), x, y);
    Image(pill, "rounded", Navy, true);
    pill->setRaycastTarget(false);
    at(Icon("Icon", pill->transform(), icon, kShop.totalIconSize, tint), kShop.totalIcon.x,
       kShop.totalIcon.y);
    return label("Amount", pill->transform(), "0", kShop.amountSize, kShop.amountFont, White, kShop.amount.x,
                 kShop.amount.y);
}

} // namespace

// Without a screens parent nothing is created and the result is null. Otherwise the parts are made
// from the root down, each reference is stored as its part appears, and the finished screen is
// hidden and handed to the manager.
MenuShop* MenuShop::Build(const MenuScene& menus) {
    if (!menus.screens) return nullptr;
    engine::Widget* root = ScreenRoot("MenuShop", menus.screens);
    MenuShop* shop = root->gameObject()->addComponent<MenuShop>();
    shop->Panel = root->gameObject();
    shop->showTopBar = true;
    shop->showBanner = true;
    shop->topBar = menus.topBar;
    engine::Transform* r = root->transform();

    // An invisible frame for everything but the bottom row, the head limit and the advertisement
    // label. Moving this one object moves the sheet, header, totals, tabs and pages together.
    engine::Widget* main =
        at(engine::createWidget("mainPanel", r, kShop.mainSize), kShop.main.x, kShop.main.y);
    main->setRaycastTarget(false);
    shop->mainPanel = main->gameObject();
    engine::Transform* m = main->transform();
    // MenuStyle:: is needed here: inside a member function plain Panel finds the menu's own Panel
    // field before the styling function. The helpers above are not members and can leave it out.
    MenuStyle::Panel("Sheet", m, kShop.sheetSize, Cream);
    engine::Widget* header =
        at(MenuStyle::Panel("Header", m, kShop.headerSize, Green), kShop.header.x, kShop.header.y);
    Text("Title", header->transform(), "SHOP", kShop.headerTitleSize, kShop.headerTitleFont, White);
    // A banner lifts the layout; the title never climbs under the coins-and-gems bar.
    engine::Widget* limit = at(engine::createWidget("HeadLimit", r, kShop.headLimitSize, engine::Anchor::Top),
                               kShop.headLimit.x, kShop.headLimit.y);
    limit->setRaycastTarget(false);
    // The limit hangs from the root, not from mainPanel. Under mainPanel it would move along with
    // the header it has to hold back. The limit component sits on the header itself, the object to
    // be held.
    header->gameObject()->addComponent<ShopBannerHeadLimit>()->yLimit = limit->gameObject();
    shop->CoinAmount = total("CoinAmount", m, "icon_coin", Gold, kShop.coins.x, kShop.coins.y);
    shop->GemAmount = total("GemAmount", m, "icon_gem", Gem, kShop.gems.x, kShop.gems.y);

    // The tab switch: the button of the other tab.
    engine::Widget* up =
        at(engine::createWidget("powerupsBtnHolder", m, kShop.tabSize), kShop.tab.x, kShop.tab.y);
    up->setRaycastTarget(false);
    // This holder and boostersBtnHolder stand at the same spot with the same size, so just one of
    // them should be active at a time or their buttons cover each other.
    shop->powerupsBtnHolder = up->gameObject();
    shop->powerupsBtn =
        TextButton("powerupsBtn", up->transform(), "UPGRADES", kShop.tabSize, Blue, kShop.tabFont);
    engine::Widget* boost =
        at(engine::createWidget("boostersBtnHolder", m, kShop.tabSize), kShop.tab.x, kShop.tab.y);
    boost->setRaycastTarget(false);
    shop->boostersBtnHolder = boost->gameObject();
    shop->boostersBtn =
        TextButton("boostersBtn", boost->transform(), "BOOSTERS", kShop.tabSize, Purple, kShop.tabFont);

    engine::Widget* upgrades =
        at(engine::createWidget("powerupPanel", m, kShop.pageSize), kShop.page.x, kShop.page.y);
    upgrades->setRaycastTarget(false);
    // All four upgrade rows are children of this page, so one switch of the page shows or hides
    // them together. The booster page works the same way.
    shop->powerupPanel = upgrades->gameObject();
    engine::Transform* u = upgrades->transform();
    // The second string goes into row->type and must keep one of the spellings listed at that
    // field; the third is only the title on screen and may be reworded freely.
    shop->powerUp1 =
        upgradeRow(u, "powerUp1", "CoinBoost", "Coin Multiplier", "icon_coin", Gold, kShop.upgradeY[0]);
    shop->powerUp2 = upgradeRow(u, "powerUp2", "Magnet", "Magnet", "ring", Red, kShop.upgradeY[1]);
    shop->powerUp3 =
        upgradeRow(u, "powerUp3", "DoubleJump", "Double Jump", "icon_play", Teal, kShop.upgradeY[2]);
    shop->powerUp4 =
        upgradeRow(u, "powerUp4", "DoubleScore", "Score Multiplier", "star", Orange, kShop.upgradeY[3]);

    engine::Widget* boosters =
        at(engine::createWidget("boosterPanel", m, kShop.pageSize), kShop.page.x, kShop.page.y);
    boosters->setRaycastTarget(false);
    shop->boosterPanel = boosters->gameObject();
    // The price shown comes from SaveData's constants, so a change there reaches this label
    // without an edit here.
    shop->booster1 = boosterRow(boosters->transform(), "booster1", "RainbowShield", "Rainbow Shield",
                                "icon_shield", Pink, SaveData::RainbowShieldPrice, kShop.boosterY[0]);
    shop->booster2 = boosterRow(boosters->transform(), "booster2", "SuperBoost", "Super Boost", "icon_play",
                                Purple, SaveData::SuperBoostPrice, kShop.boosterY[1]);

    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kShop.bottomSize, engine::Anchor::Bottom), kShop.bottom.x,
           kShop.bottom.y);
    // The row is anchored to the screen's bottom edge and belongs to the root, so it keeps its
    // distance from that edge on taller screens and does not move with mainPanel.
    bottom->setRaycastTarget(false);
    shop->bottomPanel = bottom->gameObject();
    engine::Transform* b = bottom->transform();
    shop->Back = round("Back", b, "icon_back", Red, kShop.backX, "");
    shop->dolphinCharBtn = round("dolphinCharBtn", b, "icon_characters", Pink, kShop.petsX, "Pets");
    shop->PrizeViewBtn = round("PrizeViewBtn", b, "star", Blue, kShop.prizeViewX, "Prizes");
    // The caption is fixed text, not built from a constant as the booster prices are, so it has to
    // be edited by hand if the number changes.
    shop->PrizeBuyBtn = round("PrizeBuyBtn", b, "icon_shop", Orange, kShop.prizeBuyX, "750");
    shop->freeCoinsBtn = round("freeCoinsBtn", b, "icon_plus", Green, kShop.freeCoinsX, "Free");

    engine::Label* adLabel =
        label("AdLabel", r, "ADVERTISEMENT", kShop.adSize, kShop.adFont, White, kShop.ad.x, kShop.ad.y);
    shop->AdLabel = widget(adLabel)->gameObject();
    // Kept in AdLabel as a plain object so that it can be switched on later; it starts hidden.
    shop->AdLabel->setActive(false);

    // Opens on the upgrades tab. This comes after both pages and both tab holders have been
    // stored, because a member function can reach them only through those fields.
    shop->ShowAndHidePanel(upgrades->gameObject(), boosters->gameObject());
    root->gameObject()->setActive(false);
    // The manager is optional: without one the screen is still complete and reachable through the
    // returned pointer.
    if (menus.manager) menus.manager->m_MenuShop = shop;
    return shop;
}

// Same order as the shop's Build, with the same null result when there is no screens parent.
// Unlike the shop it leaves showBanner at its default.
MenuPrizes* MenuPrizes::Build(const MenuScene& menus) {
    if (!menus.screens) return nullptr;
    engine::Widget* root = ScreenRoot("MenuPrizes", menus.screens);
    MenuPrizes* page = root->gameObject()->addComponent<MenuPrizes>();
    page->Panel = root->gameObject();
    page->showTopBar = true;
    page->topBar = menus.topBar;
    engine::Transform* r = root->transform();
    // Here mainPanel is itself the cream sheet, where the shop puts a separate sheet inside an
    // invisible frame.
    engine::Widget* main = at(MenuStyle::Panel("mainPanel", r, kPrizes.mainSize, Cream), 0, 0);
    page->mainPanel = main->gameObject();
    engine::Widget* header = at(MenuStyle::Panel("Header", main->transform(), kPrizes.headerSize, Blue),
                                kPrizes.header.x, kPrizes.header.y);
    Text("Title", header->transform(), "PRIZES", kPrizes.titleSize, kPrizes.titleFont, White);
    struct Prize {
        const char* icon;
        const engine::Color colour;
        const char* text;
    };
    // Display text only: the table decides which rows the list shows and has no link to what the
    // gift box draws, so the two must be kept in step by hand.
    const Prize prizes[] = {
        {"icon_coin", Gold, "Coins"},
        {"icon_gem", Gem, "Gems"},
        {"star", Pink, "Pet tokens"},
        {"icon_daily", Orange, "Pet food and toys"},
        {"icon_shield", Purple, "Rainbow shields"},
        {"icon_play", Teal, "Super boosts"},
    };
    // The bound is a literal and must equal the number of entries in prizes: a larger one reads
    // past the array, a smaller one drops the last rows.
    for (int i = 0; i < 6; ++i) {
        const float y = kPrizes.firstRowY - kPrizes.rowStep * static_cast<float>(i);
        engine::Widget* row = at(MenuStyle::Panel("Prize", main->transform(), kPrizes.rowSize, White), 0, y);
        engine::Widget* badge = at(engine::createWidget("Icon", row->transform(), kPrizes.badgeSize),
                                   kPrizes.badge.x, kPrizes.badge.y);
        Image(badge, "circle", prizes[i].colour);
        badge->setRaycastTarget(false);
        at(Icon("Glyph", badge->transform(), prizes[i].icon, kPrizes.glyphSize), 0, 0);
        label("Text", row->transform(), prizes[i].text, kPrizes.textSize, kPrizes.textFont, Ink,
              kPrizes.text.x, kPrizes.text.y, engine::TextAlign::MiddleLeft);
    }
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kPrizes.bottomSize, engine::Anchor::Bottom),
           kPrizes.bottom.x, kPrizes.bottom.y);
    bottom->setRaycastTarget(false);
    page->Back = round("Back", bottom->transform(), "icon_back", Red, kPrizes.backX, "");
    engine::Label* adLabel = label("AdLabel", r, "ADVERTISEMENT", kPrizes.adSize, kPrizes.adFont, White,
                                   kPrizes.ad.x, kPrizes.ad.y);
    page->AdLabel = widget(adLabel)->gameObject();
    page->AdLabel->setActive(false);
    root->gameObject()->setActive(false);
    if (menus.manager) menus.manager->m_MenuPrizes = page;
    return page;
}
