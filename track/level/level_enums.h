// The enumerations the level files name by value name, shared by the loaders, the picker, the track, the
// player and the editor, with their name tables. Names match with exact letter case.
#pragma once

#include "foundation/cell_types.h"

#include "engine/core/math.h"

#include <optional>
#include <string_view>

enum class enCellDir : int {
    North = 0,
    East = 1,
    West = 2,
    South = 3,
    NorthSouth = 4,
    EastWest = 5,
    None = 6
};

enum class SegmentSpawnLoc : int {
    Anywhere = 0,
    City = 1,
    City2 = 2,
    Park = 3,
    Park2 = 4,
    FromCity = 5,
    FromCity2 = 6,
    FromPark = 7,
    FromPark2 = 8,
    Tutorial = 9,
};
constexpr int SEGMENT_SPAWN_LOC_COUNT = 10;

enum class PowerUpType : int {
    Invincibility = 0,
    Sprint = 1,
    CoinMultiplier = 2,
    Magnet = 3,
    ScoreMultiplier = 4,
    DailyTaskLetter = 5,
    Random = 6,
    MonthlyCollectable = 7,
    MysteryBox = 8,
    DoubleJump = 9,
    ScratchCard = 10,
};

// The value is the index into the run controller's table of obstacle templates.
enum class YBObstacleType : int {
    BARRICADE,
    BENCH,
    FLYING_BIRDS,
    HYDRANT,
    POND,
    POST_BOX,
    TELEPHONE_LINE,
    TRASH_CAN,
    TREE,
    TREE_BRANCH,
    TREE_BRANCH_FLIPPED,
    WOODEN_LOG,
    BUNTING,
    BIRD_NEST,
    RAMP,
    TUNNEL,
    HOOP,
    SIGN_DUCK,
    SLIDE,
    RAMP_BLUE_LONG,
    RAMP_BLUE_LONG_DOWN,
    RAMP_BLUE_LONG_PLATFORM,
    RAMP_BLUE_LONG_UP,
    RAMP_BLUE_SMALL,
    RAMP_BLUE_SMALL_DOWN,
    RAMP_BLUE_SMALL_UP,
    RAMP_PINK_LONG,
    RAMP_PINK_LONG_DOWN,
    RAMP_PINK_LONG_PLATFORM,
    RAMP_PINK_LONG_UP,
    RAMP_PINK_SMALL,
    RAMP_PINK_SMALL_DOWN,
    RAMP_PINK_SMALL_UP,
};
constexpr int YB_OBSTACLE_TYPE_COUNT = 33;

// Clamp is a second name of Once.
enum class PathWrapMode : int { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class ObstacleAnimationType : int {
    HIT_LARGE = 0,
    HIT_MOVING = 1,
    HIT_DUCK = 2,
    HIT_JUMP = 3,
    DEFAULT = 4,
    HIT_BANANA = 5,
    SWIM = 6,
};
enum class ObstacleHitSound : int {
    DEFAULT = 0,
    POND = 1,
    BIRDS = 2,
    WATER = 3,
    STANDARD = 4,
    METAL = 5,
    WOOD = 6
};
enum class ObstacleIdleSound : int { DEFAULT = 0, BUS_STATIONARY = 1, BUS_MOVING = 2 };

// The jump kinds of a coin curve, as the level files hold them; the run's CoinCurveGenerator
// (track/run/coin_formations.h) lays the arcs out and calls them CoinCurveGenerator::JumpType.
enum class CoinJumpType : int { STANDARD = 0, SPRING = 1, RAMP = 2 };

// Name tables. enumFromName gives the value of exactly that name; enumName the first name of a value
// ("Once" for 1), or the empty text for a value with no name.
template <typename E> std::optional<E> enumFromName(std::string_view name);
template <typename E> std::string_view enumName(E value);

#define TIBBET_LEVEL_ENUM(E)                                                                                 \
    template <> std::optional<E> enumFromName<E>(std::string_view name);                                     \
    template <> std::string_view enumName<E>(E value);
TIBBET_LEVEL_ENUM(enCellType)
TIBBET_LEVEL_ENUM(enCellDir)
TIBBET_LEVEL_ENUM(SegmentSpawnLoc)
TIBBET_LEVEL_ENUM(PowerUpType)
TIBBET_LEVEL_ENUM(YBObstacleType)
TIBBET_LEVEL_ENUM(PathWrapMode)
TIBBET_LEVEL_ENUM(ObstacleAnimationType)
TIBBET_LEVEL_ENUM(ObstacleHitSound)
TIBBET_LEVEL_ENUM(ObstacleIdleSound)
TIBBET_LEVEL_ENUM(CoinJumpType)
#undef TIBBET_LEVEL_ENUM
