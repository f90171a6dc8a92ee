/*
 * Builds a timeline of input events and plays it into an InputState. The builder methods end in
 * event, which puts each entry in its place by frame number, and return the script so that calls
 * can be chained. Playback is one cursor, m_next: apply moves it forward over the entries that are
 * due, and what lies before it counts as played.
 */
#include "engine/input/scripted_input.h"

#include "engine/input/input_state.h"

#include <algorithm>

namespace engine {

using Type = InputEvent::Type;

ScriptedInput& ScriptedInput::event(int64_t frame, const InputEvent& e) {
    // After every event of the same frame or earlier, so that a frame's events keep the order they were
    // added in; an event for a frame already played goes out with the next apply.
    auto at = std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), frame,
                               [](int64_t f, const Timed& other) { return f < other.frame; });
    // The search began at m_next, so nothing already played shifts and the cursor stays right.
    // With 1, 3, 3, 5 still to play, another 3 goes in just before the 5.
    m_events.insert(at, Timed{frame, e});
    return *this;
}

ScriptedInput& ScriptedInput::keyDown(int64_t frame, Key key) {
    return event(frame, InputEvent::keyEvent(key, true));
}

ScriptedInput& ScriptedInput::keyUp(int64_t frame, Key key) {
    return event(frame, InputEvent::keyEvent(key, false));
}

// The release comes at least one frame after the press, even for a hold of 0 or less: frame 10
// with a hold of 0 gives down at 10 and up at 11.
ScriptedInput& ScriptedInput::keyPress(int64_t frame, Key key, int holdFrames) {
    keyDown(frame, key);
    return keyUp(frame + std::max(1, holdFrames), key);
}

ScriptedInput& ScriptedInput::touchDown(int64_t frame, int finger, Vec2 position) {
    return event(frame, InputEvent::touch(Type::TouchDown, finger, position));
}

ScriptedInput& ScriptedInput::touchMove(int64_t frame, int finger, Vec2 position) {
    return event(frame, InputEvent::touch(Type::TouchMove, finger, position));
}

ScriptedInput& ScriptedInput::touchUp(int64_t frame, int finger, Vec2 position) {
    return event(frame, InputEvent::touch(Type::TouchUp, finger, position));
}

ScriptedInput& ScriptedInput::touchCancel(int64_t frame, int finger, Vec2 position) {
    return event(frame, InputEvent::touch(Type::TouchCancel, finger, position));
}

// Three points from frame 5 give down at 5, moves at 6 and 7, and up at 8; a single point gives
// down at 5 and up at 6. No points add no events.
ScriptedInput& ScriptedInput::touchPath(int64_t startFrame, int finger, std::span<const Vec2> points) {
    if (points.empty()) return *this;
    touchDown(startFrame, finger, points[0]);
    int64_t frame = startFrame;
    for (size_t i = 1; i < points.size(); ++i)
        touchMove(++frame, finger, points[i]);
    return touchUp(frame + 1, finger, points.back());
}

ScriptedInput& ScriptedInput::tap(int64_t frame, Vec2 position, int finger) {
    touchDown(frame, finger, position);
    return touchUp(frame + 1, finger, position);
}

// Step i of the path plays at frame + i. Only a Down step passes on its tap count, taken from the
// path.
ScriptedInput& ScriptedInput::gesture(int64_t frame, GestureKind kind, Vec2 screenSize, int finger) {
    const GesturePath path = makeGesture(kind, screenSize);
    for (int i = 0; i < path.count; ++i) {
        const GestureStep& step = path.steps[static_cast<size_t>(i)];
        const int64_t at = frame + i;
        switch (step.type) {
        case GestureStep::Type::Down:
            event(at, InputEvent::touch(Type::TouchDown, finger, step.position, step.tapCount));
            break;
        case GestureStep::Type::Move:
            event(at, InputEvent::touch(Type::TouchMove, finger, step.position));
            break;
        case GestureStep::Type::Up:
            event(at, InputEvent::touch(Type::TouchUp, finger, step.position));
            break;
        }
    }
    return *this;
}

ScriptedInput& ScriptedInput::swipe(int64_t frame, SwipeGesture direction, Vec2 screenSize, int finger) {
    return gesture(frame, swipeGesture(direction), screenSize, finger);
}

ScriptedInput& ScriptedInput::doubleTap(int64_t frame, Vec2 screenSize, int finger) {
    return gesture(frame, GestureKind::DoubleTap, screenSize, finger);
}

ScriptedInput& ScriptedInput::acceleration(int64_t frame, Vec3 g) {
    InputEvent e;
    e.type = Type::Acceleration;
    e.value = g;
    return event(frame, e);
}

// The event's down flag carries the new focus state; pause uses it in the same way.
ScriptedInput& ScriptedInput::focus(int64_t frame, bool focused) {
    InputEvent e;
    e.type = Type::Focus;
    e.down = focused;
    return event(frame, e);
}

ScriptedInput& ScriptedInput::pause(int64_t frame, bool paused) {
    InputEvent e;
    e.type = Type::Pause;
    e.down = paused;
    return event(frame, e);
}

int64_t ScriptedInput::lastFrame() const {
    return m_events.empty() ? -1 : m_events.back().frame;
}

// Comparing with <= catches up when frame numbers were skipped: with events at 2, 4, 4 and 7, a
// first call for frame 4 plays three and leaves the cursor on the 7.
void ScriptedInput::apply(int64_t frame, InputState& state) {
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
        state.apply(m_events[m_next++].event);
}

} // namespace engine
