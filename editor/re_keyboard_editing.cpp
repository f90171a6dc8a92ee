/*
 * Turns this frame's keys into moves, turns, lane steps and copy requests. It keeps no state:
 * EditPosition works through the caller's get and set, while HeldMovement and HeldTurn return the
 * change for the caller to apply. Only KeysActive looks at text editing, so callers have to ask it
 * first.
 */
#include "editor/re_keyboard_editing.h"

#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace REKeyboardEditing {

using engine::Input;
using engine::Key;
using engine::Vec3;

bool KeysActive() {
    return !engine::Gui::editingText();
}

bool DuplicatePressed() {
    return REUtility::CommandControlHeld() && Input::getKeyDown(Key::D);
}

// Speeds are per second, scaled by dt. Opposite keys cancel, so W and S together leave z at 0.
Vec3 HeldMovement(float dt) {
    Vec3 m(0, 0, 0);
    if (Input::getKey(Key::W)) m.z += RESettings::ObjectMoveSpeedZ * dt;
    if (Input::getKey(Key::S)) m.z -= RESettings::ObjectMoveSpeedZ * dt;
    if (Input::getKey(Key::A)) m.x -= RESettings::ObjectMoveSpeedX * dt;
    if (Input::getKey(Key::D) && !REUtility::CommandControlHeld()) m.x += RESettings::ObjectMoveSpeedX * dt;
    if (Input::getKey(Key::R)) m.y += RESettings::ObjectMoveSpeedY * dt;
    if (Input::getKey(Key::F)) m.y -= RESettings::ObjectMoveSpeedY * dt;
    return m;
}

Vec3 HeldTurn(float dt) {
    Vec3 t(0, 0, 0);
    if (Input::getKey(Key::Q)) t.y -= RESettings::ObjectMoveSpeedRot * dt;
    if (Input::getKey(Key::E)) t.y += RESettings::ObjectMoveSpeedRot * dt;
    return t;
}

// Goes by the sign of x: 1.5 or 0.7 gives 0, while 0 and -1.5 give -1.5, so the outer lane is the
// limit. LaneRight mirrors it.
float LaneLeft(float x) {
    return x <= 0 ? -RESettings::LaneWidth : 0.0f;
}

float LaneRight(float x) {
    return x >= 0 ? RESettings::LaneWidth : 0.0f;
}

void EditPosition(float dt, const std::function<Vec3()>& get, const std::function<void(Vec3)>& set,
                  const std::function<void()>& duplicate) {
    const bool ctrl = REUtility::CommandControlHeld();
    // Calls get anew for each row, so with W and A held the second move starts from what the first
    // one set.
    auto step = [&](bool fires, Vec3 delta) {
        if (fires) set(get() + delta);
    };
    step(Input::getKey(Key::W), Vec3(0, 0, RESettings::ObjectMoveSpeedZ * dt));
    step(Input::getKey(Key::S), Vec3(0, 0, -RESettings::ObjectMoveSpeedZ * dt));
    step(Input::getKey(Key::A), Vec3(-RESettings::ObjectMoveSpeedX * dt, 0, 0));
    step(Input::getKey(Key::D) && !ctrl, Vec3(RESettings::ObjectMoveSpeedX * dt, 0, 0));
    step(Input::getKey(Key::R), Vec3(0, RESettings::ObjectMoveSpeedY * dt, 0));
    step(Input::getKey(Key::F), Vec3(0, -RESettings::ObjectMoveSpeedY * dt, 0));
    if (DuplicatePressed() && duplicate) duplicate();
    // Fires on the press and not while held: one lane per keystroke.
    if (Input::getKeyDown(Key::LeftBracket)) {
        Vec3 p = get();
        set(Vec3(LaneLeft(p.x), p.y, p.z));
    }
    if (Input::getKeyDown(Key::RightBracket)) {
        Vec3 p = get();
        set(Vec3(LaneRight(p.x), p.y, p.z));
    }
}

} // namespace REKeyboardEditing
