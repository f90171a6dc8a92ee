// The dormant scenery managers: their entry points do nothing without a manager or a truck, and each
// mechanism works on its main path when asked (the truck's drive, the trash arcs, the cars' loop, the
// pedestrians' walk and smash).
#include "tests/track/scenery/player_cell_source.h"
#include "track/run/cell.h"
#include "track/scenery/car_scenery_manager.h"
#include "track/scenery/chav_manager.h"
#include "track/scenery/trash_dumper_manager.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"
#include "foundation/zx_managed_object.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/resources/template.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vec3;

std::function<void()> g_build;

std::shared_ptr<engine::Template> cube(const char* name) {
    std::string error;
    // The name goes into the JSON as it is, so it must hold no quotes or backslashes.
    auto t = engine::Template::parse(std::string(R"({"name": ")") + name + R"("})", name, error);
    EXPECT_TRUE(t) << error;
    return t;
}

class Dormant : public ::testing::Test {
protected:
    void boot() {
        engine::SceneManager::registerScene("trackart_dormant", [](engine::Scene&) {
            GameObject::create("Pool")->addComponent<PoolingManager>();
            if (g_build) g_build();
        });
        engine::HarnessOptions o;
        o.frameTime = 0.05f;
        h = std::make_unique<engine::HeadlessHarness>(o);
        ASSERT_TRUE(h->boot("trackart_dormant"));
        h->step(1);
    }
    // g_build captures the test's local variables by reference. Left set, it would run against
    // variables that are gone when the next test boots without a builder of its own.
    void TearDown() override {
        h.reset();
        g_build = nullptr;
        TempData::ResetToLaunch();
    }
    std::unique_ptr<engine::HeadlessHarness> h;
};

float dist(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

TEST_F(Dormant, EntryPointsDoNothingWithoutAManagerOrATruck) {
    boot();
    ASSERT_EQ(YBTrashDumperManager::m_Instance, nullptr);
    YBTrashDumperManager::OnUpdate();
    YBTrashDumperManager::Release();
    YBTrashDumperManager::CreateDumper(
        std::make_shared<stCell>(Vec3(0), enCellDir::North, enCellType::Run, nullptr));
    // The first half needs a scene with no manager at all, so the harness is dropped before the
    // second scene, which has a manager but no truck, is booted.
    h.reset();

    engine::Ref<YBTrashDumperManager> m;
    g_build = [&] { m = GameObject::create("Dumper")->addComponent<YBTrashDumperManager>(); };
    boot();
    YBTrashDumperManager::OnUpdate();
    YBTrashDumperManager::Release();
    EXPECT_FALSE(m->m_DumperObject);
    EXPECT_EQ(m->m_CurrentNode, 1);
}

TEST_F(Dormant, TruckWaitsForTheRunnerThenDrivesItsNodesAndIsReleased) {
    TempDataPlayerCell playerCell;
    // Declared after playerCell, so it goes out of scope before the object it points to.
    engine::SlotInstall<PlayerCellSource> installed{&playerCell};
    engine::Ref<YBTrashDumperManager> m;
    g_build = [&] {
        m = GameObject::create("Dumper")->addComponent<YBTrashDumperManager>();
        m->DumperTemplate = cube("Truck");
        m->TrashItemTemplates = {cube("Bag")};
    };
    boot();
    auto start = std::make_shared<stCell>(Vec3(0, 0, 100), enCellDir::North, enCellType::Run, nullptr);
    YBTrashDumperManager::CreateDumper(start);
    ASSERT_TRUE(m->m_DumperObject);
    // Four cells on, pulled back, a step to the side and a cell off the track.
    EXPECT_LT(dist(m->PositionForNode(4), Vec3(0, 0, 100 + 4 * 39.99f - 5.7128572f)), 1e-3f);
    // Node 4 lies at z 100 + 159.96 - 5.7128572 = 254.247. Node 5 takes the pull-back off again,
    // giving z 259.96, and steps 3.999 to the side, a tenth of a cell. Node 6 is a whole cell
    // further along x, at 43.989.
    EXPECT_LT(dist(m->PositionForNode(5), m->PositionForNode(4) + Vec3(3.999f, 0, 5.7128572f)), 1e-3f);
    EXPECT_LT(dist(m->PositionForNode(6), m->PositionForNode(5) + Vec3(39.99f, 0, 0)), 1e-3f);
    EXPECT_FLOAT_EQ(m->RotationForNode(6).y, 120.0f);

    // The run controller steps the truck once a frame.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h->step(1);
            YBTrashDumperManager::OnUpdate();
        }
    };
    frames(10);
    // No runner cell has been set yet, so ten updates must leave the truck at its first node.
    EXPECT_EQ(m->m_CurrentNode, 1) << "drove before the runner reached its cell";
    TempData::PlayerCurrentCell = start;
    TempData::PlayerRunSpeed = 1;
    frames(10);
    EXPECT_FALSE(m->m_ObstacleObjects->empty()) << "threw no trash";
    EXPECT_GT(m->m_AnimationPosition.z, 100.0f);
    // 6.6 units a second over about 200 units of path.
    frames(700);
    // 700 frames of 0.05 seconds are 35 seconds, about 231 units at that speed, which is more than
    // the path is long.
    EXPECT_FALSE(m->m_DumperObject) << "the truck was not released at the end of its path";
    EXPECT_FALSE(m->m_StartCell);
    EXPECT_EQ(m->m_CurrentNode, 1);
}

