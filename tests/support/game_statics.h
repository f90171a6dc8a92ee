// Puts the game's static state back to launch (the one registry every module registers with), between
// tests that each boot a scene.
#pragma once

#include "app/game_statics.h"

#include "engine/core/static_state.h"

inline void resetGameStatics() {
    registerGameStatics();
    engine::StaticState::resetAll();
}
