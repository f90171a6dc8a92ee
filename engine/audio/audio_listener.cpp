/*
 * Forwards volume and low-pass settings to the one shared mixer, so they act on everything heard
 * and not on a single component's output.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

float AudioListener::volume() {
    return AudioMixer::get().listenerVolume();
}
void AudioListener::setVolume(float volume) {
    AudioMixer::get().setListenerVolume(volume);
}

void AudioLowPassFilter::setCutoffFrequency(float hz) {
    m_cutoff = std::clamp(hz, 10.0f, 22000.0f);
    // While disabled only m_cutoff changes; OnEnable hands it to the mixer later.
    if (isActiveAndEnabled()) AudioMixer::get().setLowPass(true, m_cutoff);
}

void AudioLowPassFilter::OnEnable() {
    AudioMixer::get().setLowPass(true, m_cutoff);
}
void AudioLowPassFilter::OnDisable() {
    AudioMixer::get().setLowPass(false, m_cutoff);
}

} // namespace engine
