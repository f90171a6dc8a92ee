// The sound output behind the mixer: OpenAL Soft on a machine with an audio device, or the null backend.
//
// The mixer owns the playback clocks and tells the backend what to start, stop and change; a backend only
// makes it audible. So whether a source is playing, and where its clip stands, is the same on every backend,
// headless or not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

struct VoiceSettings {
    float gain = 1;  // volume times one-shot scale; 0 while muted
    float pitch = 1; // playback rate
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // voice is a mixer slot in [0, AudioMixer::MAX_VOICES).
    virtual void start(int voice, const AudioClip& clip, float offsetSeconds,
                       const VoiceSettings& settings) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void apply(int voice, const VoiceSettings& settings) = 0;
    virtual void setListener(float gain, bool lowPassEnabled, float cutoffHz) = 0;
    // The clip is going away: drop any device copy of its samples.
    virtual void releaseClip(uint64_t clipSerial) = 0;
};

// Silence: every call is accepted and nothing is heard.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void start(int, const AudioClip&, float, const VoiceSettings&) override {}
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void apply(int, const VoiceSettings&) override {}
    void setListener(float, bool, float) override {}
    void releaseClip(uint64_t) override {}
};

// Opens the default OpenAL device; nullptr with the reason in error when there is none.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error);

} // namespace engine
