/*
 * Translates SDL events into InputEvents and posts them to an InputState, where they wait for its
 * next beginFrame. feedSdlEvent picks the case by event type, converts positions to drawable
 * pixels with y up and key codes to Key, and drops what it has no use for. Fingers travel under a
 * key made from SDL's ids; the InputState hands out the finger ids that the game sees. Nothing is
 * remembered here between events, but positions depend on App's screen size at the moment the
 * event is fed.
 */
#include "engine/input/input_sdl.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

#include <SDL.h>

namespace engine {
namespace {

// In m/s², the unit of SDL's accelerometer readings; dividing by it gives g.
constexpr float STANDARD_GRAVITY = 9.80665f;

Vec2 screenSize() {
    return {static_cast<float>(App::screenWidth()), static_cast<float>(App::screenHeight())};
}

// SDL gives window coordinates with y down; the game wants drawable pixels with y up.
Vec2 mouseToScreen(Uint32 windowId, int x, int y) {
    // On a high-density display the window may be 800 by 600 units and the drawable 1600 by 1200:
    // both scales are then 2, and the point (100, 150) becomes (200, 1200 - 300) = (200, 900). The
    // scales stay 1 when the window is gone or reports no size, which also avoids a division by
    // zero.
    const Vec2 screen = screenSize();
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = screen.x / static_cast<float>(w);
            sy = screen.y / static_cast<float>(h);
        }
    }
    return {static_cast<float>(x) * sx, screen.y - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so no window size is needed: y = 0.25 on
// a screen 1000 high becomes 750.
Vec2 fingerToScreen(const SDL_TouchFingerEvent& f) {
    const Vec2 screen = screenSize();
    return {f.x * screen.x, (1.0f - f.y) * screen.y};
}

// Finger ids are unique only within one touch device, so the device id is mixed in. Multiplying by
// an odd number modulo 2^64 maps different ids to different values, so the same finger id on two
// devices cannot give the same key.
uint64_t fingerKey(const SDL_TouchFingerEvent& f) {
    return static_cast<uint64_t>(f.touchId) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(f.fingerId);
}

// Leaves out untouched and returns false for a button the engine has no name for.
bool toMouseButton(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    case SDL_BUTTON_X1:
        out = MouseButton::X1;
        return true;
    case SDL_BUTTON_X2:
        out = MouseButton::X2;
        return true;
    default:
        return false;
    }
}

} // namespace

// The ranges rely on both SDL's codes and the Key enumerators being consecutive: SDLK_c is 2 past
// SDLK_a and so becomes the second key after Key::A. Reordering Key inside one of these runs would
// silently remap keys.
Key keyFromSdl(int code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it is left out of this range and handled in the
    // switch.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDLK_KP_1));
    switch (code) {
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::AndroidBack;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_MINUS:
        return Key::Minus;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_LEFTBRACKET:
        return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return Key::RightBracket;
    case SDLK_SEMICOLON:
        return Key::Semicolon;
    case SDLK_QUOTE:
        return Key::Quote;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
        return Key::Slash;
    case SDLK_BACKSLASH:
        return Key::Backslash;
    case SDLK_BACKQUOTE:
        return Key::Backquote;
    case SDLK_KP_0:
        return Key::Keypad0;
    case SDLK_KP_PLUS:
        return Key::KeypadPlus;
    case SDLK_KP_MINUS:
        return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY:
        return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE:
        return Key::KeypadDivide;
    case SDLK_KP_PERIOD:
        return Key::KeypadPeriod;
    case SDLK_KP_ENTER:
        return Key::KeypadEnter;
    default:
        return Key::None;
    }
}

void feedSdlEvent(const SDL_Event& event) {
    feedSdlEvent(Input::state(), event);
}

void feedSdlEvent(InputState& state, const SDL_Event& event) {
    using Type = InputEvent::Type;
    InputEvent e;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is no new press; only the first key-down counts.
        if (event.key.repeat) return;
        if (Key key = keyFromSdl(event.key.keysym.sym); key != Key::None)
            state.post(InputEvent::keyEvent(key, event.type == SDL_KEYDOWN));
        return;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as a mouse; those arrive below as the fingers they are.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        e.type = Type::MouseMove;
        e.value = Vec3(mouseToScreen(event.motion.windowID, event.motion.x, event.motion.y), 0.0f);
        state.post(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Without this, a finger would also press the left button, and with emulation on that
        // button would create a second touch.
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        if (!toMouseButton(event.button.button, e.button)) return;
        e.type = Type::MouseButton;
        e.down = event.type == SDL_MOUSEBUTTONDOWN;
        e.value = Vec3(mouseToScreen(event.button.windowID, event.button.x, event.button.y), 0.0f);
        state.post(e);
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With natural scrolling SDL reports the values negated and marks them flipped; a reported
        // -1 becomes 1 again, so the game sees one convention.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.type = Type::MouseWheel;
        e.value = Vec3(event.wheel.preciseX * flip, event.wheel.preciseY * flip, 0.0f);
        state.post(e);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = event.type == SDL_FINGERDOWN ? Type::DeviceTouchDown
                 : event.type == SDL_FINGERUP ? Type::DeviceTouchUp
                                              : Type::DeviceTouchMove;
        e.deviceKey = fingerKey(event.tfinger);
        e.value = Vec3(fingerToScreen(event.tfinger), 0.0f);
        state.post(e);
        return;
    case SDL_SENSORUPDATE: {
        // The event carries an instance id, not the device index used for opening. Readings from
        // other kinds of sensor, such as a gyroscope, are dropped here.
        SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
        if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) return;
        // SDL reports m/s² with gravity as a positive push; the game reads g the other way round.
        const float* d = event.sensor.data;
        e.type = Type::Acceleration;
        // A device lying flat with its screen up reads about (0, 0, 9.81), which becomes (0, 0,
        // -1).
        e.value = Vec3(-d[0], -d[1], -d[2]) / STANDARD_GRAVITY;
        state.post(e);
        return;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            e.type = Type::Focus;
            e.down = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            state.post(e);
            break;
        // Minimising and going to the background both become Pause. InputState ignores a Pause
        // that changes nothing, so getting both still yields a single Paused event.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            e.type = Type::Pause;
            e.down = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            state.post(e);
            break;
        default:
            break;
        }
        return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        e.type = Type::Pause;
        e.down = event.type == SDL_APP_WILLENTERBACKGROUND;
        state.post(e);
        return;
    default:
        return;
    }
}

void openSdlAccelerometers() {
    const int count = SDL_NumSensors();
    // Here i is a device index, valid for SDL_SensorOpen. The opened sensor needs no handle kept,
    // since feedSdlEvent looks it up by the id in each event. One that fails to open is logged and
    // the rest are still tried.
    for (int i = 0; i < count; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (!SDL_SensorOpen(i))
            Log::warningf("Input: accelerometer {} could not be opened: {}", i, SDL_GetError());
    }
}

} // namespace engine
