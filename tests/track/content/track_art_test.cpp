// Content lint of the track's art: every template the game and the editor load by path exists and parses,
// and the models carry the colliders, tags and layers that the runner's checks read.
#include "track/camera/camera_components.h"
#include "track/level/level_enums.h"
#include "track/run/obstacle_paths.h"
#include "track/scenery/scenery_components.h"

#include "engine/resources/template.h"
#include "engine/standard/standard_types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Template;
using engine::TemplateNode;
using engine::Vec3;

constexpr int WALKABLE_LAYER = 14;

const std::vector<std::string> ISLANDS = {
    "Env/City 1/Island1",
    "Env/City 1/Island2",
    "Env/City 1/Island3",
    "Env/City 1/Island4",
    "Env/City 1/Island5",
    "Env/City 1/Island6",
    "Env/City 2/Island7",
    "Env/City 2/Island8",
    "Env/City 2/Island9",
    "Env/City 2/Island10",
    "Env/City 2/Island11",
    "Env/City 2/Island12",
    "Env/Park 1/Island13",
    "Env/Park 1/Island14",
    "Env/Park 1/Island15",
    "Env/Park 1/Island16",
    "Env/Park 1/Island17",
    "Env/Park 1/Island18",
    "Env/Park 2/Island19",
    "Env/Park 2/Island20",
    "Env/Park 2/Island21",
    "Env/Park 2/Island22",
    "Env/Park 2/Island23",
    "Env/Park 2/Island24",
    "Env/PetPark1/Pet_Park_Var1_Tile_to_City1",
};

// In obstacle kind order: the very paths the game scene loads.
const std::vector<std::string> OBSTACLES = [] {
    std::vector<std::string> paths;
    for (int k = 0; k < YB_OBSTACLE_TYPE_COUNT; ++k)
        paths.emplace_back(ObstacleTemplatePath(k));
    return paths;
}();

const std::vector<std::string> OTHERS = {
    "Obstacles/Pet_TrafficLights",
    "Powerups/Magnet",
    "Powerups/CoinMultiplier",
    "Powerups/ScoreMultiplier",
    "Powerups/MonthlyCollectable",
    "Powerups/MysteryBox",
    "Powerups/DoubleJump",
    "Powerups/Invincibility",
    "Powerups/ScratchCard",
    "Powerups/Fennick/Invincibility",
    "Powerups/Fennick/GiftBox",
    "Powerups/Fennick/Magnet2",
    "Powerups/Fennick/Double Score",
    "Powerups/Fennick/PetTag",
    "Powerups/Fennick/Sprint",
    "Powerups/Fennick/Coin",
    "Editor/Powerups/mesh_pickup_sprint",
    "Editor/Powerups/mesh_pickup_slowtime",
    "Editor/mesh_pickup_coin",
    "Coins/Coin",
    "Coins/SpecialCoin",
    "Env/Clouds/Cloud1",
    "Env/Clouds/Cloud2",
    "Env/Clouds/Cloud3",
    "Letters/Letter",
    "Env/RainbowWall",
};

std::string resourceFile(const std::string& path, const char* extension) {
    return std::string(TIBBET_SOURCE_DIR) + "/resources/" + path + extension;
}

std::shared_ptr<Template> parseTemplate(const std::string& path, std::string& error) {
    std::ifstream in(resourceFile(path, ".prefab.json"), std::ios::binary);
    if (!in) {
        error = "missing file";
        return nullptr;
    }
    std::stringstream s;
    s << in.rdbuf();
    return Template::parse(s.str(), path, error);
}

struct Box {
    Vec3 min, max;
};

struct Collider {
    const TemplateNode* node;
    const TemplateNode* parent;
    std::string type;
    Box box; // model space; only for boxes on unrotated chains
    bool axisAligned;
};

// Depth-first, in the order the engine looks for "the first box collider among the descendants".
void collectColliders(const TemplateNode& n, const TemplateNode* parent, Vec3 offset, bool aligned,
                      std::vector<Collider>& out) {
    Vec3 here = offset + n.position;
    bool alignedHere = aligned && n.rotation == Vec3(0) && n.scale == Vec3(1);
    if (n.members.contains("colliders"))
        for (const auto& c : n.members["colliders"]) {
            Collider col{&n, parent, c.value("type", ""), {}, alignedHere};
            if (col.type == "box") {
                Vec3 centre(0), size(1);
                if (c.contains("center")) centre = {c["center"][0], c["center"][1], c["center"][2]};
                if (c.contains("size")) size = {c["size"][0], c["size"][1], c["size"][2]};
                col.box = {here + centre - size * 0.5f, here + centre + size * 0.5f};
            }
            out.push_back(col);
        }
    for (const TemplateNode& child : n.children)
        collectColliders(child, &n, here, alignedHere, out);
}

