/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples held in memory. loadFile reads the
 * whole file, picks a decoder by the extension and logs the error text that decoder leaves behind.
 * Both decoders finish by handing their samples to the constructor, which trims them to whole
 * frames and derives the length. Each clip also takes a serial from a shared counter, and the
 * destructor passes it to the mixer so the backend can let go of what it keeps for that clip.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace engine {

namespace {

// Atomic, so clips built on different threads still get distinct serials. Counting starts at 1, so
// 0 is not handed out.
std::atomic<uint64_t> s_nextSerial{1};

// Assembles the value low byte first, as RIFF stores it, so neither the host's byte order nor the
// pointer's alignment matters. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Only s is folded to lower case (ASCII letters), so the suffix must be given in lower case:
// "Bird.WAV" matches ".wav".
bool endsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

} // namespace

// Any channel count other than 2 becomes mono and a frequency of 0 or less becomes 44100, so the
// divisions below never divide by zero. Five stereo samples make 2 frames and the fifth is cut;
// 88200 stereo samples at 44100 Hz make 44100 frames, a length of 1 second.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_channels(channels == 2 ? 2 : 1),
      m_frequency(frequency > 0 ? frequency : 44100), m_samples(std::move(samples)),
      m_serial(s_nextSerial++) {
    // A trailing half frame of a stereo clip cannot be played.
    m_frames = m_samples.size() / size_t(m_channels);
    m_samples.resize(m_frames * size_t(m_channels));
    m_length = float(double(m_frames) / double(m_frequency));
}

AudioClip::~AudioClip() {
    // A voice holds its clip by shared_ptr, so this cannot run while a voice still uses the clip.
    AudioMixer::clipDestroyed(m_serial);
}

// Walks the RIFF chunks in file order, takes the layout from "fmt " and returns as soon as it has
// converted the first "data" chunk. Other chunks are skipped, and whatever follows the data is not
// read.
AudioClipPtr AudioClip::fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes. This test also keeps body within n, so the unsigned
    // subtraction for available cannot wrap.
    while (pos + 8 <= n) {
        const uint8_t* chunk = d + pos;
        const uint32_t size = readU32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The declared size and the bytes present are both checked, because the fields read
            // below reach up to offset 15 of the body.
            if (size < 16 || available < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            uint16_t format = readU16(d + body);
            channels = readU16(d + body + 2);
            rate = readU32(d + body + 4);
            bits = readU16(d + body + 14);
            // An extensible header keeps the real encoding in its sub-format. If it is too short
            // for that, format stays 0xFFFE and the PCM test below rejects it.
            if (format == WAVE_FORMAT_EXTENSIBLE && size >= 40 && available >= 40)
                format = readU16(d + body + 24); // first two bytes of the sub-format GUID
            if (format != WAVE_FORMAT_PCM) {
                error = "unsupported encoding " + std::to_string(format) + " (PCM only)";
                return nullptr;
            }
            if (channels != 1 && channels != 2) {
                error = "unsupported channel count " + std::to_string(channels);
                return nullptr;
            }
            if (bits != 8 && bits != 16) {
                error = "unsupported sample size " + std::to_string(bits) + " bits";
                return nullptr;
            }
            if (rate == 0 || rate > 384000) {
                error = "bad sample rate " + std::to_string(rate);
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format, bits would still be 0 and the division into samples below would
            // divide by zero.
            if (!haveFormat) {
                error = "data chunk before format chunk";
                return nullptr;
            }
            // Writers that stream often leave the size at 0: take what the file holds. A size beyond the end
            // is a cut file: it is read to what it holds, never trusted, and said once.
            if (size > available)
                Log::warningf(
                    "WAV '{}': the data chunk declares {} bytes but the file holds {}; reading what "
                    "is there",
                    name, size, available);
            size_t bytesHere = (size == 0 || size > available) ? available : size;
            const size_t bytesPerSample = bits / 8u;
            const size_t count = bytesHere / bytesPerSample;
            // At least one whole frame is required: 3 bytes of 16-bit stereo give a count of 1,
            // below 2 channels, and are refused.
            if (count < channels) {
                error = "no samples: the file ends where its data begins";
                return nullptr;
            }
            std::vector<int16_t> samples(count);
            const uint8_t* s = d + body;
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so they are centred and
                // scaled up: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                for (size_t i = 0; i < count; ++i)
                    samples[i] = int16_t((int(s[i]) - 128) * 256);
            } else {
                for (size_t i = 0; i < count; ++i)
                    samples[i] = int16_t(readU16(s + 2 * i));
            }
            return std::make_shared<AudioClip>(std::move(name), channels, int(rate), std::move(samples));
        }
        // Chunks are padded to an even size.
        const size_t step = size_t(size) + (size & 1u);
        // A chunk of size 5 occupies 6 bytes. One that runs past the end stops the walk, and the
        // error below then depends on whether a format was found before it.
        if (step > available) break;
        pos = body + step;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

AudioClipPtr AudioClip::fromOgg(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    // The decoder takes the length as an int, so larger input has to be refused before the cast.
    if (bytes.size() > size_t(0x7fffffff)) {
        error = "file too large";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    // Returns the frames per channel, or a negative number on failure. The library allocates
    // output with malloc, so every path out of this function has to free it.
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) {
        std::free(output);
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (channels == 1 || channels == 2) {
        samples.assign(output, output + size_t(frames) * size_t(channels));
    } else if (channels > 2) {
        // Our sources are mono or stereo: keep the front pair.
        samples.resize(size_t(frames) * 2);
        // With 6 channels, frame 1 is read from output[6] and output[7] and lands in samples[2]
        // and samples[3].
        for (size_t f = 0; f < size_t(frames); ++f) {
            samples[2 * f] = output[f * size_t(channels)];
            samples[2 * f + 1] = output[f * size_t(channels) + 1];
        }
        channels = 2;
    } else {
        std::free(output);
        error = "stream without channels";
        return nullptr;
    }
    std::free(output);
    return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(samples));
}

AudioClipPtr AudioClip::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Audio clip {}: cannot open the file", path);
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = path;
    // The folder goes first, so a dot in a folder name cannot cut the name short:
    // "Sounds/Bird.Idle.wav" becomes "Bird.Idle".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    std::string error;
    AudioClipPtr clip;
    if (endsWith(path, ".wav"))
        clip = fromWav(bytes, name, error);
    else if (endsWith(path, ".ogg"))
        clip = fromOgg(bytes, name, error);
    else
        error = "unknown sound format (expected .wav or .ogg)";
    if (!clip) Log::errorf("Audio clip {}: {}", path, error);
    return clip;
}

} // namespace engine
