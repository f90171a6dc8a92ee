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

    engine::Widget* scale = at(engine::createWidget("ScaleParent", r, {560, 700}), 0, 40);
    scale->setRaycastTarget(false);
    offer->ScaleParent = scale->gameObject();
    engine::Transform* s = scale->transform();
    engine::Widget* window = Panel("Window", s, {540, 660}, Cream);
    window->setRaycastTarget(false);
    text("Title", s, "SAVE ME!", {500, 90}, 66, 0, 250, Red);

    // The clock: nine rings, each a little emptier than the last; exactly one shows.
    for (int k = 0; k < 9; ++k) {
        engine::Widget* seg = picture("timer" + std::to_string(k), s, "ring", {220, 220}, 0, 80,
                                      k < 6 ? Green : (k < 8 ? Orange : Red));
        engine::SpriteImage* ring = seg->gameObject()->getComponent<engine::SpriteImage>();
        ring->type = engine::SpriteImageType::Filled;
        ring->fillMethod = engine::FillMethod::Radial360;
        ring->setFillAmount(1.0f - k / 9.0f);
        offer->timer[k] = seg->gameObject();
        seg->gameObject()->setActive(k == 0);
    }
    picture("Heart", s, "star", {110, 110}, 0, 80, Pink);

    engine::Button* gems = TextButton("buttonSaveMe", s, "", {230, 110}, Blue, 44, "icon_gem");
    at(gems->getComponent<engine::Widget>(), -125, -120);
    offer->buttonSaveMe = gems->gameObject();
    offer->gemsCostTextFront = text("gemsCostTextFront", gems->transform(), "1", {110, 70}, 50, 30, 4, White);
    engine::Button* video = TextButton("buttonWatchVid", s, "FREE", {230, 110}, Green, 44, "icon_play");
    at(video->getComponent<engine::Widget>(), 125, -120);
    offer->buttonWatchVid = video->gameObject();
    // The balance sits below the lowest button of either offer (the big free one reaches down to -210).
    engine::Widget* balance = picture("GemBalance", s, "rounded", {200, 50}, 0, -262, {0.85f, 0.93f, 1, 1});
    picture("Gem", balance->transform(), "icon_gem", {36, 36}, -70, 0, Gem);
    offer->CurrentGems = text("CurrentGems", balance->transform(), "0", {140, 44}, 30, 16, 0, Navy);

    engine::Button* big =
        TextButton("buttonSaveMeBig", s, "SAVE ME FREE", {440, 140}, Green, 48, "icon_play");
    at(big->getComponent<engine::Widget>(), 0, -140);
    offer->buttonSaveMeBig = big->gameObject();
    for (int i = 0; i < 2; ++i) {
        engine::Widget* hand = picture(i == 0 ? "touch1" : "touch2", s, "circle", {80, 80}, 150,
                                       i == 0 ? -200 : -170, {1, 0.85f, 0.7f, 1});
        picture("Finger", hand->transform(), "rounded", {26, 70}, -6, 40, {1, 0.85f, 0.7f, 1});
        (i == 0 ? offer->touch1 : offer->touch2) = hand->gameObject();
        hand->gameObject()->setActive(false);
    }
    big->gameObject()->setActive(false);

    engine::Button* skip = TextButton("SkipButton", r, "SKIP", {220, 80}, Orange, 36);
    at(skip->getComponent<engine::Widget>(), 0, -400);
    offer->skipButtons.emplace_back(skip->gameObject());

    engine::Widget* blocker = DimBackground("screenBlocker", r, {0.02f, 0.02f, 0.06f, 0.75f});
    text("Loading", blocker->transform(), "Loading...", {400, 60}, 40, 0, 0, White);
    offer->screenBlocker = blocker->gameObject();
    blocker->gameObject()->setActive(false);

    in_run_layout::bannerPlace(offer, r, -470);

    root->gameObject()->setActive(false);
    return offer;
}
