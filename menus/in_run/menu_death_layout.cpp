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

// One tally row: an icon, a caption and the value on the right.
engine::Label* tallyRow(engine::Transform* parent, std::string_view name, std::string_view caption,
                        std::string_view icon, const engine::Color& color, float y) {
    engine::Widget* row = at(engine::createWidget(std::string(name) + "Row", parent, {480, 70}), 0, y);
    row->setRaycastTarget(false);
    Image(row, "rounded", {0.93f, 0.88f, 0.78f, 1}, true);
    picture("Icon", row->transform(), icon, {46, 46}, -200, 0, color);
    text("Caption", row->transform(), caption, {200, 60}, 30, -70, 0, Navy, engine::TextAlign::MiddleLeft);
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
    const Look looks[13] = {{"icon_coin", Gold}, {"icon_coin", Gold}, {"icon_coin", Gold},
                            {"icon_coin", Gold}, {"icon_gem", Gem},   {"icon_gem", Gem},
                            {"icon_gem", Gem},   {"circle", food},    {"circle", Yellow},
                            {"ring", ball},      {"ring", Teal},      {"icon_shield", Purple},
                            {"star", Orange}};
    for (int i = 0; i < 13; ++i) {
        engine::Widget* p =
            picture("Prize" + std::to_string(i), parent, looks[i].frame, {size, size}, x, y, looks[i].color);
        out[i] = p->gameObject();
        p->gameObject()->setActive(false);
    }
}

} // namespace

