// The definitions the game reads from the tile file: tiles with their power-up slots, obstacles and coin
// arcs. The tile table owns them (shared) for the life of the scene; segments, the tile queue and cells
// point at the same objects.
#pragma once

#include "track/level/level_enums.h"

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

struct ZXPowerupDefinition {
    PowerUpType Type = PowerUpType::Invincibility;
    engine::Vec3 Position{0, 0, 0};
    float Chance = 100.0f;
    bool UseGlobalPowerupChance = true;
    bool operator==(const ZXPowerupDefinition&) const = default;
};

struct ZXCoinCurveDefinition {
    CoinJumpType JumpType = CoinJumpType::STANDARD;
    engine::Vec3 Position{0, 0, 0};
    int MinCoins = 6;
    int MaxCoins = 12;
    bool FromCenter = false;
    bool operator==(const ZXCoinCurveDefinition&) const = default;
};

struct YBObstacleDefinition {
    using AnimationType = ObstacleAnimationType;
    using HitSound = ObstacleHitSound;
    using IdleSound = ObstacleIdleSound;

    YBObstacleType Type = YBObstacleType::BARRICADE;
    std::vector<engine::Vec3> PositionNodes;
    std::vector<engine::Vec3> RotationNodes;
    PathWrapMode NodeWrapMode = PathWrapMode::Once;
    float MovementSpeed = 0;
    float RotationSpeed = 1;
    float MovementActivationDistance = 0;
    float RotationActivationDistance = 0;
    std::vector<engine::Vec3> CoinLocations;
    AnimationType animationToPlay = AnimationType::DEFAULT;
    HitSound hitSoundToPlay = HitSound::DEFAULT;
    IdleSound idleSoundToPlay = IdleSound::DEFAULT;
    bool operator==(const YBObstacleDefinition&) const = default;
};

// Carried over from the level format; nothing creates or reads these.
struct YBCoinSpawnDefinition {
    bool Curved = false;
    bool Diagonal = false;
    engine::Vec3 StartLocation{0, 0, 0};
    float SpawnChance = 100.0f;
};
struct CoinDefinition {
    std::vector<engine::Vec3> PositionNodes;
    PathWrapMode NodeWrapMode = PathWrapMode::Once;
    float MovementSpeed = 0;
    float ActivationDistance = 0;
};

class ZXTile {
public:
    std::string Name;
    enCellType Type = enCellType::StartTile;
    std::vector<engine::Vec3> CoinLocations;
    std::vector<ZXCoinCurveDefinition> CoinCurves;
    std::vector<ZXPowerupDefinition> Powerups;
    std::vector<YBObstacleDefinition> Obstacles;
    std::string CameraEffect; // never set

    // The empty straight tile of coin sprints, the death-rocket ride and rebuilds: Run, "Straight empty",
    // nothing on it. Made on first use.
    static const std::shared_ptr<ZXTile>& StraightEmpty();

    bool sameContent(const ZXTile& o) const {
        return Name == o.Name && Type == o.Type && CoinLocations == o.CoinLocations &&
               CoinCurves == o.CoinCurves && Powerups == o.Powerups && Obstacles == o.Obstacles;
    }
};
