// The track's art as the runner's rays see it: each model is built in a headless scene and probed with the
// runner's ground ray, forward rays (running and sliding masks), side rays and the crash-box test, so a
// model that would kill a runner on a free lane, or let one through an obstacle, fails here.
#include "track/camera/camera_components.h"
#include "track/scenery/scenery_components.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/resources/template.h"
#include "engine/standard/standard_types.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;

// The mask starts at -1, which has all bits set, and each listed layer clears its own bit:
// allBut({13}) has a zero at bit 13, so a ray using it passes through layer 13 and can hit the
// rest. The numbers are bit positions, not bit values, and must stay within 0 to 30.
constexpr int32_t allBut(std::initializer_list<int> layers) {
    int32_t m = -1;
    for (int l : layers)
        m &= ~(1 << l);
    return m;
}
constexpr int32_t GROUND_MASK = allBut({13});
// The road's layer 14 and the ramp surfaces' layer 17 are left out, so a running ray does not stop
// on what the runner stands on. Layers 15 and 16 stay in, which is how duck walls and springs meet
// a running runner.
constexpr int32_t FORWARD_MASK = allBut({9, 11, 13, 14, 17, 18});
// Compared with FORWARD_MASK, layers 15 and 16 are skipped here and layer 11 is hit. A wall on
// layer 15 therefore stops a running ray but lets a sliding one through.
constexpr int32_t SLIDING_MASK = allBut({9, 13, 14, 15, 16, 17, 18});
constexpr int32_t SIDE_MASK = allBut({18});
constexpr float PROBE = 0.1f;     // height of the forward probe above the feet
constexpr float JUMP_TOP = 1.06f; // the feet at the top of a plain jump
const Vec3 FORWARD{0, 0, 1};

// The scene callback in build() captures nothing, so the path goes in and the model comes out
// through these two globals. The path has to be set before boot() runs the callback.
std::string g_path;
engine::Ref<GameObject> g_model;

class RunnerView : public ::testing::Test {
protected:
    // Boots a fresh headless scene holding nothing but the model at the origin, unrotated, so the
    // rays' coordinates are also the model's own. The tests must call it before casting a ray or
    // asking for the crash box.
    void build(const std::string& path) {
        engine::registerStandardTypes();
        registerSceneryComponents();
        registerCameraComponents();
        g_path = path;
        engine::SceneManager::registerScene("trackart_runner_view", [](engine::Scene&) {
            std::ifstream in(std::string(TIBBET_SOURCE_DIR) + "/resources/" + g_path + ".prefab.json");
            std::stringstream s;
            s << in.rdbuf();
            std::string error;
            auto t = engine::Template::parse(s.str(), g_path, error);
            // ASSERT_TRUE returns from the lambda alone, not from build(). A template that fails
            // to parse leaves g_model null, and the check after the step reports it with the path.
            ASSERT_TRUE(t) << g_path << ": " << error;
            g_model = engine::instantiate(*t, Vec3(0), engine::Quat(1, 0, 0, 0));
        });
        h = std::make_unique<engine::HeadlessHarness>();
        ASSERT_TRUE(h->boot("trackart_runner_view"));
        h->step(1);
        ASSERT_TRUE(g_model) << path;
    }
    // The harness goes first and the reference to the model after it. Calling this twice does no
    // harm, since both resets accept an empty state; the spring test relies on that.
    void TearDown() override {
        h.reset();
        g_model = nullptr;
    }
    static bool ray(const Vec3& from, const Vec3& dir, float length, int32_t mask, RaycastHit& hit) {
        return Physics::raycast(from, dir, length, mask, hit);
    }
    // Names the struck object for failure messages; the "?" covers a hit that has no transform.
    static std::string what(const RaycastHit& hit) {
        return hit.transform ? hit.transform->gameObject()->name() : "?";
    }
    // Reads the tag one level above the struck collider, where models such as the tunnel and the
    // slide carry their meaning. A hit on a root object, or no hit, gives an empty string.
    static std::string parentTag(const RaycastHit& hit) {
        engine::Transform* p = hit.transform ? hit.transform->parent() : nullptr;
        return p ? p->gameObject()->tag() : "";
    }
    // Takes the first box collider found under the model as the crash box, so the order of
    // colliders in a template matters. If there is none, the failure is recorded and default
    // bounds let the test carry on.
    engine::Bounds crashBox() const {
        auto* box = g_model->getComponentInChildren<engine::BoxCollider>(true);
        EXPECT_TRUE(box) << g_path << ": no crash box";
        return box ? box->bounds() : engine::Bounds();
    }
    // The faces count as inside: a point exactly on the box's top is a crash.
    static bool inside(const engine::Bounds& b, const Vec3& p) {
        return p.x >= b.min.x && p.y >= b.min.y && p.z >= b.min.z && p.x <= b.max.x && p.y <= b.max.y &&
               p.z <= b.max.z;
    }
    std::unique_ptr<engine::HeadlessHarness> h;
};

