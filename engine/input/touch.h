// One finger on the screen as the game sees it in a frame.
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position{0.0f, 0.0f};      // pixels, origin at the bottom left, y up
    Vec2 deltaPosition{0.0f, 0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; // taps in quick succession at about the same place, this one included
};

enum class SwipeGesture { Up, Down, Left, Right };

} // namespace engine
