// YBObstacle: one obstacle on a cell, the run-time companion of a tile's obstacle definition. It places
// its pooled model in the cell, shows it when the player comes near, moves and turns it along the
// definition's nodes, loops its idle sound and answers the player's collision probe.
#pragma once

#include "track/level/level_definitions.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <string>

namespace engine {
class AudioSource;
class BoxCollider;
class Transform;
} // namespace engine
class stCell;
#include "foundation/zx_managed_object.h"

class YBObstacle {
public:
    YBObstacle(ZXManagedObject* mesh, const YBObstacleDefinition* objDef, stCell* cell);

    const YBObstacleDefinition* ObstacleDefinition = nullptr;
    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<ZXManagedObject> ObjectMesh;
    bool m_PingPong = false;
    int m_CurrentMovementNode = 1;
    int m_CurrentRotationNode = 1;
    engine::Ref<engine::Transform> m_CachedTransform;
    stCell* m_ParentCell = nullptr;
    engine::Vec3 m_AnimationPosition{0, 0, 0};
    engine::Vec3 m_AnimationRotation{0, 0, 0};
    bool canMove = true;
    engine::Ref<engine::BoxCollider> m_ObjectCollider;

    void OnUpdate();
    engine::Transform* CheckIfCollides(const engine::Vec3& pos) const;
    void StopIdleSounds();
    void Mute();
    void UnMute();
    void Pause();
    void UnPause();
    void StopMovement() { canMove = false; }
    void Release();

    engine::Vec3 PositionForNode(int index) const;
    engine::Vec3 RotationForNode(int index) const;
    engine::Vec3 ReOrient(const engine::Vec3& v) const;
    engine::Vec3 RotReOrient(const engine::Vec3& v) const;

    void UpdateOnce();
    void UpdateLoop();
    void UpdatePingPong();
    void UpdateRotationOnce();

    // World z of the model; false when it is gone.
    bool WorldZ(float& z) const;

private:
    void reportWrapMode();
    bool m_reportedWrapMode = false;
    bool m_reportedNoMesh = false;
};
