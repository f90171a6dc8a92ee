// The input of one frame: keys, mouse, touches, accelerometer and the application events (focus,
// minimise) waiting for the engine loop, plus the desktop's touch emulation.
//
// The platform layer posts its events as they are polled (feedSdlEvent); beginFrame then ages the last
// frame's state and applies them, then the attached script's events of the frame and the next step of
// any emulated gesture. Game code reads the result through engine::Input. Edges (went down, went up)
// last for the frame they happened in. The feed functions below apply at once (tests, tools).
// Everything lives in fixed arrays: no allocation per frame.
#pragma once

#include "engine/core/app_event.h"

#include "engine/core/math.h"
#include "engine/input/gesture.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace engine {

class ScriptedInput;

class InputState {
public:
    static constexpr int MAX_TOUCHES = 10;
    // A press this soon and this close to the last release counts as one more tap.
    static constexpr double TAP_INTERVAL = 0.3;
    static constexpr float TAP_DISTANCE = 30.0f;
    // Sideways tilt, in g, while one of the tilt keys is held.
    static constexpr float KEY_TILT = 0.5f;
    static constexpr Key TILT_LEFT_KEY = Key::Z;
    static constexpr Key TILT_RIGHT_KEY = Key::C;

    InputState();

    static constexpr int MAX_POSTED = 256;

    // Clears every frame edge, ages the touches (ended ones go, the rest turn Stationary), then applies
    // the posted events, the attached script's events of this frame and the next step of any emulated
    // gesture.
    void beginFrame(int64_t frameIndex, double realTime);
    // Queues an event for the next beginFrame. Movements in a row of the same pointer are merged; when
    // the queue is full the event is dropped (and logged).
    void post(const InputEvent& event);
    void apply(const InputEvent& event);
    void reset(); // everything released, no touches, no queued events; the script stays attached
    void attachScript(ScriptedInput* script) { m_script = script; }
    ScriptedInput* script() const { return m_script; }
    // Arrow keys / W A S D swipe, Space double-taps, the tilt keys tilt, the left mouse button touches.
    void setDesktopEmulation(bool on) { m_emulation = on; }
    bool desktopEmulation() const { return m_emulation; }

    // --- Feeding ---------------------------------------------------------------------------------
    void keyEvent(Key key, bool down);
    void mouseMoved(Vec2 position);
    void mouseButton(MouseButton button, bool down, Vec2 position);
    void mouseWheel(Vec2 delta);
    // Touches by our own finger id; tapCount 0 means "count it". A finger lifted in the frame it went
    // down ends in the next frame, so that every touch is seen as Began first.
    void touchDown(int fingerId, Vec2 position, int tapCount = 0);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position, bool canceled = false);
    // Touches by a platform's own finger key, given the lowest free finger id while down.
    void deviceTouchDown(uint64_t deviceKey, Vec2 position);
    void deviceTouchMove(uint64_t deviceKey, Vec2 position);
    void deviceTouchUp(uint64_t deviceKey, Vec2 position, bool canceled = false);
    void setAcceleration(Vec3 g); // the device's reading; the tilt keys add to its x
    void focusChanged(bool focused);
    void pauseChanged(bool paused); // minimised or sent to the background
    // Plays the emulated touch path of a swipe or a double tap after any already queued.
    bool queueGesture(GestureKind kind);

    // --- Reading ---------------------------------------------------------------------------------
    bool getKey(Key key) const { return m_held.test(index(key)); }
    bool getKeyDown(Key key) const { return m_down.test(index(key)); }
    bool getKeyUp(Key key) const { return m_up.test(index(key)); }
    bool anyKeyDown() const { return m_down.any(); }
    bool backPressed() const { return getKeyDown(Key::Escape) || getKeyDown(Key::AndroidBack); }

    Vec2 mousePosition() const { return m_mousePosition; }
    bool getMouseButton(MouseButton b) const { return m_buttonsHeld & bit(b); }
    bool getMouseButtonDown(MouseButton b) const { return m_buttonsDown & bit(b); }
    bool getMouseButtonUp(MouseButton b) const { return m_buttonsUp & bit(b); }
    Vec2 mouseWheel() const { return m_wheel; }

    int touchCount() const { return m_touchCount; }
    const Touch& getTouch(int i) const; // in the order the fingers went down; a blank touch when out of range
    const Touch* findTouch(int fingerId) const;

    Vec3 acceleration() const;

    // The next application event for the engine loop; false when none is waiting.
    bool pollAppEvent(AppEvent& out);
    bool focused() const { return m_focused; }
    bool paused() const { return m_paused; }

    int64_t frameIndex() const { return m_frame; }
    double realTime() const { return m_time; }

private:
    struct Slot {
        Touch touch;
        bool endPending = false; // lifted in the frame it went down
        bool endCanceled = false;
        Vec2 endPosition{0.0f, 0.0f};
        uint64_t deviceKey = 0;
        bool fromDevice = false;
    };

    static size_t index(Key key) {
        return static_cast<size_t>(key) < KEY_COUNT ? static_cast<size_t>(key) : 0;
    }
    static uint8_t bit(MouseButton b) { return static_cast<uint8_t>(1u << static_cast<unsigned>(b)); }
    int allocateFinger() const;
    Slot* findSlot(int fingerId);
    Slot* findDeviceSlot(uint64_t deviceKey);
    void endTouch(Slot& slot, Vec2 position, bool canceled);
    void emulateKey(Key key);
    void stepGesture();
    void pushAppEvent(AppEvent e);

    std::bitset<KEY_COUNT> m_held, m_down, m_up;
    Vec2 m_mousePosition{0.0f, 0.0f};
    uint8_t m_buttonsHeld = 0, m_buttonsDown = 0, m_buttonsUp = 0;
    Vec2 m_wheel{0.0f, 0.0f};
    int m_mouseFinger = -1;

    std::array<Slot, MAX_TOUCHES> m_slots; // the first m_touchCount are live, in the order they went down
    int m_touchCount = 0;

    double m_lastReleaseTime = -1e9;
    Vec2 m_lastReleasePosition{0.0f, 0.0f};
    int m_lastTapCount = 0;

    Vec3 m_acceleration{0.0f, 0.0f, -1.0f}; // lying flat, face up

    std::array<AppEvent, 16> m_appEvents{};
    int m_appEventHead = 0, m_appEventCount = 0;
    bool m_focused = true, m_paused = false;

    std::array<GestureKind, 8> m_gestureQueue{};
    int m_gestureHead = 0, m_gestureCount = 0;
    GesturePath m_gesture;
    int m_gestureStep = 0;
    int m_gestureFinger = -1;
    int m_gestureRest = 0; // frames to wait before the next queued gesture

    std::array<InputEvent, MAX_POSTED> m_posted{};
    int m_postedCount = 0;
    bool m_postedOverflow = false;

    int64_t m_frame = 0;
    double m_time = 0.0;
    bool m_emulation = true;
    ScriptedInput* m_script = nullptr;
};

} // namespace engine
