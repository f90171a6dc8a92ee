// AudioMixer: the voices every audio source plays on, their playback clocks, and the listener settings.
//
// A voice's clock advances with the frame's unscaled time times its pitch (so a paused game, time scale 0,
// still hears its music, and headless runs see clip ends on the same frames as windowed ones). A voice
// exists while it plays or is paused: when it is stopped or a non-looping clip runs out it goes back to the
// pool, and its id reads as stopped from then on. Voices are a fixed pool: playing allocates nothing.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

#include <array>
#include <memory>

namespace engine {

// 0 is never a voice. Ids are not reused while the program runs (short of 2^24 plays per slot).
using VoiceId = uint32_t;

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

    // Starts clip on a free voice for owner; 0 when every voice is sounding. scale multiplies the gain of
    // every later applyOwned (a one-shot's volume scale).
    VoiceId play(const void* owner, AudioClipPtr clip, const VoiceSettings& settings, float offsetSeconds = 0,
                 float scale = 1);
    void stop(VoiceId voice);
    void pause(VoiceId voice);
    void resume(VoiceId voice);
    void setLoop(VoiceId voice, bool loop);
    // Moves a playing or paused voice within its clip.
    void setTime(VoiceId voice, float seconds);
    State state(VoiceId voice) const;
    float time(VoiceId voice) const;

    // Every voice of one owner (a source and its one-shots).
    void stopOwned(const void* owner);
    void pauseOwned(const void* owner);
    void resumeOwned(const void* owner);
    void applyOwned(const void* owner, float gain, float pitch);
    int voicesInUse() const;

    // Advances every playing voice's clock by dt (unscaled seconds).
    void update(float dt);

    void setListenerVolume(float volume);
    float listenerVolume() const { return m_listenerVolume; }
    void setLowPass(bool enabled, float cutoffHz);
    bool lowPassEnabled() const { return m_lowPassEnabled; }
    float lowPassCutoff() const { return m_lowPassCutoff; }

    // Frees every voice and returns to the null backend and default listener (tests).
    void reset();

    static void clipDestroyed(uint64_t serial);

private:
    AudioMixer();
    struct Voice {
        AudioClipPtr clip;
        double time = 0;
        VoiceSettings settings;
        const void* owner = nullptr;
        float scale = 1;
        uint32_t generation = 0;
        State state = State::Stopped; // Stopped: the slot is free
    };
    int slot(VoiceId voice) const;
    void freeSlot(int slot);
    void pushListener();

    std::unique_ptr<AudioBackend> m_backend;
    std::array<Voice, MAX_VOICES> m_voices{};
    float m_listenerVolume = 1;
    bool m_lowPassEnabled = false;
    float m_lowPassCutoff = 5000;
    bool m_deviceFailureLogged = false;
};

} // namespace engine
