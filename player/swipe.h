// Swipe: one touch being judged by the world-distance swipe method, and the four swipe directions.
// SwipeController: that method's per-frame step, which also tells taps and double taps by time.
#pragma once

#include "engine/core/math.h"
#include "engine/input/touch.h"

#include <optional>

class InputManager;

class Swipe {
public:
    enum class SwipeDirection : int { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

    // World units at depth 2 in front of the camera that a finger must travel.
    static constexpr float minSwipeDistance = 0.08f;

    engine::Vec3 swipeStart{0, 0, 0};
    engine::Vec3 swipeEnd{0, 0, 0};
    float swipeStartTime = 0;
    float swipeEndTime = 0;
};

class SwipeController {
public:
    static constexpr float doubleTapTime = 0.3f;

    std::optional<Swipe> currentSwipe;
    float tapTime = 0;

    // Judges the first touch of this frame; raises taps and double taps through the manager.
    Swipe::SwipeDirection HandleControls(InputManager& inputManager);
    // The judgement on explicit values, so the decision can be checked without a platform.
    Swipe::SwipeDirection HandleTouch(InputManager& inputManager, const engine::Touch& touch, float gameTime);

    // Direction of a pixel movement that is far enough: vertical first, sideways only when strictly wider.
    static Swipe::SwipeDirection DirectionOf(const engine::Vec2& pixelDelta);
};
