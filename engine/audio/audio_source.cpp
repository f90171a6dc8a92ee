/*
 * Plays one main clip, tracked by m_voice, plus any number of one-shots that are known to the
 * mixer only by their owner pointer. Calls on m_voice reach the main clip alone, while the "Owned"
 * calls reach the one-shots as well. m_voice may outlive its voice: the mixer then reads it as
 * stopped, so it needs no clearing when a clip runs out.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    // The mixer keeps this as a raw owner pointer, so no voice may still carry it once the object
    // is gone.
    AudioMixer::get().stopOwned(this);
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    // One-shots go on sounding; only the main clip is stopped.
    AudioMixer::get().stop(m_voice);
    m_voice = 0;
    m_clip = std::move(clip);
}

void AudioSource::play() {
    if (!m_clip || !isActiveAndEnabled()) return;
    AudioMixer& mixer = AudioMixer::get();
    // Stopping first frees the slot, so a restart finds a voice even when the pool was full.
    mixer.stop(m_voice);
    // With every voice sounding the clip is dropped and the source reads as stopped.
    m_voice = mixer.play(this, m_clip, {gain(), m_pitch, m_loop});
}

void AudioSource::stop() {
    AudioMixer::get().stopOwned(this);
    m_voice = 0;
}

void AudioSource::pause() {
    AudioMixer::get().pauseOwned(this);
}

void AudioSource::unPause() {
    if (isActiveAndEnabled()) AudioMixer::get().resumeOwned(this);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    const float scale = std::max(0.0f, volumeScale);
    // The gain already includes scale for the first start; scale is passed again so that later
    // volume changes can reapply it. The id is dropped, so a one-shot cannot be stopped or moved
    // on its own.
    AudioMixer::get().play(this, std::move(clip), {gain() * scale, m_pitch, false}, 0, scale);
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
    // Only the main voice changes, as one-shots are started without looping.
    AudioMixer::get().setLoop(m_voice, loop);
}
void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer::get().applyOwned(this, gain(), m_pitch);
}
void AudioSource::setPitch(float pitch) {
    m_pitch = std::max(0.0f, pitch);
    AudioMixer::get().applyOwned(this, gain(), m_pitch);
}
void AudioSource::setMute(bool mute) {
    m_mute = mute;
    // A muted voice keeps running at gain 0, so unmuting picks it up where its clock has got to.
    AudioMixer::get().applyOwned(this, gain(), m_pitch);
}

// The first enable happens inside addComponent, before a builder or template has set the clip, so the
// first automatic play waits for Start; later enables play at once.
void AudioSource::OnEnable() {
    if (m_playOnAwake && hasStarted()) play();
}

void AudioSource::Start() {
    // The isPlaying test keeps a clip that was already started by hand from being restarted.
    if (m_playOnAwake && !isPlaying()) play();
}

void AudioSource::OnDisable() {
    stop();
}

void AudioSource::OnDestroy() {
    stop();
}

} // namespace engine
