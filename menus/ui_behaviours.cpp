/*
 * A set of small, separate components for the menus, each driven by the engine's Awake, OnEnable,
 * Start and Update calls or by its own public methods. The largest, ZXScrollPage, turns a touch
 * into a drag, a glide and a snap to the nearest page, or into a tap on a page. The others handle
 * button pictures and sounds, colour and alpha effects, and the fitting of grids and sprites to
 * their space. pingPong and blend are the arithmetic shared by the colour effects.
 */
#include "menus/ui_behaviours.h"

#include "player/sound/game_audio_controller.h"

#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <numbers>

namespace {
// Rises from 0 to length and falls back, over a period of twice the length. With length 1, t =
// 1.25 gives m = 1.25 and a result of 0.75. The early return keeps fmod from dividing by 0.
float pingPong(float t, float length) {
    if (length <= 0) return 0;
    const float m = std::fmod(t, length * 2.0f);
    return length - std::abs(m - length);
}
// Mixes all four channels, alpha included. t is not clamped: 0 gives a and 1 gives b.
engine::Color blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// ---- ZXScrollPage ----

float ZXScrollPage::layerX() const {
    // The layer that scrolls is this component's own transform. A page is centred when the layer's
    // x is the negative of the page's x.
    return transform()->localPosition().x;
}

void ZXScrollPage::setLayerX(float x) {
    engine::Vec3 p = transform()->localPosition();
    p.x = x;
    transform()->setLocalPosition(p);
}

engine::Vec3 ZXScrollPage::worldPoint(engine::Vec2 screen) const {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the screen position is used unchanged.
    return camera ? camera->screenToWorldPoint(engine::Vec3(screen, 0)) : engine::Vec3(screen, 0);
}

void ZXScrollPage::Layout() {
    // Runs once, from Start or from an earlier MoveToIndex, whichever comes first; running again
    // would put the pages back and reset the touch state.
    if (hasStarted) return;
    hasStarted = true;
    for (size_t i = 0; i < selectableObjects.size(); ++i)
        if (engine::Transform* t = selectableObjects[i].get())
            t->setLocalPosition({objSpacing * static_cast<float>(i), 0, 0});
    touchActive = touchAccepted = touchHasScrolled = false;
    previousClosestObj = 0;
    // No pages: nothing to scroll to; the bounds stay at the layer's start.
    if (selectableObjects.empty() || !selectableObjects.front() || !selectableObjects.back()) return;
    // The layer moves left to show later pages, so the "min" bounds are the larger numbers. Three
    // pages 500 apart give 0 and -1000; with an overscroll of 100 the glide limits become 100 and
    // -1100.
    minManualScrollPoint = -selectableObjects.front()->localPosition().x;
    maxManualScrollPoint = -selectableObjects.back()->localPosition().x;
    minScrollPoint = minManualScrollPoint + maxOverScroll;
    maxScrollPoint = maxManualScrollPoint - maxOverScroll;
}

void ZXScrollPage::Start() {
    Layout();
}

void ZXScrollPage::OnEnable() {
    // Update uses this time to ignore input for the first 0.2 seconds after the page appears.
    onEnableTime = engine::Time::time();
}

bool ZXScrollPage::CheckTouchIsWithinBounds(engine::Vec2 pos) const {
    engine::Camera* camera = engine::Camera::main();
    engine::BoxCollider* region = draggableRegion.get();
    if (!camera || !region) return false;
    // The ray is tested against the drag region alone, so other colliders in front of it do not
    // matter. With no camera or no region, no touch is accepted.
    const engine::CameraRay ray = camera->screenPointToRay(pos);
    engine::RaycastHit hit;
    return region->raycast(ray.origin, ray.direction, 100.0f, hit);
}

void ZXScrollPage::TouchUpdateAtPosition(engine::Vec2 pos) {
    const engine::Vec3 w = worldPoint(pos);
    if (!touchActive) {
        touchActive = true;
        touchAccepted = touchHasScrolled = false;
        // Where the touch began decides for its whole length: one that starts outside stays
        // refused until release, even if it moves inside.
        if (!CheckTouchIsWithinBounds(pos)) return;
        previousLayerXPos = layerX();
        touchOrigin = w;
        previousTouchPosition = w;
        touchTimeBegun = engine::Time::timeAsDouble();
        touchAccepted = true;
    }
    if (!touchAccepted) return;
    // The movement since the last call, capped at 0.65 either way, is kept as the speed of the
    // glide after release.
    lastSwipeSpeed = std::clamp(w.x - previousTouchPosition.x, -0.65f, 0.65f);
    previousTouchPosition = w;
    // Until the finger has moved far enough or been down long enough, the layer stays still and
    // the touch may yet be a tap. A long press therefore counts as a scroll.
    if (!touchHasScrolled) {
        if (std::abs(w.x - touchOrigin.x) >= distanceToScroll ||
            engine::Time::timeAsDouble() - touchTimeBegun >= timeToScroll)
            touchHasScrolled = true;
        else
            return;
    }
    // Worked out from the touch's starting point each time, so the halving below does not build up
    // from frame to frame. Beyond a bound the layer follows at half the distance: with a bound of
    // -1000, a drag to -1100 shows -1050.
    float x = w.x - touchOrigin.x + previousLayerXPos;
    if (x < maxManualScrollPoint) x -= (x - maxManualScrollPoint) * 0.5f;
    if (x > minManualScrollPoint) x -= (x - minManualScrollPoint) * 0.5f;
    setLayerX(x);
}

void ZXScrollPage::TouchUp() {
    touchActive = false;
    if (!touchAccepted) return;
    // A scroll hands over to the glide in Update; a touch that never scrolled goes on to be
    // treated as a tap.
    if (touchHasScrolled) {
        autoScrollActive = true;
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The last touch was stored as a world point, so it is turned back into a screen point before
    // a ray is cast through it.
    const engine::Vec3 screen = camera->view().worldToScreenPoint(previousTouchPosition);
    const engine::CameraRay ray = camera->screenPointToRay(engine::Vec2(screen));
    std::vector<engine::RaycastHit> hits;
    engine::Physics::raycastAll(ray.origin, ray.direction, 100.0f, engine::Physics::ALL_LAYERS, hits);
    // Only a hit on a page's own transform counts, and the search stops at the first match, so one
    // tap selects at most one page.
    for (const engine::RaycastHit& hit : hits)
        for (size_t i = 0; i < selectableObjects.size(); ++i)
            if (selectableObjects[i] && hit.transform && hit.transform.get() == selectableObjects[i].get()) {
                ObjectSelected(selectableObjects[i].get(), static_cast<int>(i));
                return;
            }
}

void ZXScrollPage::EndAutoScroll() {
    // Turns the glide into a snap: the present place becomes the animation's origin, and setting
    // the played time to 0 starts it. With no pages the target is the present place.
    autoScrollActive = false;
    touchAccepted = false;
    animationOriginXPosition = layerX();
    animateTimePlayed = 0;
    const int nearest = FindClosestObjectIndex();
    targetXPosition =
        nearest >= 0 ? -selectableObjects[static_cast<size_t>(nearest)]->localPosition().x : layerX();
}

int ZXScrollPage::FindClosestObjectIndex() const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < selectableObjects.size(); ++i) {
        if (!selectableObjects[i]) continue;
        // The distance of the page from the centre. With the layer at -430, pages at 0 and 500 are
        // 430 and 70 away, so the second wins. On a tie the lower index is kept, and -1 means
        // there is no page.
        const float d = std::abs(layerX() + selectableObjects[i]->localPosition().x);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void ZXScrollPage::MoveToIndex(int index, bool animated) {
    // The target is read from the page's position, so the pages must be laid out even if Start has
    // not run yet.
    Layout();
    if (index < 0 || index >= static_cast<int>(selectableObjects.size()) ||
        !selectableObjects[static_cast<size_t>(index)])
        return;
    autoScrollActive = false;
    touchAccepted = false;
    targetXPosition = -selectableObjects[static_cast<size_t>(index)]->localPosition().x;
    if (animated) {
        animationOriginXPosition = layerX();
        animateTimePlayed = 0;
    } else {
        setLayerX(targetXPosition);
        // A played time past the end keeps Update from animating the layer away from where it was
        // just put.
        animateTimePlayed = animationTime + 1;
    }
}

void ZXScrollPage::Update() {
    // Turning EnableScroll off also holds any glide or snap where it is, since everything below is
    // skipped.
    if (!EnableScroll || engine::Time::time() - onEnableTime < 0.2f) return;
    if (engine::Input::touchCount() > 0)
        TouchUpdateAtPosition(engine::Input::getTouch(0).position);
    else if (touchActive)
        TouchUp();
    if (autoScrollActive) {
        setLayerX(layerX() + lastSwipeSpeed);
        const float decay = swipeResistance * engine::Time::deltaTime();
        // The sign before the decay tells which way the layer is going. The max and min stop the
        // speed at 0, so the decay cannot turn it round: 0.3 less a decay of 0.01 is 0.29, and
        // 0.005 becomes 0.
        const float before = lastSwipeSpeed;
        lastSwipeSpeed = before > 0 ? std::max(0.0f, before - decay) : std::min(0.0f, before + decay);
        // Only the limit in the direction of travel ends the glide, so a layer pulled past one end
        // can still glide back inwards.
        const bool passed =
            (before > 0 && layerX() > minScrollPoint) || (before < 0 && layerX() < maxScrollPoint);
        if (std::abs(lastSwipeSpeed) <= speedBeforeSnap || passed) EndAutoScroll();
    } else if (!touchActive && animateTimePlayed <= animationTime) {
        animateTimePlayed += engine::Time::deltaTime();
        // A quarter sine starts fast and slows down: at half the time about 71% of the way is
        // covered. Past the end the target is used exactly, and the branch then stops running.
        const double p = animateTimePlayed / animationTime;
        const float x =
            p <= 1 ? animationOriginXPosition + static_cast<float>(std::sin(p * 0.5 * std::numbers::pi)) *
                                                    (targetXPosition - animationOriginXPosition)
                   : targetXPosition;
        setLayerX(x);
    }
    const int nearest = FindClosestObjectIndex();
    // Checked after the layer has moved, so listeners hear of a new nearest page during a drag, a
    // glide or a snap alike.
    if (nearest >= 0 && nearest != previousClosestObj) {
        previousClosestObj = nearest;
        NearestObjectChanged(selectableObjects[static_cast<size_t>(nearest)].get(), nearest);
    }
}

// ---- buttons ----

void ZXSpriteButton::Awake() {
    m_sprite = gameObject()->getComponent<engine::SpriteImage>();
    m_button = gameObject()->getComponent<engine::Button>();
}

void ZXSpriteButton::Start() {
    // With no pressed picture nothing is connected, and that includes the click sound.
    if (pressName.empty() || !m_button) return;
    m_press = m_button->onPress.connect([this] {
        if (!m_sprite) return;
        // The normal picture is read at each press, so one changed in the meantime is the one put
        // back on release. canPress governs only the picture.
        normName = m_sprite->spriteName();
        if (canPress) m_sprite->setSpriteName(pressName);
    });
    m_release = m_button->onRelease.connect([this] {
        if (m_sprite && !normName.empty()) m_sprite->setSpriteName(normName);
    });
    m_click = m_button->onClick.connect([] { GameAudioController::PlayStandardUIClick(); });
}

void ZXSpriteButton::AddExtraOnClickEvent() {
    if (m_button) m_extra = m_button->onClick.connect([this] { OnClick.emit(this); });
}

void ButtonFlash::OnEnable() {
    if (!myImage) myImage = gameObject()->getComponent<engine::Widget>();
    // The base colour is taken only once. Taken again on a later activation, it could be a colour
    // caught halfway through a flash.
    if (myImage && !m_took) {
        m_start = myImage->color();
        m_took = true;
    }
}

void ButtonFlash::Update() {
    if (myImage)
        myImage->setColor(
            blend(m_start, flashColour, pingPong(engine::Time::unscaledTime() * flashSpeed, 1)));
}

void ButtonSoundController::OnEnable() {
    if (ButtonType == BUTTON_TYPE::NONE || !uiItem) return;
    m_click = uiItem->onClick.connect([this] {
        // The type is read again at the click, so changing it after activation changes the sound.
        if (ButtonType == BUTTON_TYPE::STANDARD_BUTTON) GameAudioController::PlayStandardUIClick();
    });
}

void CloseBtn::Start() {
    if (close) m_click = close->onClick.connect([this] { gameObject()->setActive(false); });
}

// ---- effects ----

void BackGroundScaleScript::Start() {
    const float w = static_cast<float>(engine::App::screenWidth());
    if (w <= 0 || !bg) return;
    // Height over width: a 640 by 1136 screen gives 1.775. It multiplies the scale the background
    // already has, so it must be applied only once.
    res = static_cast<float>(engine::App::screenHeight()) / w;
    bg->setLocalScale(bg->localScale() * res);
}

void BackGroundScaleScript::OnEnable() {
    screenHeight = static_cast<float>(engine::App::screenHeight());
    screenWidth = static_cast<float>(engine::App::screenWidth());
}

void FadeColour::OnEnable() {
    // Start runs the first fade; each later activation starts it again.
    if (m_started) startRoutine(Fade());
    m_started = true;
}

engine::Routine FadeColour::Fade() {
    // The routine ends by itself when the sprite is gone or hidden, which is why OnEnable has to
    // start it anew.
    while (spriteToFade && spriteToFade->gameObject()->activeInHierarchy()) {
        engine::Color c = spriteToFade->color();
        // Alpha swings between 0.5 and 1, once every 1 / fadeSpeed seconds.
        c.a = 0.5f + pingPong(engine::Time::time() * fadeSpeed, 0.5f);
        spriteToFade->setColor(c);
        co_await engine::nextFrame();
    }
}

void ColorChange::Start() {
    // With no colours there is nothing to cycle through.
    if (!allowedColours.empty()) startRoutine(Cycle());
}

engine::Routine ColorChange::Cycle() {
    for (;;) {
        // The index moves on before it is used and wraps after the last colour; the list must not
        // be empty here, which Start makes sure of.
        colourIndex = (colourIndex + 1) % static_cast<int>(allowedColours.size());
        targetColour = allowedColours[static_cast<size_t>(colourIndex)];
        for (float elapsed = 0; elapsed < changeDuration; elapsed += engine::Time::deltaTime()) {
            currectColour =
                blend(startColour, targetColour, changeDuration > 0 ? elapsed / changeDuration : 1.0f);
            for (const auto& s : sprites)
                if (s) s->setColor(currectColour);
            co_await engine::nextFrame();
        }
        // The next leg starts from the colour just aimed at. Its first frame has elapsed at 0 and
        // so shows that colour exactly, which the loop above stops short of.
        startColour = targetColour;
    }
}

void TextPulse::Start() {
    if (textMesh) m_colour = textMesh->color();
}

void TextPulse::Update() {
    if (TempData::ScoreMultiplierTimeRemaining > 0) {
        pulse += engine::Time::deltaTime();
        if (textMesh) textMesh->setColor(pulseColor);
        // The size swings between 0.8 and 1.2, taking about 6.3 seconds for a full swing.
        const float s = 1.0f + 0.2f * std::sin(pulse);
        transform()->setLocalScale({s, s, 1});
        if (particles) particles->setActive(true);
        return;
    }
    if (particles) particles->setActive(false);
    if (textMesh) textMesh->setColor(m_colour);
    // Reset so that the next multiplier starts its pulse from normal size.
    pulse = 0;
    transform()->setLocalScale(engine::Vec3(1));
}

void TweenSpriteAlpha::Awake() {
    if (auto* w = gameObject()->getComponent<engine::Widget>()) m_colour = w->color();
}

void TweenSpriteAlpha::setAlpha(float a) {
    // The whole stored colour is written back, so red, green and blue return to the values read in
    // Awake.
    m_colour.a = a;
    if (auto* w = gameObject()->getComponent<engine::Widget>()) w->setColor(m_colour);
}

TweenSpriteAlpha* TweenSpriteAlpha::Begin(engine::GameObject* go, float duration, float alpha) {
    TweenSpriteAlpha* t = beginOn<TweenSpriteAlpha>(go, duration);
    // Fades from the alpha the tween holds now; the component has to be fetched first in order to
    // read it.
    return Begin(go, duration, t->alpha(), alpha);
}

TweenSpriteAlpha* TweenSpriteAlpha::Begin(engine::GameObject* go, float duration, float alphaFrom,
                                          float alphaTo) {
    TweenSpriteAlpha* t = beginOn<TweenSpriteAlpha>(go, duration);
    t->from = alphaFrom;
    t->to = alphaTo;
    t->start();
    return t;
}

// ---- layout ----

void GridFit::Update() {
    engine::GridLayout* g = grid.get();
    engine::Widget* rect = rectTransform.get();
    if (!g || !rect) return;
    const int count = g->activeCellCount();
    // Work is done only when the size or the number of active cells changes. A change to the
    // spacing or the constraint alone is not noticed.
    if (rect->size() == m_size && count == m_count) return;
    m_size = rect->size();
    m_count = count;
    // No children: no rows or columns to divide by.
    if (count <= 0) return;
    const int c = std::max(1, g->constraintCount);
    const engine::Vec2 size = rect->size();
    if (g->constraint == engine::GridConstraint::FixedColumnCount) {
        const int rows = (count + 1 + c - 1) / c; // the grid's own rectangle counts as one
        float h = (size.y - static_cast<float>(rows - 1) * g->spacing.y) / static_cast<float>(rows);
        const float w = (size.x - g->spacing.x) / static_cast<float>(c);
        // Cells are never taller than they are wide.
        if (h > w) h = w;
        g->cellSize = {w, h};
    } else if (g->constraint == engine::GridConstraint::FixedRowCount) {
        // Rounds up: 5 cells in 2 rows need (5 + 1) / 2 = 3 columns. The cells are then squares
        // with the smaller of the two sides.
        const int columns = (count + c - 1) / c;
        engine::Log::infof("row size: {}", columns);
        const float w =
            (size.x - static_cast<float>(columns - 1) * g->spacing.x) / static_cast<float>(columns);
        const float h = (size.y - g->spacing.y) / static_cast<float>(c);
        const float s = std::min(w, h);
        g->cellSize = {s, s};
    }
}

void LayoutElementCorrection::Correct() {
    const engine::SpriteImage* image = getComponent<engine::SpriteImage>();
    const engine::Widget* rect = getComponent<engine::Widget>();
    const engine::SpriteFrame* sprite = image ? image->frame() : nullptr;
    if (!sprite || !rect || sprite->width <= 0 || sprite->height <= 0) return;
    const engine::Vec2 s(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
    const engine::Vec2 r = rect->size();
    // The fitting side is the other side times the sprite's ratio (dividing by it would give a wide sprite
    // a tall box).
    if (matchWidth) {
        aspectRatio = s.x / s.y;
        // Only a box too wide for its height is corrected. A 200 by 100 sprite in a 300 by 100 box
        // has ratio 2; 300 / 2 = 150 exceeds 100, so the preferred width becomes 200. The other
        // branch does the same with the sides exchanged.
        if (r.x / aspectRatio > r.y + TOLERANCE) setPreferredWidth(r.y * aspectRatio);
    } else {
        aspectRatio = s.y / s.x;
        if (r.y / aspectRatio > r.x + TOLERANCE) setPreferredHeight(r.x * aspectRatio);
    }
}

bool ScaleIfBelowScreenRatio::Apply() {
    const float w = static_cast<float>(engine::App::screenWidth());
    if (w <= 0) return false;
    // The ratio is height over width, so wide screens fall below it: 768 by 1024 gives about 1.33.
    // The result tells the caller whether the scale was set, and as the scale is absolute,
    // repeated calls do not add up.
    if (static_cast<float>(engine::App::screenHeight()) / w >= minRatio) return false;
    transform()->setLocalScale({XScale, yScale, zScale});
    return true;
}
