/*
 * Gives the global power-up chance, 95 percent below run speed 0.7 and 75 from there on, and ties
 * a power-up to a pooled model that may be absent.
 */
#include "track/run/stand_ins.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"

int GameConstants::GlobalPowerupChance() {
    return TempData::PlayerRunSpeed < 0.7f ? 95 : 75;
}

PowerUpObject::PowerUpObject(ZXManagedObject* model, PowerUpType type) : Model(model), Type(type) {}

void PowerUpObject::Release() {
    if (ZXManagedObject* m = Model.get()) PoolingManager::Recycle(m);
    // With the reference dropped, a second Release recycles nothing.
    Model.reset();
}

bool PowerUpObject::ModelZ(float& z) const {
    ZXManagedObject* m = Model.get();
    if (!m || !m->transform()) return false;
    z = m->transform()->position().z;
    return true;
}
