#include "editor/re_settings.h"

#include <array>
#include <utility>

const REGuiStyle& RESettings::LabelSelectedStyle() {
    static const REGuiStyle style{engine::Color::white(), true};
    return style;
}

const REGuiStyle& RESettings::ButtonRedStyle() {
    static const REGuiStyle style{engine::Color(1, 0, 0, 1), false};
    return style;
}

std::string_view RESettings::ResourceData(std::string_view typeName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 34> TABLE{{
        {"BARRICADE", "Obstacles/Pet_Barricade"},
        {"BENCH", "Obstacles/Pet_Bench"},
        {"FLYING_BIRDS", "Obstacles/Pet_FlyingBirds"},
        {"HYDRANT", "Obstacles/New/Low_Fence"},
        {"POND", "Obstacles/New/Roundabout"},
        {"POST_BOX", "Obstacles/New/PostBox"},
        {"TELEPHONE_LINE", "Obstacles/Pet_TeleophoneLine"},
        {"TRAFFIC_LIGHTS", "Obstacles/Pet_TrafficLights"},
        {"TRASH_CAN", "Obstacles/New/Bin"},
        {"TREE", "Obstacles/Pet_Tree"},
        {"TREE_BRANCH", "Obstacles/Pet_TreeBranch"},
        {"TREE_BRANCH_FLIPPED", "Obstacles/Pet_TreeBranchFlipped"},
        {"WOODEN_LOG", "Obstacles/Pet_WoodenLog"},
        {"BUNTING", "Obstacles/New/Tall_Fence"},
        {"BIRD_NEST", "Obstacles/New/Wool"},
        {"RAMP", "Obstacles/Pet_Ramp"},
        {"TUNNEL", "Obstacles/New/Tunnel"},
        {"HOOP", "Obstacles/Pet_Hoop"},
        {"SIGN_DUCK", "Obstacles/Pet_DuckSign"},
        {"SLIDE", "Obstacles/New/Slide"},
        {"RAMP_BLUE_LONG", "Obstacles/Ramps/Pet_RampBlueLong"},
        {"RAMP_BLUE_LONG_DOWN", "Obstacles/Ramps/Pet_RampBlueLongDown"},
        {"RAMP_BLUE_LONG_PLATFORM", "Obstacles/Ramps/Pet_RampBlueLongPlatform"},
        {"RAMP_BLUE_LONG_UP", "Obstacles/Ramps/Pet_RampBlueLongUp"},
        {"RAMP_BLUE_SMALL", "Obstacles/Ramps/Pet_RampBlueSmall"},
        {"RAMP_BLUE_SMALL_DOWN", "Obstacles/Ramps/Pet_RampBlueSmallDown"},
        {"RAMP_BLUE_SMALL_UP", "Obstacles/Ramps/Pet_RampBlueSmallUp"},
        {"RAMP_PINK_LONG", "Obstacles/Ramps/Pet_RampPinkLong"},
        {"RAMP_PINK_LONG_DOWN", "Obstacles/Ramps/Pet_RampPinkLongDown"},
        {"RAMP_PINK_LONG_PLATFORM", "Obstacles/Ramps/Pet_RampPinkLongPlatform"},
        {"RAMP_PINK_LONG_UP", "Obstacles/Ramps/Pet_RampPinkLongUp"},
        {"RAMP_PINK_SMALL", "Obstacles/Ramps/Pet_RampPinkSmall"},
        {"RAMP_PINK_SMALL_DOWN", "Obstacles/Ramps/Pet_RampPinkSmallDown"},
        {"RAMP_PINK_SMALL_UP", "Obstacles/Ramps/Pet_RampPinkSmallUp"},
    }};
    for (const auto& [name, path] : TABLE)
        if (name == typeName) return path;
    return {};
}
