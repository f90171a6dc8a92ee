// Chav and ChavManager: pedestrians that walk towards the runner along a cell and, once smashed, fly off
// along the track while shrinking away. Nothing in the game adds one; the manager works when asked.
#pragma once

#include "track/scenery/scenery_cell.h"

#include "track/level/level_enums.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class Template;
} // namespace engine
class ZXManagedObject;

// One pedestrian's state and its single steps. The manager calls the steps in order, and OnStart
// readies the same object for each new use.
class Chav : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Chav";
    static constexpr float Speed = 1;
    static constexpr float SmashSpeed = 7;
    static constexpr float InitialSmashYSpeed = 2;
    static constexpr float SmashYGravity = 2;
    static constexpr float LANE_WIDTH = 0.27f;

    // Once this is cleared, the manager's update moves the chav to InactiveChavs.
    bool ChavActive = false;
    float m_SmashTime = 0;
    // Equals 1 minus m_SmashTime, never below 0.
    float m_SmashScale = 1;
    engine::Vec3 m_CurrentScale{1, 1, 1};
    // Which entry of ChavTemplates the model was made from; it stays the same when the chav is
    // reused.
    int index = 0;
    float SmashYSpeed = InitialSmashYSpeed;
    enCellDir Direction = enCellDir::North;
    // Setting this on an active chav turns the next update from walking to flight; OnStart clears
    // it.
    bool Smashed = false;
    bool AttackAnimationApplied = false;
    // Sideways speed of the flight, between -0.5 and 0.5.
    float RandomSmashDirection = 0;
    std::shared_ptr<engine::Template> ShadowTemplate;
    engine::Ref<ZXManagedObject> m_ShadowObject;
    engine::Ref<engine::Transform> m_ShadowTransform;

    engine::Vec3 Position() const { return m_Position; }
    void SetPosition(const engine::Vec3& p);

    void OnStart(const engine::Vec3& position, enCellDir dir, int index);
    void UpdateWalkingPosition(float dt);
    void UpdateSmashedPosition(float dt);
    void UpdateSmashedSize(float dt);
    void SetInactiveAfterSmash();
    void SetShadowOffscreen();
    void SetShadowAtChavPosition();
    void SetObjectActive();
    void SetObjectInactive();
    void OnUpdate(float /*dt*/) {}

    void Awake() override;

private:
    // The steps add to this copy and write it to the transform, so a move made on the transform
    // alone is lost at the next step. Use SetPosition to change both.
    engine::Vec3 m_Position{0, 0, 0};
    engine::Ref<engine::MeshRenderer> m_Renderer;
};

class ChavManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ChavManager";
    static constexpr int SLOTS_PER_CELL = 5;

    std::vector<std::shared_ptr<engine::Template>> ChavTemplates;
    std::shared_ptr<engine::Template> ShadowTemplate;
    // Chavs holds those placed on cells and InactiveChavs those waiting for reuse; moving between
    // the lists is what ends or restarts a chav's use.
    std::vector<engine::Ref<Chav>> Chavs;
    std::vector<engine::Ref<Chav>> InactiveChavs;
    float dt = 0;

    void AddChav(const SceneryCell& cell);
    void AddChav(const SceneryCell& cell, int index);
    Chav* InstantiateNewChav(int templateIndex);
    void DestroyAll();
    void OnUpdate();
    void UpdateChav(int index);

private:
    // Returns null when no chav is parked and no new one can be made, which tells both AddChav
    // forms not to count.
    Chav* place(const SceneryCell& cell, int slot);
};
