#include "engine/input/scripted_input.h"

#include "engine/input/input_state.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::add(Event e) {
    // After every event of the same frame or earlier, so that a frame's events keep the order they were
    // added in; an event for a frame already played goes out with the next apply.
    auto at =
        std::upper_bound(m_events.begin() + static_cast<std::ptrdiff_t>(m_next), m_events.end(), e.frame,
                         [](int64_t frame, const Event& other) { return frame < other.frame; });
    m_events.insert(at, e);
    return *this;
}

ScriptedInput& ScriptedInput::keyDown(int64_t frame, Key key) {
    return add({frame, Type::KeyDown, key});
}

ScriptedInput& ScriptedInput::keyUp(int64_t frame, Key key) {
    return add({frame, Type::KeyUp, key});
}

ScriptedInput& ScriptedInput::keyPress(int64_t frame, Key key, int holdFrames) {
    keyDown(frame, key);
    return keyUp(frame + std::max(1, holdFrames), key);
}

ScriptedInput& ScriptedInput::touchDown(int64_t frame, int finger, Vec2 position) {
    return add({frame, Type::TouchDown, Key::None, finger, 0, Vec3(position, 0.0f)});
}

ScriptedInput& ScriptedInput::touchMove(int64_t frame, int finger, Vec2 position) {
    return add({frame, Type::TouchMove, Key::None, finger, 0, Vec3(position, 0.0f)});
}

ScriptedInput& ScriptedInput::touchUp(int64_t frame, int finger, Vec2 position) {
    return add({frame, Type::TouchUp, Key::None, finger, 0, Vec3(position, 0.0f)});
}

ScriptedInput& ScriptedInput::touchCancel(int64_t frame, int finger, Vec2 position) {
    return add({frame, Type::TouchCancel, Key::None, finger, 0, Vec3(position, 0.0f)});
}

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

ScriptedInput& ScriptedInput::gesture(int64_t frame, GestureKind kind, Vec2 screenSize, int finger) {
    const GesturePath path = makeGesture(kind, screenSize);
    for (int i = 0; i < path.count; ++i) {
        const GestureStep& step = path.steps[static_cast<size_t>(i)];
        const int64_t at = frame + i;
        const Vec3 where(step.position, 0.0f);
        switch (step.type) {
        case GestureStep::Type::Down:
            add({at, Type::TouchDown, Key::None, finger, step.tapCount, where});
            break;
        case GestureStep::Type::Move:
            add({at, Type::TouchMove, Key::None, finger, 0, where});
            break;
        case GestureStep::Type::Up:
            add({at, Type::TouchUp, Key::None, finger, 0, where});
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
    return add({frame, Type::Accel, Key::None, 0, 0, g});
}

ScriptedInput& ScriptedInput::focus(int64_t frame, bool focused) {
    return add({frame, Type::Focus, Key::None, focused ? 1 : 0});
}

ScriptedInput& ScriptedInput::pause(int64_t frame, bool paused) {
    return add({frame, Type::Pause, Key::None, paused ? 1 : 0});
}

int64_t ScriptedInput::lastFrame() const {
    return m_events.empty() ? -1 : m_events.back().frame;
}

void ScriptedInput::apply(int64_t frame, InputState& state) {
    while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
        const Event& e = m_events[m_next++];
        const Vec2 position(e.value.x, e.value.y);
        switch (e.type) {
        case Type::KeyDown:
            state.keyEvent(e.key, true);
            break;
        case Type::KeyUp:
            state.keyEvent(e.key, false);
            break;
        case Type::TouchDown:
            state.touchDown(e.finger, position, e.tapCount);
            break;
        case Type::TouchMove:
            state.touchMove(e.finger, position);
            break;
        case Type::TouchUp:
            state.touchUp(e.finger, position);
            break;
        case Type::TouchCancel:
            state.touchUp(e.finger, position, true);
            break;
        case Type::Accel:
            state.setAcceleration(e.value);
            break;
        case Type::Focus:
            state.focusChanged(e.finger != 0);
            break;
        case Type::Pause:
            state.pauseChanged(e.finger != 0);
            break;
        }
    }
}

} // namespace engine
