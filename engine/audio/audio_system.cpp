/*
 * Passes the frame loop's calls on to the shared mixer: an optional device opening, per-frame
 * updates and the shutdown.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_mixer.h"

namespace engine {

AudioSystem::AudioSystem(bool openDevice) {
    if (openDevice) AudioMixer::get().openDevice();
}

void AudioSystem::postRoutines() {
    AudioMixer::get().update(Time::unscaledDeltaTime());
}

void AudioSystem::shutdown() {
    AudioMixer::get().shutdown();
}

} // namespace engine
