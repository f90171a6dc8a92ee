// Input played at given frame numbers, for tests and headless runs: keys, touches and touch paths,
// taps, swipes, accelerometer readings, focus and minimise changes.
//
// Build the script before the run, attach it to the InputState (InputState::attachScript); each
// beginFrame then feeds the events of its frame, in the order they were added. Touch paths place one
// point a frame. A finger can go down again from the second frame after its release.
#pragma once

#include "engine/core/math.h"
#include "engine/input/gesture.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class InputState;

class ScriptedInput {
public:
    ScriptedInput& keyDown(int64_t frame, Key key);
    ScriptedInput& keyUp(int64_t frame, Key key);
    ScriptedInput& keyPress(int64_t frame, Key key, int holdFrames = 1); // down, then up holdFrames later
    ScriptedInput& back(int64_t frame) { return keyPress(frame, Key::Escape); }

    ScriptedInput& touchDown(int64_t frame, int finger, Vec2 position);
    ScriptedInput& touchMove(int64_t frame, int finger, Vec2 position);
    ScriptedInput& touchUp(int64_t frame, int finger, Vec2 position);
    ScriptedInput& touchCancel(int64_t frame, int finger, Vec2 position);
    // Down at the first point, one point a frame after it, up at the last point the frame after that.
    ScriptedInput& touchPath(int64_t startFrame, int finger, std::span<const Vec2> points);
    ScriptedInput& tap(int64_t frame, Vec2 position, int finger = 0); // down, up the next frame
    // The same finger paths the keyboard emulation plays, for the given screen size.
    ScriptedInput& swipe(int64_t frame, SwipeGesture direction, Vec2 screenSize, int finger = 0);
    ScriptedInput& doubleTap(int64_t frame, Vec2 screenSize, int finger = 0);
    ScriptedInput& gesture(int64_t frame, GestureKind kind, Vec2 screenSize, int finger = 0);

    ScriptedInput& acceleration(int64_t frame, Vec3 g);
    ScriptedInput& focus(int64_t frame, bool focused);
    ScriptedInput& pause(int64_t frame, bool paused);
    ScriptedInput& event(int64_t frame, const InputEvent& event);

    // Feeds every event up to and including this frame that was not fed yet.
    void apply(int64_t frame, InputState& state);
    bool finished() const { return m_next >= m_events.size(); }
    int64_t lastFrame() const; // the frame of the last event; -1 when empty
    void rewind() { m_next = 0; }

private:
    struct Timed {
        int64_t frame = 0;
        InputEvent event;
    };

    std::vector<Timed> m_events; // kept sorted by frame, insertion order within a frame
    size_t m_next = 0;
};

} // namespace engine
