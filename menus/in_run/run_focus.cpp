#include "menus/in_run/run_focus.h"

namespace run_focus {

Action OnFocus(bool hasFocus, const State& s) {
    if (s.inResurrectionMenu) return Action::None;
    if (hasFocus) {
        // Under the pause menu or during the countdown the run stays paused until the countdown ends.
        if (s.pauseMenuUp || s.countdownRunning) return Action::None;
        return s.paused ? Action::ClearPause : Action::None;
    }
    if (s.pauseMenuUp) return Action::None;
    if (s.countdownRunning) return Action::RestartPause;
    if (s.playing && !s.paused) return Action::OpenPauseMenu;
    return Action::None;
}

} // namespace run_focus
