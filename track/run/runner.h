// Runner: what the run controller asks of the runner. The player folder's GamePlayer is the game's runner;
// the track tests and benchmarks put a simple one in its place. The controller holds it by Ref, so a runner
// that goes with its scene is simply no longer called.
#pragma once

#include "engine/core/component.h"

class Runner : public engine::Component {
public:
    // Builds the runner for a new run (its model, its state and the camera's target).
    virtual void CreatePlayer() {}
    // One frame of the run, called by the controller while a run plays and is not paused.
    virtual void OnUpdate() {}
    virtual void ResetRainbow() {}
    // Stops (or restarts from clear) the runner's looping effects.
    virtual void StopParticalSystems(bool /*stop*/) {}
    virtual void MuteRocket(bool /*mute*/) {}
    // The character's model in the menu (fromMenu) or for a run.
    virtual void CreateCharacterModel(bool /*fromMenu*/) {}
    // During the death rocket the chain is not rebuilt under the runner.
    virtual bool IsDeathRocket() const { return false; }

    // The runner's time scale and boost, read when the controller dresses cells that move with the run.
    float PlayerUpdateTimeMultiplier = 1;
    float boostMult = 1;
};
