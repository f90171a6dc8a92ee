// The resurrection offer's layout: a window that scales in over the dimmed run, the nine-segment clock
// ring, the gem and video revives and the skip button; the big free button with its tapping hand for the
// first offer; the blocker that covers it while an advert is on its way.
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/in_run_layout.h"
#include "menus/in_run/menu_resurrection.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Anchor;
using engine::Vec2;
using namespace MenuStyle;
using in_run_layout::picture;
using in_run_layout::text;

// Where the offer's parts stand: positions from the screen's centre (y up), sizes, in the 640-wide frame;
// everything but the skip button, the blocker and the banner is placed in the window's scaled holder.
constexpr struct {
    Vec2 holder{0, 40}, holderSize{560, 700}, windowSize{540, 660};
    Vec2 title{0, 250}, titleSize{500, 90};
    float titleFont = 66;
    Vec2 clock{0, 80}, ringSize{220, 220}, heartSize{110, 110};
    Vec2 reviveSize{230, 110};
    float reviveFont = 44, gemsX = -125, videoX = 125, revivesY = -120;
    Vec2 gemsCost{30, 4}, gemsCostSize{110, 70};
    float gemsCostFont = 50;
    Vec2 balance{0, -262}, balanceSize{200, 50}, balanceGem{-70, 0}, balanceGemSize{36, 36};
    Vec2 balanceText{16, 0}, balanceTextSize{140, 44};
    float balanceFont = 30;
    Vec2 big{0, -140}, bigSize{440, 140};
    float bigFont = 48;
    float handX = 150, handY1 = -200, handY2 = -170;
    Vec2 handSize{80, 80}, finger{-6, 40}, fingerSize{26, 70};
    Vec2 skip{0, -400}, skipSize{220, 80};
    float skipFont = 36;
    Vec2 loadingSize{400, 60};
    float loadingFont = 40, adY = -470;
} kOffer{};

} // namespace

MenuResurrection* BuildMenuResurrection(const MenuScene& scene) {
    engine::Widget* root = nullptr;
    MenuResurrection* offer =
        in_run_layout::screen<MenuResurrection>("MenuResurrection", scene.screens, root);
    offer->topBar = scene.topBar;
    offer->showTopBar = false;
    offer->RequiresAudioFilter = true;
    engine::Transform* r = root->transform();

    // Holding anywhere on the dimmed run speeds the clock up.
    engine::Widget* dim = DimBackground("speedButton", r, {0.04f, 0.05f, 0.12f, 0.55f});
    dim->gameObject()->addComponent<engine::Button>();
    offer->speedButton = dim->gameObject();

    engine::Widget* scale =
        at(engine::createWidget("ScaleParent", r, kOffer.holderSize), kOffer.holder.x, kOffer.holder.y);
    scale->setRaycastTarget(false);
    offer->ScaleParent = scale->gameObject();
    engine::Transform* s = scale->transform();
    engine::Widget* window = Panel("Window", s, kOffer.windowSize, Cream);
    window->setRaycastTarget(false);
    text("Title", s, "SAVE ME!", kOffer.titleSize, kOffer.titleFont, kOffer.title.x, kOffer.title.y, Red);

    // The clock: nine rings, each a little emptier than the last; exactly one shows.
    for (int k = 0; k < 9; ++k) {
        engine::Widget* seg = picture("timer" + std::to_string(k), s, "ring", kOffer.ringSize, kOffer.clock.x,
                                      kOffer.clock.y, k < 6 ? Green : (k < 8 ? Orange : Red));
        engine::SpriteImage* ring = seg->gameObject()->getComponent<engine::SpriteImage>();
        ring->type = engine::SpriteImageType::Filled;
        ring->fillMethod = engine::FillMethod::Radial360;
        ring->setFillAmount(1.0f - k / 9.0f);
        offer->timer[k] = seg->gameObject();
        seg->gameObject()->setActive(k == 0);
    }
    picture("Heart", s, "star", kOffer.heartSize, kOffer.clock.x, kOffer.clock.y, Pink);

    engine::Button* gems =
        TextButton("buttonSaveMe", s, "", kOffer.reviveSize, Blue, kOffer.reviveFont, "icon_gem");
    at(gems->getComponent<engine::Widget>(), kOffer.gemsX, kOffer.revivesY);
    offer->buttonSaveMe = gems->gameObject();
    offer->gemsCostTextFront = text("gemsCostTextFront", gems->transform(), "1", kOffer.gemsCostSize,
                                    kOffer.gemsCostFont, kOffer.gemsCost.x, kOffer.gemsCost.y, White);
    engine::Button* video =
        TextButton("buttonWatchVid", s, "FREE", kOffer.reviveSize, Green, kOffer.reviveFont, "icon_play");
    at(video->getComponent<engine::Widget>(), kOffer.videoX, kOffer.revivesY);
    offer->buttonWatchVid = video->gameObject();
    // The balance sits below the lowest button of either offer (the big free one reaches down to -210).
    engine::Widget* balance = picture("GemBalance", s, "rounded", kOffer.balanceSize, kOffer.balance.x,
                                      kOffer.balance.y, {0.85f, 0.93f, 1, 1});
    picture("Gem", balance->transform(), "icon_gem", kOffer.balanceGemSize, kOffer.balanceGem.x,
            kOffer.balanceGem.y, Gem);
    offer->CurrentGems = text("CurrentGems", balance->transform(), "0", kOffer.balanceTextSize,
                              kOffer.balanceFont, kOffer.balanceText.x, kOffer.balanceText.y, Navy);

    engine::Button* big =
        TextButton("buttonSaveMeBig", s, "SAVE ME FREE", kOffer.bigSize, Green, kOffer.bigFont, "icon_play");
    at(big->getComponent<engine::Widget>(), kOffer.big.x, kOffer.big.y);
    offer->buttonSaveMeBig = big->gameObject();
    for (int i = 0; i < 2; ++i) {
        engine::Widget* hand =
            picture(i == 0 ? "touch1" : "touch2", s, "circle", kOffer.handSize, kOffer.handX,
                    i == 0 ? kOffer.handY1 : kOffer.handY2, {1, 0.85f, 0.7f, 1});
        picture("Finger", hand->transform(), "rounded", kOffer.fingerSize, kOffer.finger.x, kOffer.finger.y,
                {1, 0.85f, 0.7f, 1});
        (i == 0 ? offer->touch1 : offer->touch2) = hand->gameObject();
        hand->gameObject()->setActive(false);
    }
    big->gameObject()->setActive(false);

    engine::Button* skip = TextButton("SkipButton", r, "SKIP", kOffer.skipSize, Orange, kOffer.skipFont);
    at(skip->getComponent<engine::Widget>(), kOffer.skip.x, kOffer.skip.y);
    offer->skipButtons.emplace_back(skip->gameObject());

    engine::Widget* blocker = DimBackground("screenBlocker", r, {0.02f, 0.02f, 0.06f, 0.75f});
    text("Loading", blocker->transform(), "Loading...", kOffer.loadingSize, kOffer.loadingFont, 0, 0, White);
    offer->screenBlocker = blocker->gameObject();
    blocker->gameObject()->setActive(false);

    in_run_layout::bannerPlace(offer, r, kOffer.adY);

    root->gameObject()->setActive(false);
    return offer;
}