TEST(TrashArc, BezierPointsByRepeatedInterpolation) {
    YBTrashDumperManager::TrashObstacle item;
    item.BezierControlPoints = {{0, 0, 0}, {0, 2, 0}, {0, 0, -2}};
    EXPECT_LT(dist(item.GetBezierPointForT(0), Vec3(0, 0, 0)), 1e-5f);
    EXPECT_LT(dist(item.GetBezierPointForT(1), Vec3(0, 0, -2)), 1e-5f);
    // Halfway, the first round gives (0, 1, 0) and (0, 1, -1), and the point between those two is
    // (0, 1, -0.5).
    EXPECT_LT(dist(item.GetBezierPointForT(0.5f), Vec3(0, 1, -0.5f)), 1e-5f);
}

TEST_F(Dormant, CarsCrossTheirCellSpreadEvenlyAndStartOverAtTheFarSide) {
    engine::Ref<CarSceneryObjectManager> cars;
    g_build = [&] {
        cars = GameObject::create("Cars")->addComponent<CarSceneryObjectManager>();
        cars->CarMeshTemplate = cube("Car");
    };
    boot();
    auto cell = std::make_shared<stCell>(Vec3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
    cars->OnConstruct(4, cell);
    ASSERT_EQ(cars->m_CarMeshes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CarSceneryObject& car = cars->m_CarMeshes[i];
        // Each car starts a quarter of the crossing after the one before and has already moved by
        // one update, 0.3 * 0.05 = 0.015. Car 1 is thus at 0.265, which puts it at x 0.265 * 39.99
        // - 19.995 = -9.398.
        EXPECT_NEAR(car.Timer, static_cast<float>(i) / 4 + 0.3f * 0.05f, 1e-4f);
        Vec3 p = car.Mesh->transform()->position();
        EXPECT_NEAR(p.x, car.Timer * 39.99f - 19.995f, 1e-3f) << "car " << i;
        EXPECT_FLOAT_EQ(p.z, 40.0f);
    }
    // 200 updates of 0.015 add up to three whole crossings, so a timer that did not start over
    // would be far above 1.
    for (int i = 0; i < 200; ++i)
        cars->OnUpdate();
    for (const CarSceneryObject& car : cars->m_CarMeshes)
        EXPECT_LT(car.Timer, 1.0f);
    cars->Release();
    EXPECT_TRUE(cars->m_CarMeshes.empty());
}

TEST_F(Dormant, PedestrianWalksTowardsTheRunnerAndShrinksAwayOnceSmashed) {
    engine::Ref<ChavManager> chavs;
    g_build = [&] {
        chavs = GameObject::create("Chavs")->addComponent<ChavManager>();
        chavs->ChavTemplates = {cube("Chav")};
        chavs->ShadowTemplate = cube("Shadow");
    };
    boot();
    stCell cell(Vec3(0, 0, 80), enCellDir::North, enCellType::Run, nullptr);
    chavs->AddChav(cell, 2);
    EXPECT_EQ(TempData::ChavsSpawned, 1);
    ASSERT_EQ(chavs->Chavs.size(), 1u);
    Chav* c = chavs->Chavs[0].get();
    // Slot 2 is two steps of 7.998, a fifth of a cell, from the near edge: 80 + 15.996 - 19.995 =
    // 76.001.
    EXPECT_NEAR(c->Position().z, 80 + 2 * 7.998f - 19.995f, 1e-4f);
    float z0 = c->Position().z;
    chavs->OnUpdate();
    EXPECT_NEAR(c->Position().z, z0 - 0.05f, 1e-4f);

    c->Smashed = true;
    // 17 updates make 0.85 seconds, when it must still be in the list. Three more bring it to a
    // full second, by which time it must have moved to the inactive list.
    for (int i = 0; i < 17; ++i)
        chavs->OnUpdate();
    ASSERT_EQ(chavs->Chavs.size(), 1u) << "retired before it had shrunk";
    EXPECT_GT(c->Position().z, z0);
    for (int i = 0; i < 3; ++i)
        chavs->OnUpdate();
    EXPECT_TRUE(chavs->Chavs.empty());
    ASSERT_EQ(chavs->InactiveChavs.size(), 1u);

    chavs->AddChav(cell);
    EXPECT_EQ(TempData::ChavsAboutToSpawn, 1);
    // Comparing addresses shows that the same object came back, and not a new one built like it.
    EXPECT_EQ(chavs->Chavs[0].get(), c) << "a retired pedestrian is used again";
}

} // namespace
