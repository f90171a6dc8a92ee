// The death screen's layout: the verdict at the top, the tally window (score, distance, coins and the
// balances), the coin videos, play again and the ways out; the scratch card over the tally when the run
// had one; the advert blocker, the house-ad panel and the video notice over everything.
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/in_run_layout.h"
#include "menus/in_run/menu_death.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Anchor;
using engine::Vec2;
using namespace MenuStyle;
using in_run_layout::picture;
using in_run_layout::text;

// Where the death screen's parts stand: positions from the screen's centre (y up), sizes, in the 640-wide
// frame; the verdict is measured from the bottom edge, the card's and the notice's parts from their
// window's centre.
constexpr struct {
    // The verdict hangs from a holder on the bottom edge, so 850 is a height above that edge.
    // JudgeCard moves the text to 840 in the same frame when the card loses, so a change here has
    // to be carried over to it.
    Vec2 verdictText{0, 850}, verdictTextSize{560, 90};
    float verdictFont = 64;
    // The prize picture and its amount share the height 770 and stand 60 to either side of the
    // centre line.
    Vec2 reward{60, 770}, rewardSize{200, 60}, verdictPrize{-60, 770};
    float rewardFont = 40, verdictPrizeSize = 64;
    // The tally window and the scratch card both take this place and size, so the card covers the
    // tally exactly. Half of it is 270 by 200, which bounds the offsets of the rows and cells
    // placed inside.
    Vec2 window{0, 20}, windowSize{540, 400};
    // Rows stand 78 apart (130 - 52, and 52 + 26) and tallyRow makes them 70 high, which leaves a
    // gap of 8.
    float scoreY = 130, distanceY = 52, coinsY = -26;
    Vec2 totals{0, -110}, totalsSize{480, 70}, totalsIconSize{40, 40}, totalsTextSize{170, 50};
    float coinIconX = -200, totalCoinsX = -80, gemIconX = 40, totalGemsX = 160, totalsFont = 32;
    Vec2 coinsNote{0, -168}, coinsNoteSize{300, 30};
    float coinsNoteFont = 20;
    Vec2 videoSize{250, 84};
    // Two buttons 250 wide, centred on -135 and 135, reach from -260 to 260 with a gap of 20
    // between them.
    float videoFont = 30, doubleX = -135, freeX = 135, videosY = -210;
    Vec2 play{0, -330}, playSize{420, 120};
    float playFont = 48;
    // The three centres come out at -170, 0 and 170: waysOutX plus the index times waysOutStep.
    float waysOutX = -170, waysOutStep = 170, waysOutY = -460, waysOutSize = 90;
    Vec2 cardTitle{0, 170}, cardTitleSize{500, 50};
    float cardTitleFont = 36;
    Vec2 cardHint{0, 128}, cardHintSize{500, 40};
    float cardHintFont = 24;
    Vec2 cardPrize{-40, -140};
    float cardPrizeSize = 70;
    Vec2 cardAmount{60, -140}, cardAmountSize{160, 60};
    float cardAmountFont = 40;
    // The cells are centred on -200, -100, 0, 100 and 200. At 90 wide they leave gaps of 10 and
    // end at 245, inside the window's half width of 270.
    float cellX = -200, cellStep = 100, cellY = 20;
    Vec2 cellSize{90, 110}, symbolSize{64, 64}, markSize{80, 80};
    float markFont = 54;
    Vec2 notice{0, 60}, noticeSize{480, 200}, noticeText{0, 20}, noticeTextSize{440, 80};
    float noticeFont = 38;
    Vec2 ok{0, -60}, okSize{160, 64};
    float okFont = 30;
    // With a size of 80 the corner close reaches x = 270 + 40 = 310, just inside the frame's half
    // width of 320.
    Vec2 closeAd{270, 440};
    float closeAdSize = 80;
    Vec2 continueAd{0, -480}, continueAdSize{320, 90};
    float continueAdFont = 36;
    Vec2 waitSize{200, 80};
    float waitFont = 60, adY = -540;
} kDeath{};

// One tally row: an icon, a caption and the value on the right.
engine::Label* tallyRow(engine::Transform* parent, std::string_view name, std::string_view caption,
                        std::string_view icon, const engine::Color& color, float y) {
    engine::Widget* row = at(engine::createWidget(std::string(name) + "Row", parent, {480, 70}), 0, y);
    // A row is only for reading, so it does not take presses meant for something behind it.
    row->setRaycastTarget(false);
    Image(row, "rounded", {0.93f, 0.88f, 0.78f, 1}, true);
    picture("Icon", row->transform(), icon, {46, 46}, -200, 0, color);
    text("Caption", row->transform(), caption, {200, 60}, 30, -70, 0, Navy, engine::TextAlign::MiddleLeft);
    // The value grows leftwards from x = 120 + 110 = 230. Its box begins at 10 while the caption's
    // ends at 30, so the two overlap slightly and the opposite alignments keep them apart; a much
    // larger font or a longer caption would make them meet.
    return text(name, row->transform(), "0", {220, 60}, 40, 120, 0, Ink, engine::TextAlign::MiddleRight);
}

