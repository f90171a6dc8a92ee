// One raw input event as the platform layer or a script reports it, before it reaches the input state.
#pragma once

#include "engine/core/math.h"
#include "engine/input/key.h"

#include <cstdint>

namespace engine {

enum class MouseButton : uint8_t { Left, Right, Middle, X1, X2 };

struct InputEvent {
    enum class Type : uint8_t {
        Key,             // key, down
        MouseMove,       // position in value.xy
        MouseButton,     // button, down, position in value.xy
        MouseWheel,      // delta in value.xy
        TouchDown,       // finger, position, tapCount (0: counted)
        TouchMove,       // finger, position
        TouchUp,         // finger, position
        TouchCancel,     // finger, position
        DeviceTouchDown, // deviceKey, position
        DeviceTouchMove, // deviceKey, position
        DeviceTouchUp,   // deviceKey, position
        Acceleration,    // value in g
        Focus,           // down = focused
        Pause,           // down = paused (minimised, in the background)
    };

    Type type = Type::Key;
    bool down = false;
    Key key = Key::None;
    MouseButton button = MouseButton::Left;
    int finger = 0;
    int tapCount = 0;
    uint64_t deviceKey = 0;
    Vec3 value{0.0f, 0.0f, 0.0f};

    Vec2 position() const { return {value.x, value.y}; }

    static InputEvent keyEvent(Key k, bool isDown) {
        InputEvent e;
        e.type = Type::Key;
        e.key = k;
        e.down = isDown;
        return e;
    }
    static InputEvent touch(Type t, int fingerId, Vec2 where, int taps = 0) {
        InputEvent e;
        e.type = t;
        e.finger = fingerId;
        e.tapCount = taps;
        e.value = Vec3(where, 0.0f);
        return e;
    }
};

} // namespace engine
