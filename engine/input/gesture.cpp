/*
 * Lays out a gesture's whole finger path in advance, in screen pixels, for InputState to play one
 * step a frame.
 */
#include "engine/input/gesture.h"

#include <algorithm>
#include <cmath>

namespace engine {

GestureKind swipeGesture(SwipeGesture direction) {
    switch (direction) {
    case SwipeGesture::Up:
        return GestureKind::SwipeUp;
    case SwipeGesture::Down:
        return GestureKind::SwipeDown;
    case SwipeGesture::Left:
        return GestureKind::SwipeLeft;
    case SwipeGesture::Right:
        return GestureKind::SwipeRight;
    }
    return GestureKind::SwipeUp;
}

GesturePath makeGesture(GestureKind kind, Vec2 screenSize) {
    using Type = GestureStep::Type;
    GesturePath path;
    const Vec2 centre{std::floor(screenSize.x * 0.5f), std::floor(screenSize.y * 0.5f)};
    // Nothing checks for room: a swipe fills 1 + 4 + 1 = 6 of the 8 steps and a double tap 4, so a
    // larger SWIPE_MOVE_FRAMES may need a larger MAX_STEPS.
    auto add = [&](Type type, Vec2 position, int tapCount = 1) {
        path.steps[static_cast<size_t>(path.count++)] = GestureStep{type, position, tapCount};
    };
    if (kind == GestureKind::DoubleTap) {
        add(Type::Down, centre, 1);
        add(Type::Up, centre);
        add(Type::Down, centre, 2);
        add(Type::Up, centre);
        return path;
    }
    Vec2 direction{0.0f, 0.0f};
    switch (kind) {
    case GestureKind::SwipeUp:
        direction = {0.0f, 1.0f}; // y grows upwards
        break;
    case GestureKind::SwipeDown:
        direction = {0.0f, -1.0f};
        break;
    case GestureKind::SwipeLeft:
        direction = {-1.0f, 0.0f};
        break;
    default:
        direction = {1.0f, 0.0f};
        break;
    }
    // On a screen 1080 high this is 64.8, rounded to 65 pixels a frame and 260 in all. The floor
    // of 8 matters only on very small screens.
    const float step = std::max(8.0f, std::round(screenSize.y * SWIPE_STEP_FRACTION));
    add(Type::Down, centre, 1);
    for (int i = 1; i <= SWIPE_MOVE_FRAMES; ++i)
        add(Type::Move, centre + direction * (step * static_cast<float>(i)));
    // Lifts where the last move ended, so the release adds no movement.
    add(Type::Up, path.steps[static_cast<size_t>(path.count - 1)].position);
    return path;
}

} // namespace engine
