// UiSystem: feeds each frame's input to the UI's pointer, after the fixed steps and before Update.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/ui_events.h"

namespace engine {

class UiSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "ui"; }
    void uiEvents() override;
    void sceneUnloaded() override { m_events.reset(); }

    UiEvents& events() { return m_events; }

private:
    UiEvents m_events;
};

} // namespace engine
