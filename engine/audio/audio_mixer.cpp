/*
 * Keeps a fixed pool of voices whose own clocks, not the backend, decide where playback stands and
 * when it ends. play fills a free slot and returns an id made of slot and generation; later calls
 * resolve that id through slot(), which turns stale ones away, then change the Voice and pass the
 * change to the backend. update moves the clocks and frees voices that have run out. Since the
 * voices hold the full playback state, useBackend can swap the output and restart them in place.
 * Nothing here locks, so calls must not overlap across threads.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Never destroyed: clips held in static caches may be released after everything else has gone.
AudioMixer* s_mixer = nullptr;

constexpr uint32_t SLOT_BITS = 8;
static_assert(AudioMixer::MAX_VOICES <= (1 << SLOT_BITS));
// The slot sits in the low 8 bits and the generation in the 24 above: slot 5 at generation 3 gives
// 3 * 256 + 5 = 773.
VoiceId makeId(int slot, uint32_t generation) {
    return (generation << SLOT_BITS) | uint32_t(slot);
}
} // namespace

// Starting on the null backend means m_backend can be called without a null check, even before
// openDevice.
AudioMixer::AudioMixer() : m_backend(std::make_unique<NullAudioBackend>()) {}

AudioMixer& AudioMixer::get() {
    if (!s_mixer) s_mixer = new AudioMixer();
    return *s_mixer;
}

// On failure the current backend stays in place and voices keep running on it. The warning is
// logged once, until reset() clears the flag.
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

// Sounding voices are stopped on the old backend first, because it is destroyed by the assignment,
// but their Voice entries are left alone so the loop below can restart them. Passing nullptr
// selects the null backend.
void AudioMixer::useBackend(std::unique_ptr<AudioBackend> backend) {
    for (int s = 0; s < MAX_VOICES; ++s)
        if (m_voices[size_t(s)].state != State::Stopped) m_backend->stop(s);
    m_backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    pushListener();
    // Voices that were sounding carry on where their clocks stand.
    for (int s = 0; s < MAX_VOICES; ++s) {
        Voice& v = m_voices[size_t(s)];
        if (v.state == State::Stopped) continue;
        m_backend->start(s, *v.clip, float(v.time), v.settings);
        // start() begins playback, so a paused voice has to be paused again to match its state.
        if (v.state == State::Paused) m_backend->pause(s);
    }
}

void AudioMixer::shutdown() {
    // Voices are freed before the switch; otherwise useBackend would start them again on the null
    // backend.
    for (int s = 0; s < MAX_VOICES; ++s)
        if (m_voices[size_t(s)].state != State::Stopped) freeSlot(s);
    useBackend(nullptr);
}

// Gives the slot index, or -1 when the id is 0, out of range, or names a voice that has ended. If
// slot 5 has moved on to generation 4, id 773 (generation 3) no longer matches, so an old holder
// cannot touch the new voice.
int AudioMixer::slot(VoiceId voice) const {
    const int s = int(voice & ((1u << SLOT_BITS) - 1));
    if (voice == 0 || s >= MAX_VOICES) return -1;
    const Voice& v = m_voices[size_t(s)];
    return v.state != State::Stopped && v.generation == (voice >> SLOT_BITS) ? s : -1;
}

// The backend is stopped before the Voice is cleared, since clearing may drop the last reference
// to the clip and so release its data in the backend. The generation survives, so that the next
// play in this slot gets a new id.
void AudioMixer::freeSlot(int s) {
    Voice& v = m_voices[size_t(s)];
    if (v.state != State::Stopped) m_backend->stop(s);
    const uint32_t generation = v.generation;
    v = Voice{};
    v.generation = generation;
}

VoiceId AudioMixer::play(const void* owner, AudioClipPtr clip, const VoiceSettings& settings,
                         float offsetSeconds, float scale) {
    if (!clip) return 0;
    for (int s = 0; s < MAX_VOICES; ++s) {
        Voice& v = m_voices[size_t(s)];
        if (v.state != State::Stopped) continue;
        // Generation 0 never names a voice, so the id is never 0.
        v.generation = (v.generation + 1) & ((1u << (32 - SLOT_BITS)) - 1);
        if (v.generation == 0) v.generation = 1;
        v.clip = std::move(clip);
        v.owner = owner;
        v.scale = scale;
        v.settings = settings;
        // The offset is held within the clip. Starting at the very end is allowed; the next update
        // then ends the voice or wraps it.
        v.time = std::clamp(double(offsetSeconds), 0.0, double(v.clip->length()));
        v.state = State::Playing;
        m_backend->start(s, *v.clip, float(v.time), v.settings);
        return makeId(s, v.generation);
    }
    return 0;
}

void AudioMixer::stop(VoiceId voice) {
    if (int s = slot(voice); s >= 0) freeSlot(s);
}

void AudioMixer::pause(VoiceId voice) {
    int s = slot(voice);
    // Only a playing voice can be paused, so a repeated call does not reach the backend twice.
    if (s < 0 || m_voices[size_t(s)].state != State::Playing) return;
    m_voices[size_t(s)].state = State::Paused;
    m_backend->pause(s);
}

void AudioMixer::resume(VoiceId voice) {
    int s = slot(voice);
    if (s < 0 || m_voices[size_t(s)].state != State::Paused) return;
    m_voices[size_t(s)].state = State::Playing;
    m_backend->resume(s);
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
    int s = slot(voice);
    if (s < 0) return;
    m_voices[size_t(s)].settings.loop = loop;
    m_backend->apply(s, m_voices[size_t(s)].settings);
}

// Moves by stopping and starting again at the new offset, then restores the pause if there was
// one. The voice keeps its slot and id.
void AudioMixer::setTime(VoiceId voice, float seconds) {
    int s = slot(voice);
    if (s < 0) return;
    Voice& v = m_voices[size_t(s)];
    v.time = std::clamp(double(seconds), 0.0, double(v.clip->length()));
    m_backend->stop(s);
    m_backend->start(s, *v.clip, float(v.time), v.settings);
    if (v.state == State::Paused) m_backend->pause(s);
}

AudioMixer::State AudioMixer::state(VoiceId voice) const {
    int s = slot(voice);
    return s >= 0 ? m_voices[size_t(s)].state : State::Stopped;
}

float AudioMixer::time(VoiceId voice) const {
    int s = slot(voice);
    return s >= 0 ? float(m_voices[size_t(s)].time) : 0.0f;
}

void AudioMixer::stopOwned(const void* owner) {
    for (int s = 0; s < MAX_VOICES; ++s)
        if (m_voices[size_t(s)].state != State::Stopped && m_voices[size_t(s)].owner == owner) freeSlot(s);
}

void AudioMixer::pauseOwned(const void* owner) {
    // Freed slots need no check here, because pause() resolves the id through slot(), which
    // rejects stopped voices.
    for (int s = 0; s < MAX_VOICES; ++s)
        if (m_voices[size_t(s)].owner == owner) pause(makeId(s, m_voices[size_t(s)].generation));
}

void AudioMixer::resumeOwned(const void* owner) {
    for (int s = 0; s < MAX_VOICES; ++s)
        if (m_voices[size_t(s)].owner == owner) resume(makeId(s, m_voices[size_t(s)].generation));
}

void AudioMixer::applyOwned(const void* owner, float gain, float pitch) {
    for (int s = 0; s < MAX_VOICES; ++s) {
        Voice& v = m_voices[size_t(s)];
        if (v.state == State::Stopped || v.owner != owner) continue;
        // The voice's own scale is kept apart so that volume changes preserve it: a one-shot at
        // scale 0.4 gets gain 0.2 when its source goes to 0.5.
        v.settings.gain = gain * v.scale;
        v.settings.pitch = pitch;
        m_backend->apply(s, v.settings);
    }
}

int AudioMixer::voicesInUse() const {
    return int(std::count_if(m_voices.begin(), m_voices.end(),
                             [](const Voice& v) { return v.state != State::Stopped; }));
}

void AudioMixer::update(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    for (int s = 0; s < MAX_VOICES; ++s) {
        Voice& v = m_voices[size_t(s)];
        if (v.state != State::Playing) continue;
        const double length = v.clip->length();
        // At pitch 0 the clock stands still, so the voice stays in use until it is stopped.
        v.time += double(dt) * double(std::max(0.0f, v.settings.pitch));
        if (v.time < length) continue;
        // A looping voice keeps its overshoot: a 2 s clip at 2.05 s goes on from 0.05 s. A clip of
        // length 0 is held at 0, because fmod by zero gives NaN.
        if (!v.settings.loop)
            freeSlot(s);
        else
            v.time = length > 0 ? std::fmod(v.time, length) : 0.0;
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

// Sends all listener settings together, so a new backend gets the current state from one call.
void AudioMixer::pushListener() {
    m_backend->setListener(m_listenerVolume, m_lowPassEnabled, m_lowPassCutoff);
}

void AudioMixer::reset() {
    // Slots keep their generation here too, so ids from before a reset stay stale.
    for (int s = 0; s < MAX_VOICES; ++s)
        freeSlot(s);
    m_listenerVolume = 1;
    m_lowPassEnabled = false;
    m_lowPassCutoff = 5000;
    m_deviceFailureLogged = false;
    useBackend(nullptr);
}

void AudioMixer::clipDestroyed(uint64_t serial) {
    // Goes around get() so that destroying a clip does not create a mixer. With no mixer there is
    // no backend to tell.
    if (s_mixer) s_mixer->m_backend->releaseClip(serial);
}

} // namespace engine
