// Keyboard editing of the selected placed objects (obstacles, power-ups, coin sets, coin curves and single
// coins): held keys move a record at fixed speeds, "[" and "]" step it between the three lanes, Ctrl+D
// asks for a copy. The keys are the editor's only while no GUI field holds the keyboard.
#pragma once

#include "engine/core/math.h"

#include <functional>

namespace REKeyboardEditing {

// The editor's object keys are off while a GUI text field is being edited.
bool KeysActive();

// W S A D R F, then Ctrl+D and "[" "]" on a record position, each firing row one call of set with the
// position reached so far; Ctrl+D calls duplicate between the moves and the lane steps.
void EditPosition(float dt, const std::function<engine::Vec3()>& get,
                  const std::function<void(engine::Vec3)>& set, const std::function<void()>& duplicate);

// The movement of the held keys this frame (W S A D R F; D not while Ctrl is held).
engine::Vec3 HeldMovement(float dt);
// The yaw of the held keys this frame (Q E), as Euler degrees.
engine::Vec3 HeldTurn(float dt);
// x stepped one lane towards the left ("[") or the right ("]"): -1.5 / 0 / 1.5.
float LaneLeft(float x);
float LaneRight(float x);
// Ctrl (or Cmd) with D went down this frame.
bool DuplicatePressed();

} // namespace REKeyboardEditing