// The picture of each card prize, by its index.
void prizePictures(engine::Transform* parent, std::array<engine::Ref<engine::GameObject>, 13>& out, float x,
                   float y, float size) {
    struct Look {
        const char* frame;
        engine::Color color;
    };
    const engine::Color food{1.0f, 0.55f, 0.30f, 1}, ball{0.95f, 0.35f, 0.55f, 1};
    // The position in this table is the prize index that scratch::PrizeFor gives and
    // RewardSetObjectActive compares, so entries cannot be reordered on their own. Indices 0 to 3
    // are coins and 4 to 6 gems; 7 to 12 have a look each.
    const Look looks[13] = {{"icon_coin", Gold}, {"icon_coin", Gold}, {"icon_coin", Gold},
                            {"icon_coin", Gold}, {"icon_gem", Gem},   {"icon_gem", Gem},
                            {"icon_gem", Gem},   {"circle", food},    {"circle", Yellow},
                            {"ring", ball},      {"ring", Teal},      {"icon_shield", Purple},
                            {"star", Orange}};
    for (int i = 0; i < 13; ++i) {
        // All thirteen pictures are stacked on one spot, because RewardSetObjectActive leaves at
        // most one of them showing.
        engine::Widget* p =
            picture("Prize" + std::to_string(i), parent, looks[i].frame, {size, size}, x, y, looks[i].color);
        out[i] = p->gameObject();
        // Hidden from the start, so nothing shows here until a prize is chosen.
        p->gameObject()->setActive(false);
    }
}

} // namespace

