// A power-up, letter or scratch card standing on a cell: its pooled model and its kind.
#pragma once

#include "track/level/level_enums.h"

#include "foundation/zx_managed_object.h"

#include "engine/core/ref.h"

class PowerUpObject {
public:
    PowerUpObject() = default;
    PowerUpObject(ZXManagedObject* model, PowerUpType type);
    engine::Ref<ZXManagedObject> Model;
    PowerUpType Type = PowerUpType::Random;
    // The model goes back to the object pool.
    void Release();
    // World z of the model; none when it is gone.
    bool ModelZ(float& z) const;
};
