/*
 * Turns the events posted since the last frame into a steady picture that game code can poll for
 * one frame: keys and buttons held or just changed, touches with their phases, and acceleration.
 * beginFrame drives it: it clears last frame's changes, retires ended touches, applies the posted
 * events, then the script, then one step of an emulated gesture. Device fingers, the mouse acting
 * as a finger and gestures share the same slots and the same touch functions, so the phase rules
 * hold for them alike. Focus and pause changes also go into a separate ring, which pollAppEvent
 * empties.
 */
#include "engine/input/input_state.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"

#include <glm/geometric.hpp>

namespace engine {

InputState::InputState() = default;

void InputState::reset() {
    // The script and the emulation switch are setup rather than input, so they survive; held keys,
    // touches, posted events and queued gestures do not.
    ScriptedInput* script = m_script;
    bool emulation = m_emulation;
    *this = InputState();
    m_script = script;
    m_emulation = emulation;
}

void InputState::beginFrame(int64_t frameIndex, double realTime) {
    // The clock is set before any event is applied, because touchDown and endTouch use it to count
    // taps.
    m_frame = frameIndex;
    m_time = realTime;
    // These flags mark changes and last one frame; the held sets carry over.
    m_down.reset();
    m_up.reset();
    m_buttonsDown = 0;
    m_buttonsUp = 0;
    m_wheel = {0.0f, 0.0f};

    // Touches that ended last frame go; the rest hold still until an event moves them.
    int kept = 0;
    for (int i = 0; i < m_touchCount; ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        const TouchPhase phase = slot.touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) continue;
        slot.touch.deltaPosition = {0.0f, 0.0f};
        slot.touch.phase = TouchPhase::Stationary;
        // A tap pressed and released within frame 10 shows as Began in frame 10, as Ended in frame
        // 11, and is gone in frame 12.
        if (slot.endPending) {
            // Cleared first, since endTouch returns at once while it is set.
            slot.endPending = false;
            slot.touch.phase = TouchPhase::Moved; // placeholder so endTouch accepts it
            endTouch(slot, slot.endPosition, slot.endCanceled);
        }
        // Closes the gaps in place and keeps the order. A touch's index can therefore change from
        // one frame to the next; only its fingerId identifies it.
        if (kept != i) m_slots[static_cast<size_t>(kept)] = slot;
        ++kept;
    }
    m_touchCount = kept;

    for (int i = 0; i < m_postedCount; ++i)
        apply(m_posted[static_cast<size_t>(i)]);
    m_postedCount = 0;
    if (m_postedOverflow) {
        m_postedOverflow = false;
        Log::warningf("Input: more than {} events in a frame; the rest were dropped", MAX_POSTED);
    }
    // Gestures step last, so a key pressed in this frame can start its swipe in the same frame.
    if (m_script) m_script->apply(frameIndex, *this);
    stepGesture();
}

void InputState::post(const InputEvent& event) {
    using Type = InputEvent::Type;
    // Only neighbouring moves are merged, so moves never cross a press: Move 10, Move 20, Down,
    // Move 30 is stored as Move 20, Down, Move 30. No travel is lost, as touchMove works out its
    // deltas from positions. Merging is tried before the capacity check, so it still works when
    // the queue is full.
    if (m_postedCount > 0) {
        InputEvent& last = m_posted[static_cast<size_t>(m_postedCount - 1)];
        const bool sameMouse = event.type == Type::MouseMove && last.type == Type::MouseMove;
        const bool sameFinger = event.type == Type::DeviceTouchMove && last.type == Type::DeviceTouchMove &&
                                event.deviceKey == last.deviceKey;
        if (sameMouse || sameFinger) {
            last.value = event.value;
            return;
        }
    }
    if (m_postedCount >= MAX_POSTED) {
        m_postedOverflow = true; // logged once, at the next beginFrame
        return;
    }
    m_posted[static_cast<size_t>(m_postedCount++)] = event;
}

void InputState::apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::Key:
        keyEvent(e.key, e.down);
        break;
    case Type::MouseMove:
        mouseMoved(e.position());
        break;
    case Type::MouseButton:
        mouseButton(e.button, e.down, e.position());
        break;
    case Type::MouseWheel:
        mouseWheel(e.position());
        break;
    case Type::TouchDown:
        touchDown(e.finger, e.position(), e.tapCount);
        break;
    case Type::TouchMove:
        touchMove(e.finger, e.position());
        break;
    case Type::TouchUp:
        touchUp(e.finger, e.position());
        break;
    case Type::TouchCancel:
        touchUp(e.finger, e.position(), true);
        break;
    case Type::DeviceTouchDown:
        deviceTouchDown(e.deviceKey, e.position());
        break;
    case Type::DeviceTouchMove:
        deviceTouchMove(e.deviceKey, e.position());
        break;
    case Type::DeviceTouchUp:
        deviceTouchUp(e.deviceKey, e.position());
        break;
    case Type::Acceleration:
        setAcceleration(e.value);
        break;
    case Type::Focus:
        focusChanged(e.down);
        break;
    case Type::Pause:
        pauseChanged(e.down);
        break;
    }
}