std::vector<Collider> collidersOf(const Template& t) {
    std::vector<Collider> out;
    collectColliders(t.root(), nullptr, Vec3(0), true, out);
    return out;
}

const Collider* firstBox(const std::vector<Collider>& cs) {
    for (const Collider& c : cs)
        if (c.type == "box") return &c;
    return nullptr;
}

bool any(const std::vector<Collider>& cs, const std::function<bool(const Collider&)>& f) {
    for (const Collider& c : cs)
        if (f(c)) return true;
    return false;
}

class TrackArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::registerStandardTypes();
        registerSceneryComponents();
        registerCameraComponents();
    }
    std::shared_ptr<Template> load(const std::string& path) {
        std::string error;
        auto t = parseTemplate(path, error);
        EXPECT_TRUE(t) << path << ": " << error;
        return t;
    }
};

TEST_F(TrackArt, EveryNamedTemplateExistsAndParses) {
    for (const auto* list : {&ISLANDS, &OBSTACLES, &OTHERS})
        for (const std::string& path : *list)
            load(path);
}

TEST_F(TrackArt, LetterTexturesExistForTheWholeAlphabet) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::ifstream in(resourceFile(std::string("Letters/") + c, ".png"), std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << c;
    }
}

TEST_F(TrackArt, IslandsCarryRoadUnderEveryLaneAndWaterBeside) {
    for (const std::string& path : ISLANDS) {
        auto t = load(path);
        if (!t) continue;
        auto cs = collidersOf(*t);
        // The road's boxes together must hold the lanes' strip from end to end, with the top at y 0.
        float zReached = -19.995f;
        bool progress = true;
        while (progress) {
            progress = false;
            for (const Collider& c : cs) {
                if (c.type != "box" || c.node->tag != "Road" || c.node->layer != WALKABLE_LAYER) continue;
                if (!c.axisAligned || c.box.min.x > -2.0f || c.box.max.x < 2.0f) continue;
                if (std::abs(c.box.max.y) > 1e-3f) continue;
                if (c.box.min.z <= zReached + 1e-3f && c.box.max.z > zReached + 1e-3f) {
                    zReached = c.box.max.z;
                    progress = true;
                }
            }
        }
        EXPECT_GE(zReached, 19.995f - 1e-3f) << path << ": walkable road ends at z " << zReached;
        EXPECT_TRUE(any(cs, [](const Collider& c) { return c.node->tag == "Water"; })) << path;
        // Nothing else in the scenery may stand in the runner's rays over the lanes.
        for (const Collider& c : cs) {
            if (c.node->tag == "Road" || c.node->tag == "Water" || c.node->layer == 13) continue;
            bool overLanes = c.box.max.x > -2.0f && c.box.min.x < 2.0f && c.box.max.y > 0.0f;
            EXPECT_FALSE(overLanes) << path << ": '" << c.node->name << "' stands in the lanes";
        }
    }
}

TEST_F(TrackArt, ObstaclesHaveTheirCrashBoxFirstOnTheDefaultLayer) {
    ASSERT_EQ(static_cast<int>(OBSTACLES.size()), YB_OBSTACLE_TYPE_COUNT);
    for (const std::string& path : OBSTACLES) {
        auto t = load(path);
        if (!t) continue;
        auto cs = collidersOf(*t);
        const Collider* crash = firstBox(cs);
        ASSERT_TRUE(crash) << path;
        EXPECT_EQ(crash->node->layer, 0) << path;
        // The runner judges a hit part by its parent: every collider hangs right under the root.
        for (const Collider& c : cs)
            EXPECT_EQ(c.parent, &t->root())
                << path << ": '" << c.node->name << "' is not a child of the root";
        EXPECT_TRUE(crash->box.min.y >= -1e-3f && crash->box.max.y > crash->box.min.y) << path;
    }
}

struct KindRule {
    YBObstacleType kind;
    const char* rootTag;  // empty: any
    const char* partTag;  // a collider tagged so...
    int partLayer;        // ...on this layer (-1: any)
    const char* crashTag; // the crash box's tag (empty: untagged)
};

