// Downloaded images: PNG and JPEG headers and data through the probe and the capped decoder.
#include "engine/core/log.h"
#include "engine/data/image.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::span<const uint8_t> bytes(data, size);
    std::string error;
    (void)engine::probeImage(bytes, &error);
    // A small cap keeps each run fast and still crosses every size check.
    (void)engine::decodeImage(bytes, 256, &error);
    return 0;
}