// --- Keys and mouse ------------------------------------------------------------------------------

void InputState::keyEvent(Key key, bool down) {
    if (key == Key::None || key >= Key::Count) return;
    const size_t i = index(key);
    // Dropping reports that change nothing keeps m_down and m_up to real changes, and makes a held
    // key queue a single gesture.
    if (down == m_held.test(i)) return; // repeats and lost events
    // A key pressed and released within one frame ends up in both m_down and m_up but not in
    // m_held, so the tap is still seen.
    m_held.set(i, down);
    (down ? m_down : m_up).set(i);
    if (down && m_emulation) emulateKey(key);
}

void InputState::emulateKey(Key key) {
    switch (key) {
    case Key::Up:
    case Key::W:
        queueGesture(GestureKind::SwipeUp);
        break;
    case Key::Down:
    case Key::S:
        queueGesture(GestureKind::SwipeDown);
        break;
    case Key::Left:
    case Key::A:
        queueGesture(GestureKind::SwipeLeft);
        break;
    case Key::Right:
    case Key::D:
        queueGesture(GestureKind::SwipeRight);
        break;
    case Key::Space:
        queueGesture(GestureKind::DoubleTap);
        break;
    default:
        break;
    }
}

void InputState::mouseMoved(Vec2 position) {
    m_mousePosition = position;
    // The finger is -1 unless the emulated left button is down, so plain pointer movement makes no
    // touch.
    if (m_mouseFinger >= 0) touchMove(m_mouseFinger, position);
}

void InputState::mouseButton(MouseButton button, bool down, Vec2 position) {
    m_mousePosition = position;
    const uint8_t b = bit(button);
    if (down == ((m_buttonsHeld & b) != 0)) return;
    if (down) {
        m_buttonsHeld |= b;
        m_buttonsDown |= b;
    } else {
        m_buttonsHeld &= static_cast<uint8_t>(~b);
        m_buttonsUp |= b;
    }
    if (!m_emulation || button != MouseButton::Left) return;
    if (down) {
        m_mouseFinger = allocateFinger();
        if (m_mouseFinger >= 0) touchDown(m_mouseFinger, position);
    } else if (m_mouseFinger >= 0) {
        touchUp(m_mouseFinger, position);
        m_mouseFinger = -1;
    }
}

void InputState::mouseWheel(Vec2 delta) {
    // Several wheel events may arrive in one frame; their sum is kept until beginFrame clears it.
    m_wheel += delta;
}

// --- Touches ---------------------------------------------------------------------------------------

int InputState::allocateFinger() const {
    // Takes the lowest free id: with 0 and 2 in use it gives 1. There are twice as many ids as
    // slots, so one is free even when the slots are full; it is touchDown that then refuses the
    // touch.
    for (int id = 0; id < MAX_TOUCHES * 2; ++id) {
        bool used = false;
        for (int i = 0; i < m_touchCount && !used; ++i)
            used = m_slots[static_cast<size_t>(i)].touch.fingerId == id;
        if (!used) return id;
    }
    return -1;
}

// Also finds a touch in its ending frame, so its id counts as taken until the slot goes.
InputState::Slot* InputState::findSlot(int fingerId) {
    for (int i = 0; i < m_touchCount; ++i)
        if (m_slots[static_cast<size_t>(i)].touch.fingerId == fingerId)
            return &m_slots[static_cast<size_t>(i)];
    return nullptr;
}

InputState::Slot* InputState::findDeviceSlot(uint64_t deviceKey) {
    for (int i = 0; i < m_touchCount; ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        // Ended touches are passed over, so a device key that is pressed again while its old touch
        // is still shown as ended gets a new finger.
        if (slot.fromDevice && slot.deviceKey == deviceKey && slot.touch.phase != TouchPhase::Ended &&
            slot.touch.phase != TouchPhase::Canceled)
            return &slot;
    }
    return nullptr;
}

const Touch* InputState::findTouch(int fingerId) const {
    for (int i = 0; i < m_touchCount; ++i)
        if (m_slots[static_cast<size_t>(i)].touch.fingerId == fingerId)
            return &m_slots[static_cast<size_t>(i)].touch;
    return nullptr;
}

