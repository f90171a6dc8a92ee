// Steps the tweens once per frame after the routines.
#pragma once

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace engine {

class TweenEngineSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "tweens"; }
    void postRoutines() override {
        TweenSystem::instance().update(Time::deltaTime(), Time::unscaledDeltaTime());
    }
};

} // namespace engine
