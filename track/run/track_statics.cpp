/*
 * Registers the sound statics first, then adds two named reset callbacks to StaticState: one
 * returns the environment manager to its launch state, the other sets the cell counter to zero.
 */
#include "track/run/track_statics.h"

#include "track/run/advert_banner.h"
#include "track/run/cell.h"
#include "track/run/daily_word_seam.h"
#include "track/run/environment_catalogue.h"
#include "track/scenery/animation_speed.h"
#include "track/scenery/scenery_cell.h"

#include "player/sound/sound_statics.h"

#include "engine/core/static_state.h"

void registerTrackStatics() {
    registerSoundStatics();
    using engine::StaticState;
    StaticState::addScene("BMXEnvironmentManager", &BMXEnvironmentManager::ResetToLaunch);
    StaticState::addScene("stCell", [] { stCell::idIndex = 0; });
}