const Touch& InputState::getTouch(int i) const {
    // An index out of range gives a blank touch instead of reading past the live slots.
    static const Touch blank;
    if (i < 0 || i >= m_touchCount) return blank;
    return m_slots[static_cast<size_t>(i)].touch;
}

void InputState::touchDown(int fingerId, Vec2 position, int tapCount) {
    if (fingerId < 0) return;
    if (Slot* existing = findSlot(fingerId)) {
        const TouchPhase phase = existing->touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled || existing->endPending) {
            Log::warningf("Input: finger {} pressed again in the frame it was lifted; press ignored",
                          fingerId);
            return;
        }
        touchMove(fingerId, position); // a press we missed the release of
        return;
    }
    if (m_touchCount >= MAX_TOUCHES) {
        Log::warningf("Input: more than {} touches; finger {} ignored", MAX_TOUCHES, fingerId);
        return;
    }
    // Zero or less means count it here: a press soon enough after the last release and close
    // enough to it gets that tap's count plus one, so 1, 2, 3 for quick taps on one spot;
    // otherwise it starts again at 1. Gestures pass their own count and skip this.
    if (tapCount <= 0) {
        const bool close = glm::distance(position, m_lastReleasePosition) <= TAP_DISTANCE;
        // The tolerance keeps a press at exactly the limit counting whatever the sum of frame times rounds
        // to.
        tapCount = (m_time - m_lastReleaseTime <= TAP_INTERVAL + 1e-9 && close) ? m_lastTapCount + 1 : 1;
    }
    Slot& slot = m_slots[static_cast<size_t>(m_touchCount++)];
    // Wipes what the slot's previous touch left behind, such as its device key or a pending end.
    slot = Slot();
    slot.touch.fingerId = fingerId;
    slot.touch.position = position;
    slot.touch.phase = TouchPhase::Began;
    slot.touch.tapCount = tapCount;
}

void InputState::touchMove(int fingerId, Vec2 position) {
    Slot* slot = findSlot(fingerId);
    if (!slot || slot->endPending) return;
    Touch& t = slot->touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    if (t.phase == TouchPhase::Began) {
        t.position = position; // a touch is seen as Began for its first frame, wherever it went
        return;
    }
    if (position == t.position) return;
    // Moves within a frame add up: from 10 to 14 and then to 20 gives a delta of 10.
    t.deltaPosition += position - t.position;
    t.position = position;
    t.phase = TouchPhase::Moved;
}

void InputState::touchUp(int fingerId, Vec2 position, bool canceled) {
    Slot* slot = findSlot(fingerId);
    if (!slot) return;
    endTouch(*slot, position, canceled);
}

void InputState::endTouch(Slot& slot, Vec2 position, bool canceled) {
    Touch& t = slot.touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || slot.endPending) return;
    // A touch must be seen as Began for a whole frame, so its end is only noted here and
    // beginFrame carries it out in the next one.
    if (t.phase == TouchPhase::Began) {
        slot.endPending = true;
        slot.endCanceled = canceled;
        slot.endPosition = position;
    } else {
        t.deltaPosition += position - t.position;
        t.position = position;
        t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    // A cancelled touch is no tap and leaves the tap count alone. A postponed end passes here
    // twice, and the second pass moves the release time to the frame that shows Ended.
    if (!canceled) {
        m_lastReleaseTime = m_time;
        m_lastReleasePosition = position;
        m_lastTapCount = t.tapCount;
    }
}

void InputState::deviceTouchDown(uint64_t deviceKey, Vec2 position) {
    // A second press for a key that is still down becomes a move rather than another finger.
    if (findDeviceSlot(deviceKey)) {
        deviceTouchMove(deviceKey, position);
        return;
    }
    const int finger = allocateFinger();
    if (finger < 0) return;
    touchDown(finger, position);
    // Looked up again because touchDown refuses the press when all slots are taken.
    if (Slot* slot = findSlot(finger)) {
        slot->fromDevice = true;
        slot->deviceKey = deviceKey;
    }
}

void InputState::deviceTouchMove(uint64_t deviceKey, Vec2 position) {
    if (Slot* slot = findDeviceSlot(deviceKey)) touchMove(slot->touch.fingerId, position);
}

void InputState::deviceTouchUp(uint64_t deviceKey, Vec2 position, bool canceled) {
    if (Slot* slot = findDeviceSlot(deviceKey)) endTouch(*slot, position, canceled);
}