// The parameter is a resource path without the resources folder and the .prefab.json ending, which
// build() adds.
class IslandView : public RunnerView, public ::testing::WithParamInterface<const char*> {};

// Every lane has road under it from end to end, and nothing in the scenery meets the runner's rays.
TEST_P(IslandView, LanesAreRoadAllAlongAndClearOfScenery) {
    build(GetParam());
    RaycastHit hit;
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        // Samples each lane at 57 points, from -19.9 to 19.3; the next step, 20.0, is past the
        // limit.
        for (float z = -19.9f; z < 19.995f; z += 0.7f) {
            // The ground mask leaves out layer 13 alone, so a prop lower than 0.55 over the road
            // would be struck before it and fail the tag check below.
            ASSERT_TRUE(ray({x, 0.55f, z}, {0, -1, 0}, 10, GROUND_MASK, hit))
                << GetParam() << " no ground at " << x << ", " << z;
            EXPECT_EQ(hit.transform->gameObject()->tag(), "Road") << what(hit) << " at " << x << ", " << z;
            EXPECT_EQ(hit.transform->gameObject()->layer(), 14);
            // Road level is y 0 to within a millimetre, the level that the probe and jump heights
            // in these tests are counted from.
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        }
        // The heights are 0.1, 0.35 and 1.16, the last being the probe at the top of a jump. The
        // ray runs from z -19.99 to 19.99, just short of both ends of the tile.
        for (float y : {PROBE, PROBE + 0.25f, JUMP_TOP + PROBE})
            EXPECT_FALSE(ray({x, y, -19.99f}, FORWARD, 39.98f, FORWARD_MASK, hit))
                << GetParam() << ": '" << what(hit) << "' in lane " << x << " at height " << y;
    }
    for (float z = -19.0f; z < 19.995f; z += 2.0f) {
        for (float side : {-1.0f, 1.0f}) {
            // A side wall closer than this makes a lane change into the edge lane a stumble.
            if (ray({1.5f * side, PROBE, z}, {side, 0, 0}, 100, SIDE_MASK, hit)) {
                // A miss is fine, as an island may have no wall there. A hit must be 0.2 or more
                // from the edge lane's centre, so at x 1.7 or beyond on the right.
                EXPECT_GE(hit.distance, 0.2f) << what(hit);
            }
        }
    }
}

// The same 25 paths stand in ISLANDS in track_art_test.cpp; a new island needs an entry in both
// lists.
INSTANTIATE_TEST_SUITE_P(
    Islands, IslandView,
    ::testing::Values("Env/City 1/Island1", "Env/City 1/Island2", "Env/City 1/Island3", "Env/City 1/Island4",
                      "Env/City 1/Island5", "Env/City 1/Island6", "Env/City 2/Island7", "Env/City 2/Island8",
                      "Env/City 2/Island9", "Env/City 2/Island10", "Env/City 2/Island11",
                      "Env/City 2/Island12", "Env/Park 1/Island13", "Env/Park 1/Island14",
                      "Env/Park 1/Island15", "Env/Park 1/Island16", "Env/Park 1/Island17",
                      "Env/Park 1/Island18", "Env/Park 2/Island19", "Env/Park 2/Island20",
                      "Env/Park 2/Island21", "Env/Park 2/Island22", "Env/Park 2/Island23",
                      "Env/Park 2/Island24", "Env/PetPark1/Pet_Park_Var1_Tile_to_City1"));

// The one way past an obstacle that its test demands. Jump needs the raised ray to pass, Duck
// needs the sliding ray to pass, and Dodge needs both to be blocked.
enum class Way { Jump, Dodge, Duck };

struct Blocker {
    const char* path;
    Way way;
};

class BlockerView : public RunnerView, public ::testing::WithParamInterface<Blocker> {};

