/*
 * Answers whether a point lies in any started zone by walking a shared list of raw pointers and
 * stopping at the first hit. OnDestroy must unlist a zone, or the walk would read a dead object.
 */
#include "track/scenery/no_jump_zone.h"

#include "engine/core/game_object.h"

#include <algorithm>

void NoJumpZone::Start() {
    m_CachedObject = gameObject();
    m_CachedTransform = transform();
    if (std::find(JumpZones.begin(), JumpZones.end(), this) == JumpZones.end()) JumpZones.push_back(this);
}

void NoJumpZone::OnDestroy() {
    JumpZones.erase(std::remove(JumpZones.begin(), JumpZones.end(), this), JumpZones.end());
}

bool NoJumpZone::IsInNoJumpZone(const engine::Vec3& position) {
    for (const NoJumpZone* zone : JumpZones)
        if (zone->IsVectorInZone(position)) return true;
    return false;
}

bool NoJumpZone::IsVectorInZone(const engine::Vec3& position) const {
    const engine::GameObject* go = m_CachedObject.get();
    const engine::Transform* t = m_CachedTransform.get();
    if (!go || !t || !go->activeInHierarchy()) return false;
    engine::Vec3 d = t->position() - position;
    // Comparing squares spares the square root; with Radius 2, a point 2 away gives 4 < 4 and is
    // outside.
    return glm::dot(d, d) < Radius * Radius;
}
