/*
 * Hands a power-up's model back to the object pool and reads its world z; release also drops the
 * reference, so a second release recycles nothing.
 */
#include "track/run/power_up_object.h"

#include "foundation/pooling_manager.h"

PowerUpObject::PowerUpObject(ZXManagedObject* model, PowerUpType type) : Model(model), Type(type) {}

void PowerUpObject::Release() {
    if (ZXManagedObject* m = Model.get()) PoolingManager::Recycle(m);
    Model.reset();
}

bool PowerUpObject::ModelZ(float& z) const {
    ZXManagedObject* m = Model.get();
    if (!m || !m->transform()) return false;
    z = m->transform()->position().z;
    return true;
}
