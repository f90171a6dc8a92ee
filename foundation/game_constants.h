// GameConstants: the run's tuning values, fixed at build time, in one static class that the track and the
// runner read (the runner's own names for them are these values). GameTextValues: a scene component with no
// fields and no behaviour, kept so scenes that carry it load.
#pragma once

#include "foundation/cell_types.h"

#include "engine/core/component.h"

#include <array>
#include <string_view>

// The values are constexpr, so they have no start-up order to respect and can be used in constant
// expressions. Changing one means rebuilding every source that includes this header.
// GlobalPowerupChance is the one member whose result depends on the running game.
class GameConstants {
public:
    // Run and speed.
    static constexpr float MinSpeed = 0.3f;
    // Also the threshold in GlobalPowerupChance, so changing it moves the speed at which the
    // chance drops from 95 to 75.
    static constexpr float MaxSpeed = 0.7f;
    static constexpr float TimeTillMaxSpeed = 240.0f;
    static constexpr float SprintSpeed = 4.0f;
    static constexpr float SensitivityLowest = 0.1f;
    static constexpr float StartPosZ = -5.758f;
    // Slightly under 40: MaxCells of these, 6 * 39.99, come to 239.94, not 240.
    static constexpr float CellSpacing = 39.99f;
    static constexpr float DistancePerTile = 25.0f;
    static constexpr int DistanceToDisplayCounter = 250;
    static constexpr int MaxCells = 6;
    static constexpr float SMOOTH_START_HEIGHT = 0.89f;
    static constexpr float Hill_Down_Offset = -10.0f;
    // Jump, lanes and slide.
    static constexpr float PlayerJumpForce = 3.9599998f;
    static constexpr float PlayerJumpGravity = -7.3799996f;
    // Smaller in size than the jump gravity, 5.4 against 7.38, so swapping the two would change
    // both halves of a jump.
    static constexpr float PlayerFallGravity = -5.3999996f;
    static constexpr float JumpSpeedMod = 1.3f;
    static constexpr float SpringMultiplyer = 1.5f;
    static constexpr float SlideMultiplier = 1.63f;
    static constexpr float MinCeilingDistance = 0.01f;
    static constexpr float PlayerBaseHeight = 0.0f;
    static constexpr float PlayerFlyingHeight = 0.25f;
    static constexpr float TiltRange = 1.5f;
    static constexpr float TiltSpeed = 6.0f;
    static constexpr float TiltSpeedIncrease = 0.1f;
    static constexpr float TiltLerpSpeed = 1.5f;
    static constexpr float ActionMaxTimeAllowed = 0.4f;
    // Fixed at build time, so a branch on it is decided by the compiler and cannot be switched
    // during a run.
    static constexpr bool CanStumble = false;
    static constexpr float STUMBLE_DISTANCE = 0.2f;
    // Glider, mount and manhole.
    static constexpr int MaxGliderTap = 20;
    static constexpr int MaxGliderLevel = 1;
    static constexpr float GliderTapDropSpeed = 0.1f;
    static constexpr float MountTimeBetweenSpawns = 1.0f;
    // A whole number, unlike the float chances such as CoinSpawnChance, which are fractions of 1.
    // Do not copy a value from one kind to the other: 0.25 stored in an int becomes 0.
    static constexpr int MountSpawnChance = 100;
    static constexpr float ManholePopupSpeed = 2.0f;
    // Camera.
    static constexpr float CameraStartDamping = 2.0f;
    static constexpr float CameraEndDamping = 5.0f;
    // Normal and chase distance are equal at present but remain separate values, so changing one
    // leaves the other as it is.
    static constexpr float CameraNormalDistance = 4.0f;
    static constexpr float CameraChaseDistance = 4.0f;
    static constexpr float CameraDistanceStartDamping = 100.0f;
    static constexpr float CameraDistanceEndDamping = 6.0f;
    static constexpr float CameraTargetOffsetForward = 0.4f;
    static constexpr float CameraTargetOffsetUp = 1.0f;
    // The three duck values carry their own minus sign; code that reads them must not negate them
    // again if it wants a downward offset.
    static constexpr float CameraSlideDuck = -0.7f;
    static constexpr float CameraPipeDuck = -0.7f;
    static constexpr float CameraBridgeDuck = -0.8f;
    static constexpr float CameraHeightLevelSeperator = 0.28f;
    // Up and down have separate dampings, 6 here against 2.4 below, a ratio of 2.5, so the two
    // directions can be tuned apart.
    static constexpr float CameraHeightLevelUpDamping = 6.0f;
    static constexpr float CameraSlideDamping = 5.0f;
    static constexpr float CameraPipeDamping = 8.0f;
    static constexpr float CameraBridgeDamping = 3.0f;
    static constexpr float CameraHeightLevelDownDamping = 2.4f;
    static constexpr float CameraXLevelDamping = 8.0f;
    // Pickup distances.
    static constexpr float CoinPickupDistance = 1.0f;
    static constexpr float CoinPickupDistanceY = 1.0f;
    static constexpr float PowerupPickupDistance = 0.5f;
    static constexpr float RingCheckDistance = 1.0f;
    static constexpr float RingCheckDistanceZ = 2.0f;
    static constexpr float RingCheckDistanceY = 1.0f;
    // Ten times CoinPickupDistance, which is 1.
    static constexpr float MagnetDistance = 10.0f;
    static constexpr float CoinWidth = 0.24f;
    static constexpr float CoinHeight = 0.5f;
    static constexpr float CoinLength = 0.44f;
    // Coin curves.
    static constexpr float CoinCurveHeightJump = 1.25f;
    static constexpr float CoinCurveLengthJump = 1.0f;
    static constexpr float CoinCurveHeightRamp = 1.95f;
    static constexpr float CoinCurveOffsetStartRamp = 0.1f;
    static constexpr float CoinCurveOffsetEndRamp = 0.1f;
    static constexpr float CoinCurveLengthRamp = 1.6f;
    static constexpr float CoinCurveHeightSpring = 5.3f;
    static constexpr float CoinCurveOffsetStartSpring = 0.2f;
    static constexpr float CoinCurveOffsetEndSpring = 0.2f;
    static constexpr float CoinCurveLengthSpring = 2.5f;
    // Coin spawning.
    static constexpr float CoinHeightRange = 0.075f;
    static constexpr float CoinHeightCurve = 10.0f;
    static constexpr float CoinHeightOffset = 0.0f;
    static constexpr float CoinHeightMultiplier = 0.4f;
    static constexpr float CoinSinMultiplier = 2.53f;
    static constexpr int CoinNumberPerSpawn = 4;
    static constexpr float CoinSpawnChance = 0.25f;
    static constexpr int DoubleCoinChance = 15;
    static constexpr int TripleCoinChance = 15;
    // Together with CoinDiagonalChance this makes 1.15, more than 1, so the two cannot serve as
    // exclusive shares of a single random draw.
    static constexpr float CoinDualLaneChance = 0.35f;
    static constexpr int CoinNumberPerLaneSpawn = 10;
    static constexpr int CoinsSpawnedUntilDualLanes = 500;
    static constexpr float CoinDiagonalChance = 0.8f;
    static constexpr int CoinNumberPerDiagonalSpawn = 10;
    // Lower than the dual-lane count of 500, so a rising coin count reaches this limit first.
    static constexpr int CoinsSpawnedUntilDiagonal = 300;
    // Track and obstacles.
    static constexpr float ScenerySpawnRate = 0.9f;
    static constexpr float TileBaseHeightRuin = -0.1f;
    static constexpr float TileBaseHeightBridge = 0.65f;
    // The distance limits climb from 250 to 1500 in steps of 250, with junction and left-right
    // cells sharing 1000. Changing one can alter the order in which the limits are reached.
    static constexpr int DistanceUntilSlideCells = 250;
    static constexpr int DistanceUntilCornerCells = 500;
    static constexpr int DistanceUntilSlideJumpCells = 750;
    static constexpr int DistanceUntilJunctionCells = 1000;
    static constexpr int DistanceUntilLeftRightCells = 1000;
    static constexpr int DistanceUntilDinosaurCells = 1250;
    static constexpr int DistanceUntilHardLeftRightCells = 1500;
    static constexpr float ChanceOfHardLeftRightCell = 0.2f;
    // Each minimum must stay at or below its maximum. Both ranges centre on 0.5, but this one is
    // 0.15 wide and the jump range only 0.02.
    static constexpr float ObstacleBrokenTileMinTimer = 0.425f;
    static constexpr float ObstacleBrokenTileMaxTimer = 0.575f;
    static constexpr float ObstacleJumpMinTimer = 0.49f;
    static constexpr float ObstacleJumpMaxTimer = 0.51f;
    static constexpr float ObstacleSpawnDistance = 200.0f;
    static constexpr float ObstacleRemoveAfterDropDistance = 60.0f;
    // Animation speeds.
    static constexpr float AnimationSpeedJump = 0.2f;
    static constexpr float AnimationSpeedRun = 3.5f;
    static constexpr float AnimationSpeedSlide = 0.7f;
    static constexpr float AnimationSpeedAttack = 1.5f;
    // Power-ups.
    static constexpr int PowerupChance = 15;
    // The power-up speed limits, 0.4 to 2.0, are separate from MinSpeed and MaxSpeed and reach
    // well above the latter's 0.7.
    static constexpr float PowerupMinSpeed = 0.4f;
    static constexpr float PowerupSpeedAdjustRateSlow = 0.8f;
    static constexpr float PowerupSpeedAdjustRateFast = 0.3f;
    static constexpr float PowerupMaxSpeed = 2.0f;
    static constexpr float PowerupHeight = 0.3f;
    // Resurrection.
    static constexpr float ResurrectionTime = 29.0f;
    static constexpr float ResurrectionTimeout = 4.0f;
    // Chasers and pedestrians.
    static constexpr float ChavAttackDistance = 0.75f;
    static constexpr int ChaserAmount = 3;
    static constexpr bool RenderChasers = false;
    static constexpr float ChaserTime = 7.5f;
    static constexpr int ParticleSmokeAmount = 20;
    static constexpr float ChavTileChance = 0.2f;
    static constexpr int ChavNumTilesToSpawn = 5;
    static constexpr float ChavMaxWidth = 0.27f;
    static constexpr float ChavBashFlightWidth = 0.5f;

    static constexpr int UpgradeMaxLevel = 7;
    // The length is part of the type, so a second cell needs a 2 here or the build fails. A length
    // greater than the list would fill the rest with cells of value 0.
    static constexpr std::array<enCellType, 1> TutorialCells{enCellType::Run};
    // A view of a string literal, which lives as long as the program, so the view VersionNumber
    // returns stays valid.
    static constexpr std::string_view _BaseVersionNumber = "1.0.0";

    // Chance in percent of a power-up slot that uses the global chance: 95 below the top speed, else 75.
    static int GlobalPowerupChance();
    // GlobalPowerupChance works out its answer from the run speed on each call, so nothing passed
    // here affects it.
    static void SetGlobalPowerupChance(int /*value*/) {} // stores nothing
    static std::string_view VersionNumber() { return _BaseVersionNumber; }
    static bool UsingGems() { return true; }
};

class GameTextValues : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GameTextValues";
};
