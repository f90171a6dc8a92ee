// OpenAL Soft output: one AL source per mixer voice, one AL buffer per clip, and an EFX low-pass filter on
// every source's direct path when the device offers the extension.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace engine {

namespace {

// The lowest pitch OpenAL accepts is above 0; a voice at pitch 0 is held paused instead.
constexpr float MIN_AL_PITCH = 0.01f;
// EFX's low-pass has a fixed reference frequency; the cut-off maps to the gain left at that frequency.
constexpr float EFX_LOWPASS_REFERENCE_HZ = 5000.0f;

// Sources and buffers are made on first use and then kept. Two flags per voice say why it is
// silent, m_paused for the caller's pause and m_heldByPitch for a pitch too low to pass on; pause,
// resume and applyTo keep them apart so that lifting one does not override the other. Voice
// numbers are not checked here and must lie in 0 to MAX_VOICES - 1.
class OpenAlBackend final : public AudioBackend {
public:
    // Takes over the device and the context, which the destructor destroys. The context must be
    // current already, since AL calls act on the current one.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {
        if (alcIsExtensionPresent(m_device, "ALC_EXT_EFX")) {
            m_genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
            m_deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
            m_filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
            m_filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
            if (m_genFilters && m_deleteFilters && m_filteri && m_filterf) {
                m_genFilters(1, &m_filter);
                m_filteri(m_filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
                // Stays false if an entry point is missing or the filter could not be made; the
                // later filter steps are then skipped.
                m_hasFilter = alGetError() == AL_NO_ERROR;
            }
        }
    }

    ~OpenAlBackend() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
        // holds.
        for (ALuint& s : m_sources)
            if (s) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
                alDeleteSources(1, &s);
            }
        for (auto& [serial, buffer] : m_buffers)
            alDeleteBuffers(1, &buffer);
        if (m_hasFilter) m_deleteFilters(1, &m_filter);
        // The context is released before it is destroyed, and the device closes only once its
        // context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    const char* name() const override { return "openal"; }

    void start(int voice, const AudioClip& clip, float offsetSeconds,
               const VoiceSettings& settings) override {
        ALuint source = sourceFor(voice);
        ALuint buffer = bufferFor(clip);
        // Either is 0 on failure, or the buffer for a clip without samples; the voice's source and
        // flags are then left as they were.
        if (!source || !buffer) return;
        // OpenAL rejects a new buffer on a playing or paused source, so the stop comes first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        // A fresh start: nothing of the slot's last voice carries over.
        m_heldByPitch[size_t(voice)] = false;
        m_paused[size_t(voice)] = true; // keeps applyTo from starting it before the offset is set
        applyTo(voice, source, settings);
        alSourcef(source, AL_SEC_OFFSET, offsetSeconds);
        m_paused[size_t(voice)] = false;
        // At a pitch below MIN_AL_PITCH, applyTo has just set the hold; the offset then waits in
        // the source until apply brings a playable pitch.
        if (!m_heldByPitch[size_t(voice)]) alSourcePlay(source);
    }

    void stop(int voice) override {
        if (ALuint s = m_sources[size_t(voice)]) {
            alSourceStop(s);
            // With no buffer bound, a later apply that lifts a pitch hold finds nothing to
            // restart.
            alSourcei(s, AL_BUFFER, 0);
        }
        m_paused[size_t(voice)] = false;
    }

    void pause(int voice) override {
        if (ALuint s = m_sources[size_t(voice)]) alSourcePause(s);
        // Recorded so that applyTo does not start the source when its pitch rises again during the
        // pause.
        m_paused[size_t(voice)] = true;
    }

    void resume(int voice) override {
        m_paused[size_t(voice)] = false;
        // A voice still held by its pitch stays silent; applyTo starts it once the pitch allows,
        // as m_paused is now clear.
        if (ALuint s = m_sources[size_t(voice)]; s && !m_heldByPitch[size_t(voice)]) alSourcePlay(s);
    }

    void apply(int voice, const VoiceSettings& settings) override {
        if (ALuint s = m_sources[size_t(voice)]) applyTo(voice, s, settings);
    }

    void setListener(float gain, bool lowPassEnabled, float cutoffHz) override {
        alListenerf(AL_GAIN, gain);
        // Remembered so that sourceFor can give the same filter to sources made later.
        m_lowPass = lowPassEnabled && m_hasFilter;
        if (m_hasFilter) {
            // A first-order low-pass at cutoffHz leaves 1 / sqrt(1 + (f / fc)^2) of the signal at f.
            const float ratio = EFX_LOWPASS_REFERENCE_HZ / std::max(cutoffHz, 1.0f);
            // A cut-off of 5000 Hz gives ratio 1 and a gain of about 0.71; 500 Hz gives ratio 10
            // and about 0.1. The floor of 1 Hz above avoids a division by zero.
            const float gainHf = std::clamp(1.0f / std::sqrt(1.0f + ratio * ratio), 0.0f, 1.0f);
            m_filterf(m_filter, AL_LOWPASS_GAIN, 1.0f);
            m_filterf(m_filter, AL_LOWPASS_GAINHF, gainHf);
        }
        // A source copies the filter's settings when it is attached, so a changed filter has to be
        // attached again to take effect.
        for (ALuint s : m_sources)
            if (s && m_hasFilter)
                alSourcei(s, AL_DIRECT_FILTER, m_lowPass ? ALint(m_filter) : AL_FILTER_NULL);
    }

