/*
 * Maps an obstacle type number to the resource path of its template. The lookup indexes a fixed
 * table directly, so table order and enumeration order must agree, and a number outside the table
 * gives null.
 */
#include "track/run/obstacle_paths.h"

#include "track/level/level_enums.h"

#include <array>

namespace {
// An entry in the wrong place gives another type's template without any error. Too many paths fail
// to compile, but too few leave null pointers at the end, which look to callers like an
// out-of-range type.
constexpr std::array<const char*, YB_OBSTACLE_TYPE_COUNT> OBSTACLE_PATHS{
    "Obstacles/Pet_Barricade",
    "Obstacles/Pet_Bench",
    "Obstacles/Pet_FlyingBirds",
    "Obstacles/New/Low_Fence",
    "Obstacles/New/Roundabout",
    "Obstacles/New/PostBox",
    "Obstacles/Pet_TeleophoneLine",
    "Obstacles/New/Bin",
    "Obstacles/Pet_Tree",
    "Obstacles/Pet_TreeBranch",
    "Obstacles/Pet_TreeBranchFlipped",
    "Obstacles/Pet_WoodenLog",
    "Obstacles/New/Tall_Fence",
    "Obstacles/New/Wool",
    "Obstacles/Pet_Ramp",
    "Obstacles/New/Tunnel",
    "Obstacles/Pet_Hoop",
    "Obstacles/Pet_DuckSign",
    "Obstacles/New/Slide",
    "Obstacles/Ramps/Pet_RampBlueLong",
    "Obstacles/Ramps/Pet_RampBlueLongDown",
    "Obstacles/Ramps/Pet_RampBlueLongPlatform",
    "Obstacles/Ramps/Pet_RampBlueLongUp",
    "Obstacles/Ramps/Pet_RampBlueSmall",
    "Obstacles/Ramps/Pet_RampBlueSmallDown",
    "Obstacles/Ramps/Pet_RampBlueSmallUp",
    "Obstacles/Ramps/Pet_RampPinkLong",
    "Obstacles/Ramps/Pet_RampPinkLongDown",
    "Obstacles/Ramps/Pet_RampPinkLongPlatform",
    "Obstacles/Ramps/Pet_RampPinkLongUp",
    "Obstacles/Ramps/Pet_RampPinkSmall",
    "Obstacles/Ramps/Pet_RampPinkSmallDown",
    "Obstacles/Ramps/Pet_RampPinkSmallUp",
};
} // namespace

const char* ObstacleTemplatePath(int type) {
    if (type < 0 || type >= YB_OBSTACLE_TYPE_COUNT) return nullptr;
    return OBSTACLE_PATHS[static_cast<size_t>(type)];
}
