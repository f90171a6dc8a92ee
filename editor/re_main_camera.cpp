// The editor's camera and global keys as the controller runs them every frame, also while only the
// tester is shown.
#include "editor/re_main.h"
#include "editor/re_settings.h"
#include "foundation/zx_debug.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"

#include <algorithm>

void REMain::InitCameraSettings() {
    ZXDebug::Log("InitCameraSettings");
}

void REMain::UpdateCamera(float) {}

void REMain::UpdateGrid(float dt) {
    using engine::Input;
    using engine::Key;
    if (engine::Gui::editingText()) return; // the keys are the field's while it is being edited
    if (Input::getKey(Key::Minus)) RESettings::SetGridstep(RESettings::Gridstep - 0.2f * dt);
    if (Input::getKey(Key::Equals)) RESettings::SetGridstep(RESettings::Gridstep + 0.2f * dt);
    if (Input::getKey(Key::Backspace)) RESettings::SetGridstep(RESettings::GridStepDefault);
    if (Input::getKey(Key::Comma)) TestingSpeed = std::max(0.3f, TestingSpeed - 0.2f * dt);
    if (Input::getKey(Key::Period)) TestingSpeed = std::min(0.7f, TestingSpeed + 0.2f * dt);
}
