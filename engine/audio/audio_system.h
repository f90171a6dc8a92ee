// AudioSystem: plugs the mixer into the frame loop. Headless runs stay on the null backend and never open
// a device; windowed runs try the device and fall back to silence with one log line.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(bool openDevice);
    const char* systemName() const override { return "audio"; }
    // Advances the playback clocks by the frame's unscaled time.
    void postRoutines() override;
    void shutdown() override;
};

} // namespace engine
