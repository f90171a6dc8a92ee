// YBTrashDumperManager: a garbage truck that drives along four cells from its start cell, turns off the
// track and throws trash in arcs behind it. Nothing in the game makes a truck, so the run controller's
// per-frame call and its clean-up find nothing to do; the whole mechanism still works when asked.
#pragma once

#include "track/scenery/scenery_cell.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class ParticleSystem;
class Template;
} // namespace engine
class ZXManagedObject;

class YBTrashDumperManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "YBTrashDumperManager";
    static constexpr int NODE_COUNT = 7;
    static constexpr engine::SlotRef<YBTrashDumperManager> m_Instance{};

    struct TrashObstacle {
        engine::Ref<engine::ParticleSystem> DustParticles;
        engine::Ref<ZXManagedObject> ObstacleMesh;
        float YRotationSpin = 180;
        float Speed = 1;
        std::vector<engine::Vec3> BezierControlPoints;
        float time = 0;
        engine::Vec3 GetBezierPointForT(float t) const;
    };

    std::shared_ptr<engine::Template> DumperTemplate;
    std::vector<std::shared_ptr<engine::Template>> TrashItemTemplates;
    engine::Ref<engine::ParticleSystem> DustParticles;

    engine::Ref<ZXManagedObject> m_DumperObject;
    bool m_HasHitPlayerCell = false;
    std::shared_ptr<SceneryCell> m_StartCell;
    int m_CurrentNode = 1;
    std::array<engine::Vec3, NODE_COUNT> PositionNodes{};
    std::array<engine::Vec3, NODE_COUNT> RotationNodes{};
    bool m_HasNodes = false;
    float Speed = 6.6f;
    engine::Vec3 m_AnimationPosition{0, 0, 0};
    engine::Vec3 m_AnimationRotation{0, 0, 0};
    bool m_CanSpawnObstacle = true;
    std::optional<std::vector<TrashObstacle>> m_ObstacleObjects;

    static void OnUpdate();
    static void CreateDumper(const std::shared_ptr<SceneryCell>& cell);
    static void Release();

    engine::Vec3 ReOrient(const engine::Vec3& vec) const;
    engine::Vec3 RotReOrient(const engine::Vec3& vec) const;
    engine::Vec3 PositionForNode(int index) const { return PositionNodes[static_cast<size_t>(index)]; }
    engine::Vec3 RotationForNode(int index) const { return RotationNodes[static_cast<size_t>(index)]; }

    void CreateInternalDumper(const std::shared_ptr<SceneryCell>& cell);
    void OnInternalUpdate();
    void OnUpdateDumper();
    void _Release();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SlotInstall<YBTrashDumperManager> m_instanceSlot;
    engine::Routine SpawnTrash();
    void StepTrash(TrashObstacle& item, float dt);
};
