/*
 * Resolves a tile's crash settings against template defaults, and switches an obstacle's boxes off
 * on a hit and on again for reuse. The box list is filled by OnStart, which Awake calls only when
 * asked to collect; OnHit and Restore then work on that list.
 */
#include "track/scenery/obstacle_override.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

void ObstacleOverride::ApplyDefinition(const YBObstacleDefinition& definition) {
    if (definition.animationToPlay == AnimationType::DEFAULT)
        ResetAnimationToDefault();
    else
        animationToPlay = definition.animationToPlay;
    if (definition.idleSoundToPlay == IdleSound::DEFAULT)
        ResetIdleSoundToDefault();
    else
        idleSoundToPlay = definition.idleSoundToPlay;
    if (definition.hitSoundToPlay == HitSound::DEFAULT)
        ResetHitSoundToDefault();
    else
        hitSoundToPlay = definition.hitSoundToPlay;
}

void SmashObstacle::Awake() {
    if (!collectBoxColliders) return;
    std::vector<engine::BoxCollider*> boxes;
    gameObject()->getComponentsInChildren(boxes, true);
    OnStart(boxes);
}

void SmashObstacle::OnStart(const std::vector<engine::BoxCollider*>& boxArray) {
    // A second call replaces the list instead of adding duplicates.
    boxColliders.clear();
    for (engine::BoxCollider* b : boxArray)
        boxColliders.emplace_back(b);
}

void SmashObstacle::OnHit(bool /*smash*/) {
    beenHit = true;
    for (size_t i = 0; i < boxColliders.size(); ++i) {
        // Ignore counts positions in the array given to OnStart, so the order of that array
        // decides which box stays on.
        if (static_cast<int>(i) == Ignore) continue;
        if (engine::BoxCollider* b = boxColliders[i].get()) b->setEnabled(false);
    }
}

void SmashObstacle::Restore() {
    beenHit = false;
    // Enables the Ignore box as well, whatever state it was in.
    for (const engine::Ref<engine::BoxCollider>& box : boxColliders)
        if (engine::BoxCollider* b = box.get()) b->setEnabled(true);
}
