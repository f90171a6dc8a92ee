// ObstacleOverride and SmashObstacle: what an obstacle template says about a crash into it. The override
// holds the runner's death animation and the hit and idle sounds (per-tile values over the template's
// defaults); SmashObstacle switches the obstacle's boxes off once it has been smashed, and on again when
// the pooled model stands on the track once more.
#pragma once

#include "track/level/level_definitions.h"

#include "engine/core/component.h"

#include <vector>

namespace engine {
class BoxCollider;
}

class ObstacleOverride : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ObstacleOverride";
    using AnimationType = YBObstacleDefinition::AnimationType;
    using HitSound = YBObstacleDefinition::HitSound;
    using IdleSound = YBObstacleDefinition::IdleSound;

    AnimationType animationToPlay = AnimationType::DEFAULT;
    AnimationType DefaultAnimationToPlay = AnimationType::DEFAULT;
    HitSound hitSoundToPlay = HitSound::DEFAULT;
    HitSound DefaultHitSoundToPlay = HitSound::DEFAULT;
    IdleSound idleSoundToPlay = IdleSound::DEFAULT;
    IdleSound DefaultIdleSoundToPlay = IdleSound::DEFAULT;

    void ResetAnimationToDefault() { animationToPlay = DefaultAnimationToPlay; }
    void ResetHitSoundToDefault() { hitSoundToPlay = DefaultHitSoundToPlay; }
    void ResetIdleSoundToDefault() { idleSoundToPlay = DefaultIdleSoundToPlay; }
    // The tile's values where they are not DEFAULT, else the template's defaults.
    void ApplyDefinition(const YBObstacleDefinition& definition);
};

class SmashObstacle : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SmashObstacle";

    bool beenHit = false;
    std::vector<engine::Ref<engine::BoxCollider>> boxColliders;
    int Ignore = -1; // index of a box that stays on; -1: none
    // Templates cannot name colliders: with this set, the boxes under the object are taken when it wakes.
    bool collectBoxColliders = false;

    void OnStart(const std::vector<engine::BoxCollider*>& boxArray);
    void OnHit(bool smash);
    // A model back out of the pool is a whole obstacle again: a bin smashed in an earlier run must stop
    // the runner like a fresh one.
    void Restore();

    void Awake() override;
};
