/*
 * Turns touches into begin, move, end, double tap and swipe signals. Each Update takes one of two
 * routes: StepMethod1 adds up one finger's movement, or SwipeController returns a direction that
 * is raised directly. On the first route a recognised swipe enters a queue that is drained at the
 * end of the same step, after the touches have been handled. Tracking stops once a swipe is found
 * and starts again when the finger lifts, so one stroke gives at most one swipe.
 */
#include "player/input_manager.h"

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

using engine::TouchPhase;
using Dir = Swipe::SwipeDirection;

namespace {
constexpr float DESIGN_HEIGHT = 960.0f;
constexpr size_t QUEUE_RESERVE = 32;
} // namespace

void InputManager::Awake() {
    m_instanceSlot.take(this);
    swipeController = SwipeController{};
    m_SwipeQueue.reserve(QUEUE_RESERVE);
}

void InputManager::OnDestroy() {
    m_instanceSlot.release();
}

void InputManager::Start() {
    ApplyScreenHeight(engine::App::screenHeight());
}

void InputManager::ApplyScreenHeight(int screenHeight) {
    // Zero, negative and full-size heights leave the thresholds as they are. A height of 480 gives
    // a factor of 0.5, hence 15 across and 10 up or down.
    if (screenHeight <= 0 || screenHeight >= DESIGN_HEIGHT) return;
    const float heightMultiplier = static_cast<float>(screenHeight) / DESIGN_HEIGHT;
    MinXSwipeDelta = DefaultXSwipeDelta * heightMultiplier;
    MinYSwipeDelta = DefaultYSwipeDelta * heightMultiplier;
}

void InputManager::Update() {
    if (useSwipeMethod1) {
        // The platform's touches are copied out so that subscribers may read input freely meanwhile.
        const int count = std::min(engine::Input::touchCount(), engine::InputState::MAX_TOUCHES);
        engine::Touch touches[engine::InputState::MAX_TOUCHES];
        for (int i = 0; i < count; ++i)
            touches[i] = engine::Input::getTouch(i);
        StepMethod1(touches, count, engine::Time::deltaTime());
        return;
    }
    const Dir d = swipeController.HandleControls(*this);
    if (d != Dir::None) OnTouchSwipe(d);
}

void InputManager::StepMethod1(const engine::Touch* touches, int count, float deltaTime) {
    // The countdown keeps a touch that still reports two taps in later frames from raising the
    // double tap again for half a second.
    if (m_DoubleTapCountdown > 0) m_DoubleTapCountdown -= deltaTime;
    // Only the finger listed first is followed; touches with another id are ignored.
    if (count > 0) m_FirstTouchIndex = touches[0].fingerId;
    for (int i = 0; i < count; ++i) {
        const engine::Touch& touch = touches[i];
        if (touch.fingerId != m_FirstTouchIndex) continue;
        if (m_DoubleTapCountdown <= 0 && touch.tapCount >= 2) {
            m_HasDoubleTapped = true;
            OnTouchDoubleTap(touch);
            m_DoubleTapCountdown = 0.5f;
        }
        switch (touch.phase) {
        case TouchPhase::Began:
            OnTouchBegin(touch);
            break;
        case TouchPhase::Moved:
            OnTouchMoved(touch);
            if (m_Tracking) {
                m_PositionTrack += touch.deltaPosition;
                const Dir d = DetectSwipe(m_PositionTrack);
                if (d != Dir::None) {
                    m_SwipeQueue.push_back(d);
                    // Further movement of this stroke is no longer measured until ResetTracking
                    // runs at its end.
                    m_Tracking = false;
                }
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            OnTouchEnded(touch);
            // A stroke too short to be a swipe queues None, which the loop below removes without
            // raising anything.
            if (m_Tracking) m_SwipeQueue.push_back(DetectSwipe(m_PositionTrack));
            ResetTracking();
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    while (!m_SwipeQueue.empty()) {
        const Dir d = GetSwipeData();
        if (d == Dir::None) break;
        OnTouchSwipe(d);
    }
}

// The longer axis alone decides, and a tie goes to the vertical. With thresholds of 15 and 10, a
// movement of (14, 12) gives None: x is longer but falls short, and y is not tried.
Dir InputManager::DetectSwipe(const engine::Vec2& d) const {
    // Whole pixels only: a finger that has gone 20.9 pixels has not passed a threshold of 20.
    const float ax = std::trunc(std::fabs(d.x));
    const float ay = std::trunc(std::fabs(d.y));
    if (ax > ay) {
        if (ax > MinXSwipeDelta) return d.x > 0 ? Dir::Right : Dir::Left;
        return Dir::None;
    }
    if (ay > MinYSwipeDelta) return d.y > 0 ? Dir::Up : Dir::Down;
    return Dir::None;
}

Dir InputManager::GetSwipeData() {
    if (m_SwipeQueue.empty()) return Dir::None;
    const Dir d = m_SwipeQueue.front();
    m_SwipeQueue.erase(m_SwipeQueue.begin());
    return d;
}

// Reading clears the flag, so one double tap is reported to one caller only.
bool InputManager::HasDoubleTapped() {
    const bool was = m_HasDoubleTapped;
    m_HasDoubleTapped = false;
    return was;
}

void InputManager::ResetTracking() {
    m_Tracking = true;
    m_PositionTrack = engine::Vec2(0, 0);
}
