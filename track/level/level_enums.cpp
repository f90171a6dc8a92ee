/*
 * Translates between the enum values of the level format and their names in the files. Each enum
 * has one constexpr table of name and value pairs, and both directions search that table from the
 * front, so a name added to it works for reading and writing at once. The macro at the end turns
 * each table into the two specializations that level_enums.h declares, which keeps the tables
 * private to this source.
 */
#include "track/level/level_enums.h"

#include <array>
#include <utility>

namespace {

// Compares whole names with exact case: "run" does not find "Run". A linear search is enough for
// tables this short, the longest having 33 entries. An unknown name gives nullopt, and what that
// means is left to the caller.
template <typename E, size_t N>
std::optional<E> lookupValue(const std::array<std::pair<std::string_view, E>, N>& table,
                             std::string_view name) {
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}

// The first entry with the value wins, which matters where two names share one. The returned view
// points at a string literal in the table, so it stays valid for the whole run of the program.
template <typename E, size_t N>
std::string_view lookupName(const std::array<std::pair<std::string_view, E>, N>& table, E value) {
    for (const auto& [n, v] : table)
        if (v == value) return n;
    return {};
}

using CT = enCellType;
// The size given here and in the tables below must equal the number of entries. Too small a size
// does not compile, but too large a one does: the spare pairs are zero-filled, and an empty name
// would then match the value 0 instead of giving nullopt.
constexpr std::array<std::pair<std::string_view, CT>, 9> CELL_TYPES{{
    {"StartTile", CT::StartTile},
    {"Run", CT::Run},
    {"Run2", CT::Run2},
    {"Run3", CT::Run3},
    {"Run4", CT::Run4},
    {"Run5", CT::Run5},
    {"CrossRoad", CT::CrossRoad},
    {"AreaTransition", CT::AreaTransition},
    {"CoinBurst", CT::CoinBurst},
}};

using CD = enCellDir;
constexpr std::array<std::pair<std::string_view, CD>, 7> CELL_DIRS{{
    {"North", CD::North},
    {"East", CD::East},
    {"West", CD::West},
    {"South", CD::South},
    {"NorthSouth", CD::NorthSouth},
    {"EastWest", CD::EastWest},
    {"None", CD::None},
}};

using SL = SegmentSpawnLoc;
constexpr std::array<std::pair<std::string_view, SL>, 10> SPAWN_LOCS{{
    {"Anywhere", SL::Anywhere},
    {"City", SL::City},
    {"City2", SL::City2},
    {"Park", SL::Park},
    {"Park2", SL::Park2},
    {"FromCity", SL::FromCity},
    {"FromCity2", SL::FromCity2},
    {"FromPark", SL::FromPark},
    {"FromPark2", SL::FromPark2},
    {"Tutorial", SL::Tutorial},
}};

using PT = PowerUpType;
constexpr std::array<std::pair<std::string_view, PT>, 11> POWERUPS{{
    {"Invincibility", PT::Invincibility},
    {"Sprint", PT::Sprint},
    {"CoinMultiplier", PT::CoinMultiplier},
    {"Magnet", PT::Magnet},
    {"ScoreMultiplier", PT::ScoreMultiplier},
    {"DailyTaskLetter", PT::DailyTaskLetter},
    {"Random", PT::Random},
    {"MonthlyCollectable", PT::MonthlyCollectable},
    {"MysteryBox", PT::MysteryBox},
    {"DoubleJump", PT::DoubleJump},
    {"ScratchCard", PT::ScratchCard},
}};

using OT = YBObstacleType;
// The rows follow the order of the enum for easy comparison, but the lookup does not rely on it:
// the value comes from the pair, not from the row.
constexpr std::array<std::pair<std::string_view, OT>, 33> OBSTACLES{{
    {"BARRICADE", OT::BARRICADE},
    {"BENCH", OT::BENCH},
    {"FLYING_BIRDS", OT::FLYING_BIRDS},
    {"HYDRANT", OT::HYDRANT},
    {"POND", OT::POND},
    {"POST_BOX", OT::POST_BOX},
    {"TELEPHONE_LINE", OT::TELEPHONE_LINE},
    {"TRASH_CAN", OT::TRASH_CAN},
    {"TREE", OT::TREE},
    {"TREE_BRANCH", OT::TREE_BRANCH},
    {"TREE_BRANCH_FLIPPED", OT::TREE_BRANCH_FLIPPED},
    {"WOODEN_LOG", OT::WOODEN_LOG},
    {"BUNTING", OT::BUNTING},
    {"BIRD_NEST", OT::BIRD_NEST},
    {"RAMP", OT::RAMP},
    {"TUNNEL", OT::TUNNEL},
    {"HOOP", OT::HOOP},
    {"SIGN_DUCK", OT::SIGN_DUCK},
    {"SLIDE", OT::SLIDE},
    {"RAMP_BLUE_LONG", OT::RAMP_BLUE_LONG},
    {"RAMP_BLUE_LONG_DOWN", OT::RAMP_BLUE_LONG_DOWN},
    {"RAMP_BLUE_LONG_PLATFORM", OT::RAMP_BLUE_LONG_PLATFORM},
    {"RAMP_BLUE_LONG_UP", OT::RAMP_BLUE_LONG_UP},
    {"RAMP_BLUE_SMALL", OT::RAMP_BLUE_SMALL},
    {"RAMP_BLUE_SMALL_DOWN", OT::RAMP_BLUE_SMALL_DOWN},
    {"RAMP_BLUE_SMALL_UP", OT::RAMP_BLUE_SMALL_UP},
    {"RAMP_PINK_LONG", OT::RAMP_PINK_LONG},
    {"RAMP_PINK_LONG_DOWN", OT::RAMP_PINK_LONG_DOWN},
    {"RAMP_PINK_LONG_PLATFORM", OT::RAMP_PINK_LONG_PLATFORM},
    {"RAMP_PINK_LONG_UP", OT::RAMP_PINK_LONG_UP},
    {"RAMP_PINK_SMALL", OT::RAMP_PINK_SMALL},
    {"RAMP_PINK_SMALL_DOWN", OT::RAMP_PINK_SMALL_DOWN},
    {"RAMP_PINK_SMALL_UP", OT::RAMP_PINK_SMALL_UP},
}};

using WM = PathWrapMode;
// Once and Clamp are both 1, so the order of these two rows decides what is written. "Clamp" reads
// as 1, and enumName then gives "Once"; with the rows swapped, every Once would be written as
// "Clamp".
constexpr std::array<std::pair<std::string_view, WM>, 6> WRAP_MODES{{
    {"Default", WM::Default},
    {"Once", WM::Once},
    {"Clamp", WM::Clamp},
    {"Loop", WM::Loop},
    {"PingPong", WM::PingPong},
    {"ClampForever", WM::ClampForever},
}};

using AT = ObstacleAnimationType;
constexpr std::array<std::pair<std::string_view, AT>, 7> ANIMATIONS{{
    {"HIT_LARGE", AT::HIT_LARGE},
    {"HIT_MOVING", AT::HIT_MOVING},
    {"HIT_DUCK", AT::HIT_DUCK},
    {"HIT_JUMP", AT::HIT_JUMP},
    {"DEFAULT", AT::DEFAULT},
    {"HIT_BANANA", AT::HIT_BANANA},
    {"SWIM", AT::SWIM},
}};

using HS = ObstacleHitSound;
constexpr std::array<std::pair<std::string_view, HS>, 7> HIT_SOUNDS{{
    {"DEFAULT", HS::DEFAULT},
    {"POND", HS::POND},
    {"BIRDS", HS::BIRDS},
    {"WATER", HS::WATER},
    {"STANDARD", HS::STANDARD},
    {"METAL", HS::METAL},
    {"WOOD", HS::WOOD},
}};

using IS = ObstacleIdleSound;
constexpr std::array<std::pair<std::string_view, IS>, 3> IDLE_SOUNDS{{
    {"DEFAULT", IS::DEFAULT},
    {"BUS_STATIONARY", IS::BUS_STATIONARY},
    {"BUS_MOVING", IS::BUS_MOVING},
}};

using JT = CoinJumpType;
constexpr std::array<std::pair<std::string_view, JT>, 3> JUMP_TYPES{{
    {"STANDARD", JT::STANDARD},
    {"SPRING", JT::SPRING},
    {"RAMP", JT::RAMP},
}};

} // namespace

