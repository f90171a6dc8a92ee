// Game code's read access to this frame's input: keys, mouse, touches, accelerometer, back key.
//
// Reads the engine's one InputState, which the frame loop fills before any update runs.
#pragma once

#include "engine/input/input_state.h"

namespace engine {

class Input {
public:
    static InputState& state();

    static bool getKey(Key key) { return state().getKey(key); }
    static bool getKeyDown(Key key) { return state().getKeyDown(key); }
    static bool getKeyUp(Key key) { return state().getKeyUp(key); }
    static bool anyKeyDown() { return state().anyKeyDown(); }
    static bool backPressed() { return state().backPressed(); } // Escape or the Android back key went down

    static Vec2 mousePosition() { return state().mousePosition(); } // pixels, origin bottom left, y up
    static bool getMouseButton(MouseButton b) { return state().getMouseButton(b); }
    static bool getMouseButtonDown(MouseButton b) { return state().getMouseButtonDown(b); }
    static bool getMouseButtonUp(MouseButton b) { return state().getMouseButtonUp(b); }
    static Vec2 mouseScrollDelta() { return state().mouseWheel(); }

    static int touchCount() { return state().touchCount(); }
    static const Touch& getTouch(int i) { return state().getTouch(i); }

    static Vec3 acceleration() { return state().acceleration(); } // in g
};

} // namespace engine
