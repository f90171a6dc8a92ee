// What losing or regaining the application's focus does to a run. The menu manager asks this from its
// focus callback and carries the answer out.
//
// A run paused by the pause menu stays paused when focus comes back (clearing the flag there let a head
// start drain under the menu); losing focus during the resume countdown stops the countdown and opens the
// pause menu again; a second loss while paused changes nothing; the resurrection offer has its own clock
// and is not paused.
#pragma once

namespace run_focus {

enum class Action {
    None,
    ClearPause,    // focus back during play: the flag set by the loss goes
    OpenPauseMenu, // focus lost during play
    RestartPause,  // focus lost during the resume countdown: stop it and open the pause menu again
};

struct State {
    bool playing = false;          // TempData.GameState is Playing
    bool paused = false;           // TempData.IsPaused
    bool pauseMenuUp = false;      // the pause menu is on the stack
    bool countdownRunning = false; // the HUD's resume countdown is counting
    bool inResurrectionMenu = false;
};

Action OnFocus(bool hasFocus, const State& s);

} // namespace run_focus
