#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

namespace {
// The scale each one-shot voice was started with, so a change of the source's volume keeps it.
std::array<float, AudioMixer::MAX_VOICES> s_oneShotScale{};
} // namespace

AudioSource::~AudioSource() {
    stopOneShots();
    AudioMixer::get().release(m_voice);
}

int AudioSource::voice() {
    if (m_voice < 0) m_voice = AudioMixer::get().acquire(this);
    return m_voice;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    if (m_voice >= 0) AudioMixer::get().stop(m_voice);
    m_clip = std::move(clip);
}

void AudioSource::play() {
    if (!m_clip || !isActiveAndEnabled()) return;
    const int v = voice();
    if (v < 0) return;
    AudioMixer::get().play(v, m_clip, {gain(1), m_pitch, m_loop});
}

void AudioSource::stop() {
    if (m_voice >= 0) AudioMixer::get().stop(m_voice);
    stopOneShots();
}

void AudioSource::pause() {
    AudioMixer& mixer = AudioMixer::get();
    for (int v = 0; v < AudioMixer::MAX_VOICES; ++v)
        if (mixer.owner(v) == this) mixer.pause(v);
}

void AudioSource::unPause() {
    if (!isActiveAndEnabled()) return;
    AudioMixer& mixer = AudioMixer::get();
    for (int v = 0; v < AudioMixer::MAX_VOICES; ++v)
        if (mixer.owner(v) == this) mixer.resume(v);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioMixer& mixer = AudioMixer::get();
    const int v = mixer.acquire(this, true);
    if (v < 0) return; // every voice is sounding: this one is dropped
    const float scale = std::max(0.0f, volumeScale);
    s_oneShotScale[size_t(v)] = scale;
    mixer.play(v, std::move(clip), {gain(scale), m_pitch, false});
}

bool AudioSource::isPlaying() const {
    return AudioMixer::get().state(m_voice) == AudioMixer::State::Playing;
}
bool AudioSource::isPaused() const {
    return AudioMixer::get().state(m_voice) == AudioMixer::State::Paused;
}
float AudioSource::time() const {
    return AudioMixer::get().time(m_voice);
}

void AudioSource::setTime(float seconds) {
    AudioMixer::get().setTime(m_voice, seconds);
}

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    pushSettings();
}
void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    pushSettings();
}
void AudioSource::setPitch(float pitch) {
    m_pitch = std::max(0.0f, pitch);
    pushSettings();
}
void AudioSource::setMute(bool mute) {
    m_mute = mute;
    pushSettings();
}

void AudioSource::pushSettings() {
    AudioMixer& mixer = AudioMixer::get();
    for (int v = 0; v < AudioMixer::MAX_VOICES; ++v) {
        if (mixer.owner(v) != this) continue;
        if (mixer.isOneShot(v))
            mixer.apply(v, {gain(s_oneShotScale[size_t(v)]), m_pitch, false});
        else
            mixer.apply(v, {gain(1), m_pitch, m_loop});
    }
}

void AudioSource::stopOneShots() {
    AudioMixer& mixer = AudioMixer::get();
    for (int v = 0; v < AudioMixer::MAX_VOICES; ++v)
        if (mixer.owner(v) == this && mixer.isOneShot(v)) mixer.stop(v);
}

// The first enable happens inside addComponent, before a builder or template has set the clip, so the
// first automatic play waits for Start; later enables play at once.
void AudioSource::OnEnable() {
    if (m_playOnAwake && hasStarted()) play();
}

void AudioSource::Start() {
    if (m_playOnAwake && !isPlaying()) play();
}

void AudioSource::OnDisable() {
    stop();
}

void AudioSource::OnDestroy() {
    stop();
    AudioMixer::get().release(m_voice);
    m_voice = -1;
}

} // namespace engine
