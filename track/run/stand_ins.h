// Small stand-ins for the pieces of the game the track calls before they exist: the
// daily word, the game constants, the screen dimensions and the power-up objects. They
// keep the names and operations the track uses; their own issues replace them.
#pragma once

#include "track/level/level_enums.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include "player/rainbow_wall.h"

class stCell;
#include "foundation/drawing_settings.h"
#include "foundation/zx_managed_object.h"
#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"

class DailyTaskManager {
public:
    static inline bool SpawningLetters = false;
    // Places at most one letter on the whole track; the stand-in places none.
    static void SpawnLetter(stCell& /*cell*/, const engine::Vec3& /*position*/) {}
    static void KillLetter() {}
};

class GameConstants {
public:
    // Chance in percent of a power-up slot that uses the global chance.
    static int GlobalPowerupChance();
};

// A power-up, letter or scratch card standing on a cell: its pooled model and its kind.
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