TEST_F(TrackArt, ObstacleKindsCarryTheTagsTheRunnerReads) {
    using K = YBObstacleType;
    const KindRule rules[] = {
        {K::RAMP, "", "MegaRamp", 17, ""},
        {K::RAMP_BLUE_LONG, "", "Ramp", 17, ""},
        {K::RAMP_BLUE_LONG_PLATFORM, "", "Ramp", 17, ""},
        {K::RAMP_PINK_LONG_UP, "", "Ramp", 17, ""},
        {K::RAMP_BLUE_SMALL_DOWN, "", "Ramp", 17, ""},
        {K::RAMP_PINK_SMALL, "", "Spring", 16, "Spring"},
        {K::RAMP_PINK_SMALL_UP, "", "Spring", 16, "Spring"},
        {K::SLIDE, "SlideStart", "Slide", 15, ""},
        {K::TUNNEL, "Pipe", "", -1, ""},
        {K::HOOP, "", "HarmlessObstacle", -1, "HarmlessObstacle"},
        {K::BARRICADE, "", "", -1, ""},
        {K::SIGN_DUCK, "", "", 15, ""},
        {K::FLYING_BIRDS, "", "", 15, ""},
        {K::POND, "", "Water", -1, ""},
    };
    for (const KindRule& r : rules) {
        const std::string& path = OBSTACLES[static_cast<size_t>(r.kind)];
        auto t = load(path);
        if (!t) continue;
        auto cs = collidersOf(*t);
        if (*r.rootTag) {
            EXPECT_EQ(t->root().tag, r.rootTag) << path;
        }
        const Collider* crash = firstBox(cs);
        ASSERT_TRUE(crash) << path;
        EXPECT_EQ(crash->node->tag, *r.crashTag ? r.crashTag : "Untagged") << path;
        if (*r.partTag || r.partLayer >= 0) {
            EXPECT_TRUE(any(cs, [&](const Collider& c) {
                return (!*r.partTag || c.node->tag == r.partTag) &&
                       (r.partLayer < 0 || c.node->layer == r.partLayer);
            })) << path;
        }
    }
}

// Ducking works only if the slide passes the bar: the wall under it sits on a layer the sliding ray
// skips, and the crash box is above the probe of a runner on the ground.
TEST_F(TrackArt, DuckUnderObstaclesLeaveRoomToSlide) {
    using K = YBObstacleType;
    for (K kind :
         {K::SIGN_DUCK, K::FLYING_BIRDS, K::TELEPHONE_LINE, K::TREE_BRANCH, K::TREE_BRANCH_FLIPPED}) {
        const std::string& path = OBSTACLES[static_cast<size_t>(kind)];
        auto t = load(path);
        if (!t) continue;
        auto cs = collidersOf(*t);
        const Collider* crash = firstBox(cs);
        ASSERT_TRUE(crash) << path;
        EXPECT_GT(crash->box.min.y, 0.35f) << path << ": the crash box reaches down to a sliding runner";
        bool wall = any(cs, [](const Collider& c) { return c.node->layer == 15 && c.box.min.y <= 0.1f; });
        EXPECT_TRUE(wall) << path << ": nothing stops a runner who does not slide";
    }
}

// A ramp's crash box must stay below its running surface, or running up the ramp would be a crash.
TEST_F(TrackArt, RampCrashBoxesStayUnderTheSurface) {
    for (int k = static_cast<int>(YBObstacleType::RAMP_BLUE_LONG); k < YB_OBSTACLE_TYPE_COUNT; ++k) {
        const std::string& path = OBSTACLES[static_cast<size_t>(k)];
        auto t = load(path);
        if (!t) continue;
        auto cs = collidersOf(*t);
        const Collider* crash = firstBox(cs);
        ASSERT_TRUE(crash) << path;
        if (crash->node->tag == "Spring") continue;
        const TemplateNode* surface = nullptr;
        for (const TemplateNode& c : t->root().children)
            if (c.tag == "Ramp") surface = &c;
        ASSERT_TRUE(surface) << path;
        // The surface is a slab turned about x through its centre: its height at the crash box's near
        // and far ends must clear the box's top by the runner's probe height.
        float slope = std::tan(-surface->rotation.x * 3.14159265f / 180.0f);
        for (float z : {crash->box.min.z, crash->box.max.z}) {
            float surfaceY = surface->position.y + 0.05f + (z - surface->position.z) * slope;
            EXPECT_GT(surfaceY, crash->box.max.y + 0.1f) << path << " at z " << z;
        }
    }
}

} // namespace