    void releaseClip(uint64_t clipSerial) override {
        auto it = m_buffers.find(clipSerial);
        if (it == m_buffers.end()) return;
        // A source still holding the buffer would make the delete fail.
        for (ALuint s : m_sources) {
            if (!s) continue;
            ALint bound = 0;
            // Asks for the binding, not the play state: a source that has played to its end still
            // holds its buffer.
            alGetSourcei(s, AL_BUFFER, &bound);
            if (ALuint(bound) == it->second) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &it->second);
        m_buffers.erase(it);
    }

private:
    ALuint sourceFor(int voice) {
        ALuint& s = m_sources[size_t(voice)];
        if (!s) {
            // Clears any older error, so the check below sees only what alGenSources did.
            alGetError();
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) {
                // The slot stays empty, so the next start of this voice tries again.
                s = 0;
                return 0;
            }
            // Every sound of the game is heard flat, wherever its object stands.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            // Zero distance from the listener means no panning and no fading with distance.
            alSource3f(s, AL_POSITION, 0, 0, 0);
            if (m_hasFilter) alSourcei(s, AL_DIRECT_FILTER, m_lowPass ? ALint(m_filter) : AL_FILTER_NULL);
        }
        return s;
    }

    ALuint bufferFor(const AudioClip& clip) {
        // Keyed by the clip's serial; an entry lasts until releaseClip or the destructor removes
        // it.
        if (auto it = m_buffers.find(clip.serial()); it != m_buffers.end()) return it->second;
        if (clip.samples().empty()) return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 samples of 16 bits, counted over all channels, are passed as
        // 2000.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip.samples().data(), ALsizei(clip.samples().size() * sizeof(int16_t)),
                     clip.frequency());
        // Covers both the generation and the upload. A failure is not cached, so a later start
        // tries the upload again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        m_buffers.emplace(clip.serial(), buffer);
        return buffer;
    }

    void applyTo(int voice, ALuint source, const VoiceSettings& settings) {
        alSourcef(source, AL_GAIN, std::max(0.0f, settings.gain));
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        // A pitch of 0.005 holds the voice, and the source gets the valid value 1.0 meanwhile; a
        // pitch of 12 is cut to 10.
        const bool hold = settings.pitch < MIN_AL_PITCH;
        alSourcef(source, AL_PITCH, hold ? 1.0f : std::min(settings.pitch, 10.0f));
        bool& held = m_heldByPitch[size_t(voice)];
        // Only a change of the hold pauses or plays the source. Without that, each apply would
        // start a finished sound again.
        if (hold && !held) {
            alSourcePause(source);
        } else if (!hold && held && !m_paused[size_t(voice)]) {
            // A voice stopped during a hold still has its flag set but no buffer, and must not be
            // played.
            ALint bound = 0;
            alGetSourcei(source, AL_BUFFER, &bound);
            if (bound) alSourcePlay(source);
        }
        // Updated even while the voice is paused, because resume reads it to decide whether to
        // play.
        held = hold;
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    // 0 marks a slot whose source has not been made.
    std::array<ALuint, AudioMixer::MAX_VOICES> m_sources{};
    std::array<bool, AudioMixer::MAX_VOICES> m_paused{};
    std::array<bool, AudioMixer::MAX_VOICES> m_heldByPitch{};
    std::unordered_map<uint64_t, ALuint> m_buffers;
    LPALGENFILTERS m_genFilters = nullptr;
    LPALDELETEFILTERS m_deleteFilters = nullptr;
    LPALFILTERI m_filteri = nullptr;
    LPALFILTERF m_filterf = nullptr;
    ALuint m_filter = 0;
    bool m_hasFilter = false;
    bool m_lowPass = false;
};

// While OpenAL probes its drivers, ALSA and OpenAL print a dozen lines to stderr on a machine without
// sound hardware; the game says it once, in its own log, instead.
class QuietStderr {
public:
    // Redirects the descriptor itself, so output that libraries write is caught too. It holds for
    // the whole process, other threads included, until the destructor runs. The flush first sends
    // text already buffered to the real stderr.
    QuietStderr() {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If either descriptor is missing, stderr stays as it is.
        if (m_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Sends text still buffered to the null device before the real stderr returns.
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

} // namespace

// Returns null with the reason in error on failure. On success the backend owns both handles, and
// the context is current, as its constructor needs.
std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& error) {
    QuietStderr quiet;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no OpenAL device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context is null if its creation failed; otherwise it must go before the device
        // closes.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the OpenAL device gave no context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

} // namespace engine
