/*
 * Places pooled cloud copies on a scattered grid above a given position, using randomly chosen
 * templates.
 */
#include "track/camera/clouds.h"

#include "foundation/pooling_manager.h"

#include "engine/core/random.h"

void Clouds::Awake() {
    m_instanceSlot.take(this);
}

void Clouds::OnDestroy() {
    m_instanceSlot.release();
}

engine::Vec3 Clouds::SlotOffset(int posInGrid) {
    // Slot 5 is column 2, row 1: x is 17.5 and z is 0, each give or take 2.5.
    float x = static_cast<float>(posInGrid % 3) * 17.5f - 17.5f + engine::Random::range(-2.5f, 2.5f);
    float y = 24.0f + engine::Random::range(0.0f, 5.0f);
    float z = static_cast<float>(posInGrid / 3) * 17.5f - 17.5f + engine::Random::range(-2.5f, 2.5f);
    return {x, y, z};
}

ZXManagedObject* Clouds::SpawnCloud(const engine::Vec3& pos, const engine::Quat& rot, int posInGrid) {
    engine::Vec3 offset = SlotOffset(posInGrid);
    if (CloudObjects.empty()) return nullptr;
    // The upper bound is the size, so the range must exclude it.
    const auto& tmpl =
        CloudObjects[static_cast<size_t>(engine::Random::range(0, static_cast<int>(CloudObjects.size())))];
    if (!tmpl) return nullptr;
    return PoolingManager::Create(tmpl, pos + offset, rot);
}
