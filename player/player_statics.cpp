/*
 * Registers the track's statics, then adds TutorialGate::ResetForRun to the scene state as
 * "TutorialGate".
 */
#include "player/player_statics.h"

#include "player/runner_menus.h"
#include "player/tutorial_gate.h"

#include "track/run/track_statics.h"

#include "engine/core/static_state.h"

void registerPlayerStatics() {
    registerTrackStatics();
    engine::StaticState::addScene("TutorialGate", &TutorialGate::ResetForRun);
}
