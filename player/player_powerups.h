// PlayerPowerups: the power-up state of one run: pickups of the power-ups standing on the current cell,
// the timers they start, the rainbow shield and the coin sprint. Made anew for each run by the player.
//
// PlayerPickups: the coin and coin-ring checks of one collision sample, and the rules of the shield
// request and of the coin sprint's rings, which the player runs with its own state.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>

namespace engine {
class Material;
class ParticleSystem;
} // namespace engine
class GameCoinManager;
class MagnetController;
class stCell;

class PlayerPowerups {
public:
    engine::Ref<MagnetController> magnetController;
    bool CanDoubleJump = false;
    std::shared_ptr<engine::Material> rainbowMaterial;

    void Start(MagnetController* magnet, std::shared_ptr<engine::Material> rainbow);
    void UpdatePowerUpCollisions(const engine::Vec3& p);
    void UpdatePowerups(float dT);
    void StartShield();

    // Upgrade levels from the save store are clamped into their tables.
    static float LengthOf(int powerUpType);
    static float CoinSprintLength();
    // The count of coins that starts the sprint after one of the given threshold.
    static int NextCoinSprintValue(int current);

private:
    void setAlpha(float alpha);
    void updateCoinSprint(float dT);
};

class PlayerPickups {
public:
    // Coin pickups and magnet pull on one cell (none: nothing); burst plays at each pickup. A coin below
    // the character is taken only while it is in the air.
    static void CheckCoins(const engine::Vec3& p, bool inAir, stCell* cell, GameCoinManager* coins,
                           engine::ParticleSystem* burst, float frameTime);
    static void UpdateCoinRingsForCell(const engine::Vec3& p, stCell* cell, GameCoinManager* coins,
                                       engine::ParticleSystem* burst);

    enum class ShieldResult { Refused, Started, StartedByTutorial, NoStock };
    // The shield request of a double tap: what it did (the "Boost" event is sent for every result but
    // Refused). Only a real request reaches the analytics: a paused game, a dead or missing player and a
    // game that is not being played refuse it.
    static ShieldResult RequestShield(PlayerPowerups& powerups, bool playerAlive);

    // The lane of the next coin-sprint ring from a draw in -1.5 .. 1.5 and the last ring's lane.
    static float NextRingLane(float draw, float prevLane);
    // The z of the next ring ahead of the player.
    static float RingZ(float playerZ, float runSpeed);
};
