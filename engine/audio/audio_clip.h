// AudioClip: decoded sound data (16-bit PCM, mono or stereo) read from WAV or Ogg Vorbis.
//
// Clips are shared: sources hold them by std::shared_ptr, so the resource cache can tell when nothing uses
// one any more. A backend may keep a device copy of the samples; it is released with the clip.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    // Interleaved frames; channels is 1 or 2.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decoders report what was wrong in error and give nullptr; they never throw on bad data.
    static AudioClipPtr fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error);
    static AudioClipPtr fromOgg(std::span<const uint8_t> bytes, std::string name, std::string& error);
    // By the file's extension (.wav or .ogg); logs one line naming the file when it cannot be read.
    static AudioClipPtr loadFile(const std::string& path);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames per channel.
    size_t frameCount() const { return m_frames; }
    // Seconds.
    float length() const { return m_length; }
    const std::vector<int16_t>& samples() const { return m_samples; }
    // Unique for the life of the program, so backends can key device buffers without pointer reuse.
    uint64_t serial() const { return m_serial; }

private:
    std::string m_name;
    int m_channels = 1;
    int m_frequency = 44100;
    size_t m_frames = 0;
    float m_length = 0;
    std::vector<int16_t> m_samples;
    uint64_t m_serial = 0;
};

} // namespace engine
