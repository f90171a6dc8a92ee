// The back key of the menus: Escape (the Android back key) or P; P with Shift held opens the level editor
// and is not a back press.
#pragma once

#include "engine/input/input.h"

inline bool MenuBackKeyDown() {
    using engine::Input;
    using engine::Key;
    if (Input::backPressed()) return true;
    return Input::getKeyDown(Key::P) && !Input::getKey(Key::LeftShift) && !Input::getKey(Key::RightShift);
}