// Defines both directions for one enum. The header has a macro of the same name with one argument
// that only declares them and is undefined at its end, so this definition does not clash with it.
#define TIBBET_LEVEL_ENUM(E, TABLE)                                                                          \
    template <> std::optional<E> enumFromName<E>(std::string_view name) {                                    \
        return lookupValue(TABLE, name);                                                                     \
    }                                                                                                        \
    template <> std::string_view enumName<E>(E value) {                                                      \
        return lookupName(TABLE, value);                                                                     \
    }
// A new enum needs a table above, a line here and a line in the header's list. Without the
// header's line, other sources would not know that the specialization exists.
TIBBET_LEVEL_ENUM(enCellType, CELL_TYPES)
TIBBET_LEVEL_ENUM(enCellDir, CELL_DIRS)
TIBBET_LEVEL_ENUM(SegmentSpawnLoc, SPAWN_LOCS)
TIBBET_LEVEL_ENUM(PowerUpType, POWERUPS)
TIBBET_LEVEL_ENUM(YBObstacleType, OBSTACLES)
TIBBET_LEVEL_ENUM(PathWrapMode, WRAP_MODES)
TIBBET_LEVEL_ENUM(ObstacleAnimationType, ANIMATIONS)
TIBBET_LEVEL_ENUM(ObstacleHitSound, HIT_SOUNDS)
TIBBET_LEVEL_ENUM(ObstacleIdleSound, IDLE_SOUNDS)
TIBBET_LEVEL_ENUM(CoinJumpType, JUMP_TYPES)
