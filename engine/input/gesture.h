// Emulated touch gestures: the short finger paths that the keyboard (and scripts) play so that the
// game's own swipe and double-tap detection sees them as a finger's.
#pragma once

#include "engine/core/math.h"
#include "engine/input/touch.h"

#include <array>

namespace engine {

enum class GestureKind : uint8_t { SwipeUp, SwipeDown, SwipeLeft, SwipeRight, DoubleTap };

GestureKind swipeGesture(SwipeGesture direction);

// One step a frame: the first frame is the press, the last the release.
struct GestureStep {
    enum class Type : uint8_t { Down, Move, Up } type = Type::Down;
    Vec2 position{0.0f, 0.0f};
    // For Down. Fixed, not counted: a swipe played just after a double tap at the same spot must not read
    // as a third tap.
    int tapCount = 1;
};

struct GesturePath {
    static constexpr int MAX_STEPS = 8;
    std::array<GestureStep, MAX_STEPS> steps{};
    int count = 0;
};

// A swipe starts at the screen's centre and moves SWIPE_STEP_FRACTION of the screen height a frame for
// SWIPE_MOVE_FRAMES frames: far past the pixel thresholds of a swipe detector already in its first moved
// frame, and far enough in world units for one that measures in front of the camera. A double tap is two
// taps at the centre two frames apart, the second with a tap count of 2. Queued gestures leave one frame
// without their finger between them.
constexpr float SWIPE_STEP_FRACTION = 0.06f;
constexpr int SWIPE_MOVE_FRAMES = 4;

GesturePath makeGesture(GestureKind kind, Vec2 screenSize);

} // namespace engine
