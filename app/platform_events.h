// PlatformEventsSystem: polls the window's events at the start of each frame and hands them to the
// input state and the editor GUI; closing the window quits the game.
#pragma once

#include "engine/core/engine.h"

namespace app {

class PlatformEventsSystem final : public engine::EngineSystem {
public:
    const char* systemName() const override { return "platform events"; }
    void beginFrame() override;
};

} // namespace app
