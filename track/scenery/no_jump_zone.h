// NoJumpZone: a sphere of scenery in which the runner may not jump (under low roofs). Every zone that has
// started is in JumpZones, in start order; a destroyed zone leaves the list, so the jump never asks a zone
// whose object is gone (a reloaded scene starts with the zones it builds).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

class NoJumpZone : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "NoJumpZone";
    static inline std::vector<NoJumpZone*> JumpZones;

    engine::Ref<engine::GameObject> m_CachedObject;
    engine::Ref<engine::Transform> m_CachedTransform;
    float Radius = 1;

    static bool IsInNoJumpZone(const engine::Vec3& position);
    // Strictly inside the sphere, and only while the zone's object is active in the scene.
    bool IsVectorInZone(const engine::Vec3& position) const;

    void Start() override;
    void OnDestroy() override;
};
