/*
 * Clamps the bounds of each area to the cell and offers two geometry helpers that keep no state.
 * Each bound is clamped alone, so a start beyond its end keeps that order.
 */
#include "track/scenery/cell_collision_manager.h"

#include <algorithm>

void CellCollisionManager::ForceConstraints() {
    for (CellCollisionArea& a : CollisionAreas) {
        a.LengthStart = std::clamp(a.LengthStart, 0.0f, 1.0f);
        a.LengthEnd = std::clamp(a.LengthEnd, 0.0f, 1.0f);
        a.LeanStart = std::clamp(a.LeanStart, -1.5f, 1.5f);
        a.LeanEnd = std::clamp(a.LeanEnd, -1.5f, 1.5f);
    }
}

engine::Vec3 CellCollisionManager::RotateAroundPoint(const engine::Vec3& point, const engine::Vec3& pivot,
                                                     const engine::Quat& angle) {
    return pivot + angle * (point - pivot);
}

float CellCollisionManager::LengthToZ(float fraction) {
    // A fraction of 0.25 gives 19.995 - 9.9975 = 9.9975.
    return 19.995f + fraction * (-19.995f - 19.995f);
}
