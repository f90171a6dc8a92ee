/*
 * Registers the level statics first, then an "AudioManager" entry whose callback sets the effects'
 * mute to off.
 */
#include "player/sound/sound_statics.h"

#include "player/sound/audio_manager.h"
#include "player/sound/sound_board_track.h"

#include "track/level/level_statics.h"

#include "engine/core/static_state.h"

void registerSoundStatics() {
    registerLevelStatics();
    engine::StaticState::add("AudioManager", [] { AudioManager::SFXMuted = false; });
}
