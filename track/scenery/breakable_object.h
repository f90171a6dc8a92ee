// YBBreakableObject: a part of a cell model that can fly off and is put back whole whenever a cell takes
// the model.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

class YBBreakableObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "YBBreakableObject";
    static constexpr float GRAVITY = 7.38f;

    engine::Vec3 m_InitialPosition{0, 0, 0};
    engine::Vec3 m_InitialRotation{0, 0, 0}; // Euler degrees, local
    engine::Ref<engine::Transform> m_CachedTransform;
    bool IsActive = true;

    engine::Vec3 Position() const;
    // The first call records the local pose; every call restores it.
    void ResetPosition();
    void BreakWithVelocity(const engine::Vec3& velocity);
    void BreakWithVelocity(const engine::Vec3& velocity, const engine::Vec3& rotVelocity);

    // Every breakable part below model, each put back whole (what a cell does when it takes a model).
    static void CollectAndReset(engine::GameObject* model, std::vector<engine::Ref<YBBreakableObject>>& out);

private:
    bool m_recorded = false;
};
