// Sound files: the WAV reader's chunk walk, format checks and sample conversion.
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string error;
    if (auto clip = engine::AudioClip::fromWav(std::span<const uint8_t>(data, size), "fuzz", error))
        (void)clip->length();
    return 0;
}
