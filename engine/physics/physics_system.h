// PhysicsSystem: plugs the trigger contacts into the frame loop, after each fixed step.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine {

class PhysicsSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "physics"; }
    void fixedStep() override { Physics::updateTriggers(); }
    void shutdown() override { Physics::clearTriggerContacts(); }
};

} // namespace engine