// --- Emulated gestures -----------------------------------------------------------------------------

bool InputState::queueGesture(GestureKind kind) {
    // When the ring is full the new gesture is refused; emulateKey ignores the result, so that key
    // press simply plays nothing.
    if (m_gestureCount >= static_cast<int>(m_gestureQueue.size())) return false;
    m_gestureQueue[static_cast<size_t>((m_gestureHead + m_gestureCount) %
                                       static_cast<int>(m_gestureQueue.size()))] = kind;
    ++m_gestureCount;
    return true;
}

void InputState::stepGesture() {
    using Type = GestureStep::Type;
    // True when no gesture is playing. After a release in frame 10, frame 11 uses up the rest and
    // the next gesture can press in frame 12.
    if (m_gestureStep >= m_gesture.count) {
        if (m_gestureRest > 0) {
            --m_gestureRest;
            return;
        }
        if (m_gestureCount == 0) return;
        // A finger keeps its id until the frame after its release, so a gesture waits for a free one.
        const int finger = allocateFinger();
        if (finger < 0) return;
        const GestureKind kind = m_gestureQueue[static_cast<size_t>(m_gestureHead)];
        m_gestureHead = (m_gestureHead + 1) % static_cast<int>(m_gestureQueue.size());
        --m_gestureCount;
        m_gesture = makeGesture(
            kind, Vec2(static_cast<float>(App::screenWidth()), static_cast<float>(App::screenHeight())));
        m_gestureStep = 0;
        m_gestureFinger = finger;
    }
    const GestureStep& step = m_gesture.steps[static_cast<size_t>(m_gestureStep)];
    // A press that finds its finger still in a slot returns without advancing m_gestureStep, so it
    // is tried again next frame.
    if (step.type == Type::Down) {
        // The second press of a double tap must not reuse a finger that is still ending.
        if (findSlot(m_gestureFinger)) return;
        touchDown(m_gestureFinger, step.position, step.tapCount);
    } else if (step.type == Type::Move) {
        touchMove(m_gestureFinger, step.position);
    } else {
        touchUp(m_gestureFinger, step.position);
    }
    if (++m_gestureStep == m_gesture.count) m_gestureRest = 1;
}

// --- Accelerometer and application events ----------------------------------------------------------

void InputState::setAcceleration(Vec3 g) {
    m_acceleration = g;
}

Vec3 InputState::acceleration() const {
    Vec3 a = m_acceleration;
    // The tilt is added on reading and never stored, so the sensor's value stays intact and both
    // keys together cancel out.
    if (m_emulation) {
        if (getKey(TILT_LEFT_KEY)) a.x -= KEY_TILT;
        if (getKey(TILT_RIGHT_KEY)) a.x += KEY_TILT;
    }
    return a;
}

void InputState::focusChanged(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    if (!focused) {
        // The releases happen in another window and never reach us: nothing may stay held.
        m_up |= m_held;
        // The held keys were copied into m_up just before, so the game sees a release for each of
        // them; clearing first would lose those.
        m_held.reset();
        m_buttonsUp |= m_buttonsHeld;
        m_buttonsHeld = 0;
        // Ended as cancelled, so losing focus never counts as a tap.
        if (m_mouseFinger >= 0) touchUp(m_mouseFinger, m_mousePosition, true);
        m_mouseFinger = -1;
    }
    pushAppEvent(focused ? AppEvent::FocusGained : AppEvent::FocusLost);
}

void InputState::pauseChanged(bool paused) {
    // Only changes become app events, so a repeated report queues nothing.
    if (paused == m_paused) return;
    m_paused = paused;
    pushAppEvent(paused ? AppEvent::Paused : AppEvent::Resumed);
}

void InputState::pushAppEvent(AppEvent e) {
    const int size = static_cast<int>(m_appEvents.size());
    // Drops the oldest event to make room; head and count move together so the rest keep their
    // order.
    if (m_appEventCount == size) {
        // Nobody is delivering them; the newest state matters most.
        m_appEventHead = (m_appEventHead + 1) % size;
        --m_appEventCount;
    }
    m_appEvents[static_cast<size_t>((m_appEventHead + m_appEventCount) % size)] = e;
    ++m_appEventCount;
}

// Hands out the oldest event first, one a call; on false, out is left as it was.
bool InputState::pollAppEvent(AppEvent& out) {
    if (m_appEventCount == 0) return false;
    out = m_appEvents[static_cast<size_t>(m_appEventHead)];
    m_appEventHead = (m_appEventHead + 1) % static_cast<int>(m_appEvents.size());
    --m_appEventCount;
    return true;
}

} // namespace engine
