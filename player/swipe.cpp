/*
 * Turns the first touch of each frame into a swipe direction, a tap or a double tap. A touch's
 * start is kept in currentSwipe until the finger has moved far enough; the direction is then
 * returned once and the swipe dropped. A touch that ends short of that distance is reported to the
 * InputManager as a tap instead.
 */
#include "player/swipe.h"

#include "player/input_manager.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

#include <cmath>

using engine::TouchPhase;

Swipe::SwipeDirection SwipeController::DirectionOf(const engine::Vec2& e) {
    Swipe::SwipeDirection d = Swipe::SwipeDirection::None;
    if (e.y > 0)
        d = Swipe::SwipeDirection::Up;
    else if (e.y < 0)
        d = Swipe::SwipeDirection::Down;
    // Equal sides stay vertical: (30, 30) is Up, while (31, 30) is Right.
    if (std::fabs(e.x) > std::fabs(e.y))
        d = e.x > 0 ? Swipe::SwipeDirection::Right : Swipe::SwipeDirection::Left;
    return d;
}

Swipe::SwipeDirection SwipeController::HandleControls(InputManager& inputManager) {
    if (engine::Input::touchCount() == 0) return Swipe::SwipeDirection::None;
    return HandleTouch(inputManager, engine::Input::getTouch(0), engine::Time::time());
}

Swipe::SwipeDirection SwipeController::HandleTouch(InputManager& inputManager, const engine::Touch& touch,
                                                   float gameTime) {
    if (touch.phase == TouchPhase::Began) {
        currentSwipe = Swipe{};
        currentSwipe->swipeStart = engine::Vec3(touch.position, 0);
        currentSwipe->swipeStartTime = gameTime;
    }
    // A touch that has just begun or rests in place has nothing to judge yet, so it leaves here
    // with its start kept.
    if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Ended &&
        touch.phase != TouchPhase::Canceled)
        return Swipe::SwipeDirection::None;
    // Empty after a swipe was returned: the rest of that finger's movement gives no second swipe,
    // and lifting it gives no tap.
    if (!currentSwipe) return Swipe::SwipeDirection::None;

    currentSwipe->swipeEndTime = gameTime;
    currentSwipe->swipeEnd = engine::Vec3(touch.position, 0);

    // Distances are measured just in front of the camera so that a swipe is the same hand movement on
    // every screen size. Without a camera there is nothing to measure against.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return Swipe::SwipeDirection::None;
    // Both ends are projected through the camera as it is now, so camera movement since the touch
    // began does not count as finger movement.
    const engine::Vec3 a =
        camera->screenToWorldPoint(engine::Vec3(engine::Vec2(currentSwipe->swipeStart), 2.0f));
    const engine::Vec3 b =
        camera->screenToWorldPoint(engine::Vec3(engine::Vec2(currentSwipe->swipeEnd), 2.0f));

    if (glm::distance(a, b) >= Swipe::minSwipeDistance) {
        // The world distance decides whether it is a swipe, but the direction comes from the
        // screen positions.
        const Swipe::SwipeDirection d =
            DirectionOf(engine::Vec2(currentSwipe->swipeEnd) - engine::Vec2(currentSwipe->swipeStart));
        if (d != Swipe::SwipeDirection::None) currentSwipe.reset();
        return d;
    }
    // A canceled touch can still finish a swipe above, but it never counts as a tap.
    if (touch.phase == TouchPhase::Ended) {
        inputManager.OnTouchTap(touch);
        // The second tap raises both calls, the plain tap first. With the last tap at 1.0, one at
        // 1.25 is a double tap; another at 1.5 is one again, because tapTime moves with each tap.
        if (gameTime < tapTime + doubleTapTime) inputManager.OnTouchDoubleTap(touch);
        tapTime = gameTime;
    }
    return Swipe::SwipeDirection::None;
}
