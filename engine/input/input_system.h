// InputSystem: begins each frame of the input state and hands focus and pause changes to the engine.
// The window, when there is one, feeds its polled events before this runs.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "input"; }
    void beginFrame() override;
};

} // namespace engine