MenuDeath* BuildMenuDeath(const MenuScene& scene) {
    engine::Widget* root = nullptr;
    MenuDeath* death = in_run_layout::screen<MenuDeath>("MenuDeath", scene.screens, root);
    death->topBar = scene.topBar;
    death->showTopBar = true;
    death->showPlusButtons = false;
    death->showBanner = true;
    engine::Transform* r = root->transform();
    DimBackground("Dim", r, {0.04f, 0.05f, 0.12f, 0.45f});

    // The verdict: placed from the bottom edge, where the card's positions are measured from.
    engine::Widget* verdict = at(engine::createWidget("Result", r, {10, 10}, Anchor::Bottom), 0, 0);
    verdict->setRaycastTarget(false);
    death->scratchWinText =
        text("scratchWinText", verdict->transform(), "Good Run!", {560, 90}, 64, 0, 850, Yellow);
    death->rewardNumText = text("rewardNumText", verdict->transform(), "", {200, 60}, 40, 60, 770, White);
    prizePictures(verdict->transform(), death->endScreenRewardArray, -60, 770, 64);

    engine::Widget* window = Panel("TallyWindow", r, {540, 400}, Cream);
    at(window, 0, 20);
    engine::Transform* w = window->transform();
    death->ScoreValue = tallyRow(w, "ScoreValue", "SCORE", "star", Orange, 130);
    death->DistanceValue = tallyRow(w, "DistanceValue", "DISTANCE", "icon_play", Teal, 52);
    death->CoinsValue = tallyRow(w, "CoinsValue", "COINS", "icon_coin", Gold, -26);
    engine::Widget* totals = at(engine::createWidget("Totals", w, {480, 70}), 0, -110);
    totals->setRaycastTarget(false);
    picture("CoinIcon", totals->transform(), "icon_coin", {40, 40}, -200, 0, Gold);
    death->TotalCoins = text("TotalCoins", totals->transform(), "0", {170, 50}, 32, -80, 0, Ink,
                             engine::TextAlign::MiddleLeft);
    picture("GemIcon", totals->transform(), "icon_gem", {40, 40}, 40, 0, Gem);
    death->TotalGems = text("TotalGems", totals->transform(), "0", {170, 50}, 32, 160, 0, Ink,
                            engine::TextAlign::MiddleLeft);
    death->coinsText = text("coinsText", w, "0", {300, 30}, 20, 0, -168, {0.5f, 0.5f, 0.55f, 1});

    engine::Button* dbl = TextButton("DblCoinsBtn", r, "x2 COINS", {250, 84}, Purple, 30, "icon_play");
    at(dbl->getComponent<engine::Widget>(), -135, -210);
    death->DblCoinsBtn = dbl->gameObject();
    engine::Button* free = TextButton("freeCoinsButton", r, "+1000", {250, 84}, Teal, 30, "icon_coin");
    at(free->getComponent<engine::Widget>(), 135, -210);
    death->freeCoinsButton = free->gameObject();
    engine::Button* play = TextButton("PlayButton", r, "PLAY AGAIN", {420, 120}, Green, 48, "icon_play");
    at(play->getComponent<engine::Widget>(), 0, -330);
    death->PlayButton = play->gameObject();
    const char* names[3] = {"HomeButton", "ShopButton", "CharactersButton2"};
    const char* icons[3] = {"icon_back", "icon_shop", "icon_characters"};
    const char* captions[3] = {"Home", "Shop", "Characters"};
    const engine::Color colors[3] = {Orange, Pink, Blue};
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = IconButton(names[i], r, icons[i], 90, colors[i], captions[i]);
        at(b->getComponent<engine::Widget>(), -170 + i * 170.0f, -460);
        (i == 0   ? death->HomeButton
         : i == 1 ? death->ShopButton
                  : death->CharactersButton2) = b->gameObject();
    }

    // The scratch card over the tally.
    engine::Widget* card = Panel("scratchCard", r, {540, 400}, {1.0f, 0.93f, 0.70f, 1});
    at(card, 0, 20);
    death->scratchCard = card->gameObject();
    engine::Transform* c = card->transform();
    text("CardTitle", c, "SCRATCH CARD", {500, 50}, 36, 0, 170, Red);
    text("CardHint", c, "Three alike win the prize!", {500, 40}, 24, 0, 128, Navy);
    prizePictures(c, death->rewardArray, -40, -140, 70);
    death->rewardAmount = text("rewardAmount", c, "x100", {160, 60}, 40, 60, -140, Ink);
    const engine::Color symbolColors[5] = {White, Gold, Pink, Teal, Purple};
    const char* symbolFrames[5] = {"white", "star", "circle", "icon_gem", "icon_shield"};
    for (int i = 0; i < 5; ++i) {
        const float x = -200 + i * 100.0f;
        engine::Widget* cell =
            picture("Cell" + std::to_string(i + 1), c, "rounded", {90, 110}, x, 20, {1, 1, 1, 1});
        death->symbols[i].sprite = cell->gameObject();
        for (int k = 0; k < 5; ++k) {
            engine::Widget* s = picture("Symbol" + std::to_string(k), cell->transform(), symbolFrames[k],
                                        {64, 64}, 0, 0, symbolColors[k]);
            death->SymbolObjectArrays[i][k] = s->gameObject();
            s->gameObject()->setActive(false);
        }
        engine::Widget* cover =
            at(engine::createWidget("scratch" + std::to_string(i + 1), c, {90, 110}), x, 20);
        Image(cover, "rounded", {0.72f, 0.72f, 0.78f, 1}, true);
        cover->gameObject()->addComponent<engine::Button>();
        text("Mark", cover->transform(), "?", {80, 80}, 54, 0, 0, White);
        death->scratchButtons[i] = cover->gameObject();
    }
    card->gameObject()->setActive(false);

    // The video notice.
    engine::Widget* notice = Panel("videoWatchedObject", r, {480, 200}, Cream);
    at(notice, 0, 60);
    text("Text", notice->transform(), "REWARD COLLECTED!", {440, 80}, 38, 0, 20, Green);
    engine::Button* ok = TextButton("OkButton", notice->transform(), "OK", {160, 64}, Green, 30);
    at(ok->getComponent<engine::Widget>(), 0, -60);
    engine::Ref<engine::GameObject> noticeRef(notice->gameObject());
    ok->onClick.connect([noticeRef] {
        if (noticeRef) noticeRef->setActive(false);
    });
    death->videoWatchedObject = notice->gameObject();
    notice->gameObject()->setActive(false);

    // The house ad, full screen, with its two closes; the ads layer's scene builder puts its renderer (the
    // picture) in under them.
    engine::Widget* house = DimBackground("fullScreenHouseAd", r, {0.05f, 0.07f, 0.18f, 0.96f});
    engine::Button* closeX = IconButton("closeAdBtn", house->transform(), "icon_close", 80, Red);
    at(closeX->getComponent<engine::Widget>(), 270, 440);
    death->closeAdBtn = closeX->gameObject();
    engine::Button* closeWide =
        TextButton("fullScreenAdCloseButton", house->transform(), "CONTINUE", {320, 90}, Green, 36);
    at(closeWide->getComponent<engine::Widget>(), 0, -480);
    death->fullScreenAdCloseButton = closeWide->gameObject();
    death->fullScreenHouseAd = house->gameObject();
    house->gameObject()->setActive(false);

    // The blockers: the advert's, and the second one of the coin videos.
    engine::Widget* blocker = DimBackground("intBlocker", r, {0.02f, 0.02f, 0.06f, 0.6f});
    text("Wait", blocker->transform(), "...", {200, 80}, 60, 0, 0, White);
    death->intBlocker = blocker->gameObject();
    blocker->gameObject()->setActive(false);
    engine::Widget* fade = DimBackground("fullScreenFade", r, {0, 0, 0, 0.5f});
    death->fullScreenFade = fade->gameObject();
    fade->gameObject()->setActive(false);

    // The whole screen stands above the banner while it shows: its foot row would lie under it.
    for (engine::Transform* child : r->children())
        death->KeepAboveBanner(child->gameObject());
    in_run_layout::bannerPlace(death, r, -540);

    root->gameObject()->setActive(false);
    return death;
}