// Builds the tree once, stores the parts the screen works with in the MenuDeath fields and returns
// the screen hidden. Parts made later under the root lie over earlier ones, so the card, the
// notice, the house ad and the blockers depend on this order. Apart from the notice's OK, no
// button gets its handler here.
MenuDeath* BuildMenuDeath(const MenuScene& scene) {
    engine::Widget* root = nullptr;
    // The call fills root through its reference argument, and root is used straight afterwards
    // without a null test.
    MenuDeath* death = in_run_layout::screen<MenuDeath>("MenuDeath", scene.screens, root);
    death->topBar = scene.topBar;
    death->showTopBar = true;
    death->showPlusButtons = false;
    death->showBanner = true;
    engine::Transform* r = root->transform();
    DimBackground("Dim", r, {0.04f, 0.05f, 0.12f, 0.45f});

    // The verdict: placed from the bottom edge, where the card's positions are measured from.
    engine::Widget* verdict = at(engine::createWidget("Result", r, {10, 10}, Anchor::Bottom), 0, 0);
    // The holder is a mere 10 by 10 anchor point for its children and must not catch presses
    // itself.
    verdict->setRaycastTarget(false);
    // This is the starting text. JudgeCard replaces it with the card's result, and on a loss also
    // moves the label.
    death->scratchWinText = text("scratchWinText", verdict->transform(), "Good Run!", kDeath.verdictTextSize,
                                 kDeath.verdictFont, kDeath.verdictText.x, kDeath.verdictText.y, Yellow);
    death->rewardNumText = text("rewardNumText", verdict->transform(), "", kDeath.rewardSize,
                                kDeath.rewardFont, kDeath.reward.x, kDeath.reward.y, White);
    // A second set of the same pictures, apart from the card's own, so that a won prize can stay
    // under the verdict after JudgeCard has hidden the card.
    prizePictures(verdict->transform(), death->endScreenRewardArray, kDeath.verdictPrize.x,
                  kDeath.verdictPrize.y, kDeath.verdictPrizeSize);

    engine::Widget* window = Panel("TallyWindow", r, kDeath.windowSize, Cream);
    at(window, kDeath.window.x, kDeath.window.y);
    engine::Transform* w = window->transform();
    death->ScoreValue = tallyRow(w, "ScoreValue", "SCORE", "star", Orange, kDeath.scoreY);
    death->DistanceValue = tallyRow(w, "DistanceValue", "DISTANCE", "icon_play", Teal, kDeath.distanceY);
    death->CoinsValue = tallyRow(w, "CoinsValue", "COINS", "icon_coin", Gold, kDeath.coinsY);
    engine::Widget* totals =
        at(engine::createWidget("Totals", w, kDeath.totalsSize), kDeath.totals.x, kDeath.totals.y);
    totals->setRaycastTarget(false);
    picture("CoinIcon", totals->transform(), "icon_coin", kDeath.totalsIconSize, kDeath.coinIconX, 0, Gold);
    death->TotalCoins = text("TotalCoins", totals->transform(), "0", kDeath.totalsTextSize, kDeath.totalsFont,
                             kDeath.totalCoinsX, 0, Ink, engine::TextAlign::MiddleLeft);
    picture("GemIcon", totals->transform(), "icon_gem", kDeath.totalsIconSize, kDeath.gemIconX, 0, Gem);
    death->TotalGems = text("TotalGems", totals->transform(), "0", kDeath.totalsTextSize, kDeath.totalsFont,
                            kDeath.totalGemsX, 0, Ink, engine::TextAlign::MiddleLeft);
    death->coinsText = text("coinsText", w, "0", kDeath.coinsNoteSize, kDeath.coinsNoteFont,
                            kDeath.coinsNote.x, kDeath.coinsNote.y, {0.5f, 0.5f, 0.55f, 1});

    engine::Button* dbl =
        TextButton("DblCoinsBtn", r, "x2 COINS", kDeath.videoSize, Purple, kDeath.videoFont, "icon_play");
    // The button is made without a position, so its widget is placed in a second step; the other
    // buttons below follow the same pattern.
    at(dbl->getComponent<engine::Widget>(), kDeath.doubleX, kDeath.videosY);
    death->DblCoinsBtn = dbl->gameObject();
    engine::Button* free =
        TextButton("freeCoinsButton", r, "+1000", kDeath.videoSize, Teal, kDeath.videoFont, "icon_coin");
    at(free->getComponent<engine::Widget>(), kDeath.freeX, kDeath.videosY);
    death->freeCoinsButton = free->gameObject();
    engine::Button* play =
        TextButton("PlayButton", r, "PLAY AGAIN", kDeath.playSize, Green, kDeath.playFont, "icon_play");
    at(play->getComponent<engine::Widget>(), kDeath.play.x, kDeath.play.y);
    death->PlayButton = play->gameObject();
    const char* names[3] = {"HomeButton", "ShopButton", "CharactersButton2"};
    const char* icons[3] = {"icon_back", "icon_shop", "icon_characters"};
    const char* captions[3] = {"Home", "Shop", "Characters"};
    const engine::Color colors[3] = {Orange, Pink, Blue};
    // The four arrays and the conditional at the end of the loop share one index: 0 is home, 1 the
    // shop, 2 the characters. Reordering one of them alone would store a button in the wrong
    // field.
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = IconButton(names[i], r, icons[i], kDeath.waysOutSize, colors[i], captions[i]);
        at(b->getComponent<engine::Widget>(), kDeath.waysOutX + i * kDeath.waysOutStep, kDeath.waysOutY);
        (i == 0   ? death->HomeButton
         : i == 1 ? death->ShopButton
                  : death->CharactersButton2) = b->gameObject();
    }

    // The scratch card over the tally.
    engine::Widget* card = Panel("scratchCard", r, kDeath.windowSize, {1.0f, 0.93f, 0.70f, 1});
    // Same centre and size as the tally window, which stays in place underneath and is seen again
    // once the card is hidden.
    at(card, kDeath.window.x, kDeath.window.y);
    death->scratchCard = card->gameObject();
    engine::Transform* c = card->transform();
    text("CardTitle", c, "SCRATCH CARD", kDeath.cardTitleSize, kDeath.cardTitleFont, kDeath.cardTitle.x,
         kDeath.cardTitle.y, Red);
    text("CardHint", c, "Three alike win the prize!", kDeath.cardHintSize, kDeath.cardHintFont,
         kDeath.cardHint.x, kDeath.cardHint.y, Navy);
    prizePictures(c, death->rewardArray, kDeath.cardPrize.x, kDeath.cardPrize.y, kDeath.cardPrizeSize);
    // The text is a placeholder: ScratchCardSetUp writes the drawn prize's amount, and JudgeCard
    // later copies it from this label to the verdict.
    death->rewardAmount = text("rewardAmount", c, "x100", kDeath.cardAmountSize, kDeath.cardAmountFont,
                               kDeath.cardAmount.x, kDeath.cardAmount.y, Ink);
    // Colours and frames are paired by entry number. ScratchCardSetUp shows the entry equal to the
    // symbol's enum value plus one, so the order here has to follow that enum.
    const engine::Color symbolColors[5] = {White, Gold, Pink, Teal, Purple};
    const char* symbolFrames[5] = {"white", "star", "circle", "icon_gem", "icon_shield"};
    for (int i = 0; i < 5; ++i) {
        const float x = kDeath.cellX + i * kDeath.cellStep;
        engine::Widget* cell = picture("Cell" + std::to_string(i + 1), c, "rounded", kDeath.cellSize, x,
                                       kDeath.cellY, {1, 1, 1, 1});
        death->symbols[i].sprite = cell->gameObject();
        for (int k = 0; k < 5; ++k) {
            engine::Widget* s = picture("Symbol" + std::to_string(k), cell->transform(), symbolFrames[k],
                                        kDeath.symbolSize, 0, 0, symbolColors[k]);
            // The first index is the cell and the second the entry, the order in which
            // SymbolSetObjectActive reads them.
            death->SymbolObjectArrays[i][k] = s->gameObject();
            s->gameObject()->setActive(false);
        }
        // The cover is a child of the card, not of the cell, and is made after the cell at the
        // same place and size. Hiding it therefore uncovers the symbol without hiding the cell.
        engine::Widget* cover =
            at(engine::createWidget("scratch" + std::to_string(i + 1), c, kDeath.cellSize), x, kDeath.cellY);
        Image(cover, "rounded", {0.72f, 0.72f, 0.78f, 1}, true);
        // The object names count from 1 but the array from 0: scratch1 is cell 0 for
        // ScratchOnClick.
        cover->gameObject()->addComponent<engine::Button>();
        text("Mark", cover->transform(), "?", kDeath.markSize, kDeath.markFont, 0, 0, White);
        death->scratchButtons[i] = cover->gameObject();
    }
    // Hidden only after its children are in, as widgets made under a hidden parent would not wake.
    // ScratchCardShow brings it up.
    card->gameObject()->setActive(false);

    // The video notice.
    engine::Widget* notice = Panel("videoWatchedObject", r, kDeath.noticeSize, Cream);
    at(notice, kDeath.notice.x, kDeath.notice.y);
    text("Text", notice->transform(), "REWARD COLLECTED!", kDeath.noticeTextSize, kDeath.noticeFont,
         kDeath.noticeText.x, kDeath.noticeText.y, Green);
    engine::Button* ok =
        TextButton("OkButton", notice->transform(), "OK", kDeath.okSize, Green, kDeath.okFont);
    at(ok->getComponent<engine::Widget>(), kDeath.ok.x, kDeath.ok.y);
    // The handler holds a Ref and tests it at each press instead of relying on a raw pointer to
    // the notice.
    engine::Ref<engine::GameObject> noticeRef(notice->gameObject());
    ok->onClick.connect([noticeRef] {
        if (noticeRef) noticeRef->setActive(false);
    });
    death->videoWatchedObject = notice->gameObject();
    notice->gameObject()->setActive(false);

    // The house ad, full screen, with its two closes; the ads layer's scene builder puts its renderer (the
    // picture) in under them.
    engine::Widget* house = DimBackground("fullScreenHouseAd", r, {0.05f, 0.07f, 0.18f, 0.96f});
    engine::Button* closeX =
        IconButton("closeAdBtn", house->transform(), "icon_close", kDeath.closeAdSize, Red);
    at(closeX->getComponent<engine::Widget>(), kDeath.closeAd.x, kDeath.closeAd.y);
    death->closeAdBtn = closeX->gameObject();
    engine::Button* closeWide = TextButton("fullScreenAdCloseButton", house->transform(), "CONTINUE",
                                           kDeath.continueAdSize, Green, kDeath.continueAdFont);
    at(closeWide->getComponent<engine::Widget>(), kDeath.continueAd.x, kDeath.continueAd.y);
    death->fullScreenAdCloseButton = closeWide->gameObject();
    death->fullScreenHouseAd = house->gameObject();
    // The panel is switched off as a whole, so its two closes come and go with it.
    house->gameObject()->setActive(false);

    // The blockers: the advert's, and the second one of the coin videos.
    engine::Widget* blocker = DimBackground("intBlocker", r, {0.02f, 0.02f, 0.06f, 0.6f});
    text("Wait", blocker->transform(), "...", kDeath.waitSize, kDeath.waitFont, 0, 0, White);
    death->intBlocker = blocker->gameObject();
    blocker->gameObject()->setActive(false);
    // Made after the advert's blocker, so it lies above that one if both are up.
    engine::Widget* fade = DimBackground("fullScreenFade", r, {0, 0, 0, 0.5f});
    death->fullScreenFade = fade->gameObject();
    fade->gameObject()->setActive(false);

    // The whole screen stands above the banner while it shows: its foot row would lie under it.
    for (engine::Transform* child : r->children())
        death->KeepAboveBanner(child->gameObject());
    // Called after the loop, so anything it adds under the root is not among the children
    // registered to stay above the banner.
    in_run_layout::bannerPlace(death, r, kDeath.adY);

    // The root goes off last, for the same reason as the card: everything beneath it has to be
    // built first.
    root->gameObject()->setActive(false);
    return death;
}
