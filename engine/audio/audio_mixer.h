// AudioMixer: the voices every audio source plays on, their playback clocks, and the listener settings.
//
// A voice's clock advances with the frame's unscaled time times its pitch (so a paused game, time scale 0,
// still hears its music, and headless runs see clip ends on the same frames as windowed ones). A non-looping
// voice stops when its clip has run out. Voices are a fixed pool: playing allocates nothing.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

#include <array>
#include <memory>

namespace engine {

class AudioMixer {
public:
    static constexpr int MAX_VOICES = 128;

    enum class State : uint8_t { Stopped, Playing, Paused };

    static AudioMixer& get();

    // Tries the audio device; without one logs one line and stays silent on the null backend. Returns
    // whether a device is open.
    bool openDevice();
    void useBackend(std::unique_ptr<AudioBackend> backend);
    const char* backendName() const { return m_backend->name(); }
    // Stops every voice and closes the device (the engine's shutdown).
    void shutdown();

    // A voice for owner; -1 when all are taken. One-shot voices free themselves when they end or stop.
    int acquire(const void* owner, bool oneShot = false);
    void release(int voice);

    void play(int voice, AudioClipPtr clip, const VoiceSettings& settings, float offsetSeconds = 0);
    void stop(int voice);
    void pause(int voice);
    void resume(int voice);
    void apply(int voice, const VoiceSettings& settings);
    void setTime(int voice, float seconds);

    State state(int voice) const;
    float time(int voice) const;
    const void* owner(int voice) const;
    bool isOneShot(int voice) const;
    int voicesInUse() const;

    // Advances every playing voice's clock by dt (unscaled seconds).
    void update(float dt);

    void setListenerVolume(float volume);
    float listenerVolume() const { return m_listenerVolume; }
    void setLowPass(bool enabled, float cutoffHz);
    bool lowPassEnabled() const { return m_lowPassEnabled; }
    float lowPassCutoff() const { return m_lowPassCutoff; }

    // Frees every voice and returns to the null backend and default listener (tests, scene teardown).
    void reset();

    static void clipDestroyed(uint64_t serial);

private:
    AudioMixer();
    struct Voice {
        AudioClipPtr clip;
        double time = 0;
        VoiceSettings settings;
        const void* owner = nullptr;
        State state = State::Stopped;
        bool inUse = false;
        bool oneShot = false;
    };
    bool valid(int voice) const { return voice >= 0 && voice < MAX_VOICES && m_voices[size_t(voice)].inUse; }
    void endVoice(int voice);
    void pushListener();

    std::unique_ptr<AudioBackend> m_backend;
    std::array<Voice, MAX_VOICES> m_voices{};
    float m_listenerVolume = 1;
    bool m_lowPassEnabled = false;
    float m_lowPassCutoff = 5000;
    bool m_deviceFailureLogged = false;
};

} // namespace engine