// A runner on the ground hits it; the way past it (a jump over, a slide under, another lane) is free.
TEST_P(BlockerView, StopsARunnerAndLeavesItsWayPastOpen) {
    const Blocker b = GetParam();
    build(b.path);
    RaycastHit hit;
    // The ray covers z -3 to 3 in the middle lane, so an obstacle has to stand near its own origin
    // to be found.
    ASSERT_TRUE(ray({0, PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit)) << b.path << ": a running runner passes";
    // The parent of a struck part is what parentTag() reads, so a collider nested one level deeper
    // would present the wrong object's tag.
    EXPECT_EQ(hit.transform->parent(), g_model->transform()) << what(hit) << " is not a child of the root";
    engine::Bounds crash = crashBox();
    bool jumpClears = !ray({0, JUMP_TOP + PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit);
    // Same height as the running ray; the mask alone makes it a slide.
    bool slideClears = !ray({0, PROBE, -3}, FORWARD, 6, SLIDING_MASK, hit);
    bool probeHitsOnGround = false;
    // Walks through the box in steps of 0.05 along z at probe height. A box spanning y 0.5 to 1.5
    // is never entered at 0.1, while one starting at y 0 is, provided it spans x 0.
    for (float z = crash.min.z; z <= crash.max.z; z += 0.05f)
        probeHitsOnGround |= inside(crash, {0, PROBE, z});
    switch (b.way) {
    case Way::Jump:
        EXPECT_TRUE(jumpClears) << b.path << ": a jump over it hits '" << what(hit) << "'";
        // The ray follows the lane's centre line only, so the box's top is checked as well: it
        // must be under 1.06 + 0.1 = 1.16 across its full width.
        EXPECT_LT(crash.max.y, JUMP_TOP + PROBE);
        break;
    case Way::Dodge:
        EXPECT_FALSE(jumpClears) << b.path << ": can be jumped";
        EXPECT_FALSE(slideClears) << b.path << ": can be slid under";
        break;
    case Way::Duck:
        EXPECT_TRUE(slideClears) << b.path << ": a sliding runner hits '" << what(hit) << "'";
        // A free sliding ray is not enough for a duck obstacle. Its crash box must also hang above
        // the probe, or the runner would crash while sliding under it.
        EXPECT_FALSE(probeHitsOnGround) << b.path << ": the crash box reaches a runner on the ground";
        break;
    }
    // Both neighbouring lanes must be free from z -3 to 9, at running height and at the top of a
    // jump, so that changing lanes is a real way out.
    for (float x : {-1.5f, 1.5f})
        for (float y : {PROBE, JUMP_TOP})
            EXPECT_FALSE(ray({x, y, -3}, FORWARD, 12, FORWARD_MASK, hit))
                << b.path << ": '" << what(hit) << "' reaches lane " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BlockerView,
    ::testing::Values(
        Blocker{"Obstacles/Pet_Barricade", Way::Jump}, Blocker{"Obstacles/Pet_Bench", Way::Jump},
        Blocker{"Obstacles/New/Low_Fence", Way::Jump}, Blocker{"Obstacles/New/Roundabout", Way::Jump},
        Blocker{"Obstacles/Pet_WoodenLog", Way::Jump}, Blocker{"Obstacles/New/Wool", Way::Jump},
        Blocker{"Obstacles/New/PostBox", Way::Dodge}, Blocker{"Obstacles/New/Bin", Way::Dodge},
        Blocker{"Obstacles/Pet_Tree", Way::Dodge}, Blocker{"Obstacles/New/Tall_Fence", Way::Dodge},
        Blocker{"Obstacles/Pet_TrafficLights", Way::Dodge}, Blocker{"Obstacles/Pet_FlyingBirds", Way::Duck},
        Blocker{"Obstacles/Pet_TeleophoneLine", Way::Duck}, Blocker{"Obstacles/Pet_TreeBranch", Way::Duck},
        Blocker{"Obstacles/Pet_TreeBranchFlipped", Way::Duck}, Blocker{"Obstacles/Pet_DuckSign", Way::Duck}));

// The expected running surface: it starts at z 0 with startHeight and reaches endHeight at z equal
// to length, in a straight line.
struct Ramp {
    const char* path;
    float length;
    float startHeight, endHeight;
    const char* tag;
};

class RampView : public RunnerView, public ::testing::WithParamInterface<Ramp> {};

// The ground ray finds the ramp's surface rising (or falling) along the track, and a runner on it is
// never inside the crash box.
TEST_P(RampView, SurfaceCarriesTheRunnerClearOfTheCrashBox) {
    const Ramp r = GetParam();
    build(r.path);
    engine::Bounds crash = crashBox();
    RaycastHit hit;
    // The two ends are left out, so the exact edge of the surface does not decide the result.
    for (float f = 0.05f; f <= 0.95f; f += 0.05f) {
        float z = f * r.length;
        ASSERT_TRUE(ray({0, 5, z}, {0, -1, 0}, 10, GROUND_MASK, hit)) << r.path << " at z " << z;
        EXPECT_EQ(hit.transform->gameObject()->tag(), r.tag)
            << r.path << ": '" << what(hit) << "' at z " << z;
        // Layer 17 is missing from both forward masks, so a runner's forward ray goes through the
        // slope instead of ending on it.
        EXPECT_EQ(hit.transform->gameObject()->layer(), 17);
        // For Pet_Ramp halfway along, f 0.5 gives z 4 and a height of 0 + (2 - 0) * 0.5 = 1, and
        // the hit may differ from that by 0.08.
        float expected = r.startHeight + (r.endHeight - r.startHeight) * f;
        EXPECT_NEAR(hit.point.y, expected, 0.08f) << r.path << " at z " << z;
        // The point tested is the forward probe of a runner standing on the surface, 0.1 above the
        // ground hit.
        EXPECT_FALSE(inside(crash, hit.point + Vec3(0, PROBE, 0)))
            << r.path << ": a runner on it crashes at " << z;
    }
}

// Pet_RampPinkSmall and Pet_RampPinkSmallUp are not listed because their parts are tagged Spring;
// the next test covers them.
INSTANTIATE_TEST_SUITE_P(Ramps, RampView,
                         ::testing::Values(Ramp{"Obstacles/Pet_Ramp", 8, 0, 2, "MegaRamp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueLong", 5, 0, 1.2f, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueLongUp", 5, 0, 1, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueLongDown", 5, 1, 0, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueLongPlatform", 8, 1, 1, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueSmall", 2.5f, 0, 0.8f, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueSmallUp", 2.5f, 0, 1, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampBlueSmallDown", 2.5f, 1, 0, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampPinkLong", 5, 0, 1.2f, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampPinkLongUp", 5, 0, 1, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampPinkLongDown", 5, 1, 0, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampPinkLongPlatform", 8, 1, 1, "Ramp"},
                                           Ramp{"Obstacles/Ramps/Pet_RampPinkSmallDown", 2.5f, 0.6f, 0,
                                                "Ramp"}));

// Parts the runner meets without a crash: springs, the tunnel's pipe, the slide's entry, the hoop.
TEST_F(RunnerView, SpringsThrowTheRunnerUp) {
    for (const char* path : {"Obstacles/Ramps/Pet_RampPinkSmall", "Obstacles/Ramps/Pet_RampPinkSmallUp"}) {
        build(path);
        RaycastHit hit;
        ASSERT_TRUE(ray({0, PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit)) << path;
        EXPECT_EQ(hit.transform->gameObject()->tag(), "Spring") << path << ": '" << what(hit) << "'";
        ASSERT_TRUE(ray({0, 3, 0.5f}, {0, -1, 0}, 10, GROUND_MASK, hit)) << path;
        EXPECT_EQ(hit.transform->gameObject()->tag(), "Spring") << path;
        // Two models are built in one test, so the first scene is torn down by hand before the
        // next build. GoogleTest's own call at the end then finds nothing left to release.
        TearDown();
    }
}

TEST_F(RunnerView, TunnelIsAPipeToRunInto) {
    build("Obstacles/New/Tunnel");
    RaycastHit hit;
    ASSERT_TRUE(ray({0, PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit));
    EXPECT_EQ(parentTag(hit), "Pipe") << what(hit);
    // Unlike on a ramp, a runner here is expected to be within the crash box, so the Pipe tag is
    // what marks the tunnel as passable.
    EXPECT_TRUE(inside(crashBox(), {0, PROBE, 3}));
    // The ground under a runner inside the pipe is the road below, not the pipe's box.
    EXPECT_FALSE(ray({0, 0.55f, 3}, {0, -1, 0}, 0.5f, GROUND_MASK, hit)) << what(hit);
}

TEST_F(RunnerView, SlideEntryStartsASlideAndTheChuteIsSlideGround) {
    build("Obstacles/New/Slide");
    RaycastHit hit;
    ASSERT_TRUE(ray({0, PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit));
    EXPECT_EQ(parentTag(hit), "SlideStart") << what(hit);
    ASSERT_TRUE(ray({0, 0.6f, 4}, {0, -1, 0}, 2, GROUND_MASK, hit));
    EXPECT_EQ(hit.transform->gameObject()->tag(), "Slide") << what(hit);
    // Nothing over the chute for a runner's ground ray to land on.
    EXPECT_FALSE(ray({0, 2.5f, 4}, {0, -1, 0}, 2.4f, GROUND_MASK, hit)) << what(hit);
}

TEST_F(RunnerView, HoopIsHarmless) {
    build("Obstacles/Pet_Hoop");
    RaycastHit hit;
    ASSERT_TRUE(ray({0, PROBE, -3}, FORWARD, 6, FORWARD_MASK, hit));
    // The tag is on the struck part itself, not on its parent as with the pipe and the slide's
    // entry.
    EXPECT_EQ(hit.transform->gameObject()->tag(), "HarmlessObstacle") << what(hit);
}

} // namespace
