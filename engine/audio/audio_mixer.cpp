#include "engine/audio/audio_mixer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Never destroyed: clips held in static caches may be released after everything else has gone.
AudioMixer* s_mixer = nullptr;
} // namespace

AudioMixer::AudioMixer() : m_backend(std::make_unique<NullAudioBackend>()) {}

AudioMixer& AudioMixer::get() {
    if (!s_mixer) s_mixer = new AudioMixer();
    return *s_mixer;
}

bool AudioMixer::openDevice() {
    std::string error;
    auto backend = openOpenAlBackend(error);
    if (!backend) {
        if (!m_deviceFailureLogged) Log::warningf("Audio: no audio device ({}); the game runs silent", error);
        m_deviceFailureLogged = true;
        return false;
    }
    useBackend(std::move(backend));
    return true;
}

void AudioMixer::useBackend(std::unique_ptr<AudioBackend> backend) {
    for (int v = 0; v < MAX_VOICES; ++v)
        if (m_voices[size_t(v)].inUse && m_voices[size_t(v)].state != State::Stopped) m_backend->stop(v);
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    pushListener();
    // Voices that were sounding carry on where their clocks stand.
    for (int v = 0; v < MAX_VOICES; ++v) {
        Voice& voice = m_voices[size_t(v)];
        if (!voice.inUse || voice.state == State::Stopped || !voice.clip) continue;
        m_backend->start(v, *voice.clip, float(voice.time), voice.settings);
        if (voice.state == State::Paused) m_backend->pause(v);
    }
}

void AudioMixer::shutdown() {
    for (int v = 0; v < MAX_VOICES; ++v)
        if (m_voices[size_t(v)].inUse) stop(v);
    useBackend(nullptr);
}

int AudioMixer::acquire(const void* owner, bool oneShot) {
    for (int v = 0; v < MAX_VOICES; ++v) {
        Voice& voice = m_voices[size_t(v)];
        if (voice.inUse) continue;
        voice = Voice{};
        voice.inUse = true;
        voice.owner = owner;
        voice.oneShot = oneShot;
        return v;
    }
    return -1;
}

void AudioMixer::release(int voice) {
    if (!valid(voice)) return;
    Voice& v = m_voices[size_t(voice)];
    if (v.state != State::Stopped) m_backend->stop(voice);
    v = Voice{};
}

void AudioMixer::play(int voice, AudioClipPtr clip, const VoiceSettings& settings, float offsetSeconds) {
    if (!valid(voice)) return;
    Voice& v = m_voices[size_t(voice)];
    if (v.state != State::Stopped) m_backend->stop(voice);
    v.clip = std::move(clip);
    v.settings = settings;
    if (!v.clip) {
        v.state = State::Stopped;
        v.time = 0;
        return;
    }
    v.time = std::clamp(double(offsetSeconds), 0.0, double(v.clip->length()));
    v.state = State::Playing;
    m_backend->start(voice, *v.clip, float(v.time), v.settings);
}

void AudioMixer::endVoice(int voice) {
    Voice& v = m_voices[size_t(voice)];
    if (v.state != State::Stopped) m_backend->stop(voice);
    v.state = State::Stopped;
    v.time = 0;
    if (v.oneShot) v = Voice{};
}

void AudioMixer::stop(int voice) {
    if (valid(voice)) endVoice(voice);
}

void AudioMixer::pause(int voice) {
    if (!valid(voice)) return;
    Voice& v = m_voices[size_t(voice)];
    if (v.state != State::Playing) return;
    v.state = State::Paused;
    m_backend->pause(voice);
}

void AudioMixer::resume(int voice) {
    if (!valid(voice)) return;
    Voice& v = m_voices[size_t(voice)];
    if (v.state != State::Paused) return;
    v.state = State::Playing;
    m_backend->resume(voice);
}

void AudioMixer::apply(int voice, const VoiceSettings& settings) {
    if (!valid(voice)) return;
    m_voices[size_t(voice)].settings = settings;
    m_backend->apply(voice, settings);
}

void AudioMixer::setTime(int voice, float seconds) {
    if (!valid(voice)) return;
    Voice& v = m_voices[size_t(voice)];
    if (!v.clip) return;
    v.time = std::clamp(double(seconds), 0.0, double(v.clip->length()));
    if (v.state == State::Stopped) return;
    const bool paused = v.state == State::Paused;
    m_backend->stop(voice);
    m_backend->start(voice, *v.clip, float(v.time), v.settings);
    if (paused) m_backend->pause(voice);
}

AudioMixer::State AudioMixer::state(int voice) const {
    return valid(voice) ? m_voices[size_t(voice)].state : State::Stopped;
}
float AudioMixer::time(int voice) const {
    return valid(voice) ? float(m_voices[size_t(voice)].time) : 0.0f;
}
const void* AudioMixer::owner(int voice) const {
    return valid(voice) ? m_voices[size_t(voice)].owner : nullptr;
}
bool AudioMixer::isOneShot(int voice) const {
    return valid(voice) && m_voices[size_t(voice)].oneShot;
}

int AudioMixer::voicesInUse() const {
    return int(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.inUse; }));
}

void AudioMixer::update(float dt) {
    if (!(dt > 0)) return;
    for (int i = 0; i < MAX_VOICES; ++i) {
        Voice& v = m_voices[size_t(i)];
        if (!v.inUse || v.state != State::Playing || !v.clip) continue;
        const double length = v.clip->length();
        v.time += double(dt) * double(std::max(0.0f, v.settings.pitch));
        if (v.time < length) continue;
        if (v.settings.loop && length > 0)
            v.time = std::fmod(v.time, length);
        else if (!v.settings.loop)
            endVoice(i);
        else
            v.time = 0;
    }
}

void AudioMixer::setListenerVolume(float volume) {
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    pushListener();
}

void AudioMixer::setLowPass(bool enabled, float cutoffHz) {
    m_lowPassEnabled = enabled;
    m_lowPassCutoff = std::clamp(cutoffHz, 10.0f, 22000.0f);
    pushListener();
}

void AudioMixer::pushListener() {
    m_backend->setListener(m_listenerVolume, m_lowPassEnabled, m_lowPassCutoff);
}

void AudioMixer::reset() {
    for (int v = 0; v < MAX_VOICES; ++v)
        release(v);
    m_listenerVolume = 1;
    m_lowPassEnabled = false;
    m_lowPassCutoff = 5000;
    useBackend(nullptr);
}

void AudioMixer::clipDestroyed(uint64_t serial) {
    if (s_mixer) s_mixer->m_backend->releaseClip(serial);
}

} // namespace engine
