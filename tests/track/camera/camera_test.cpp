// The follow camera's timed move and follow, the menu camera moves and the cloud grid, run through the
// headless engine so that frame times and the end-of-frame routine are the real ones.
#include "track/camera/clouds.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/camera/smooth_follow.h"

#include "track/level/track_routine_host.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/slot.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vec3;

std::function<void()> g_build;

class CameraScene : public ::testing::Test {
protected:
    // The frame time is fixed, so a number of steps is an exact stretch of game time: 60 steps are
    // one second by default. The scene callback captures nothing and reaches the test's objects
    // through g_build.
    void boot(float frameTime = 1.0f / 60.0f) {
        engine::SceneManager::registerScene("trackart_camera", [](engine::Scene&) {
            if (g_build) g_build();
        });
        engine::HarnessOptions o;
        o.frameTime = frameTime;
        h = std::make_unique<engine::HeadlessHarness>(o);
        ASSERT_TRUE(h->boot("trackart_camera"));
    }
    void TearDown() override {
        // The engine is taken down before the builder it was given. InCutscene is static and
        // outlives the engine, so it is put back by hand or a test that stopped mid-move would
        // leave it set for the next.
        h.reset();
        g_build = nullptr;
        TempData::InCutscene = false;
    }
    std::unique_ptr<engine::HeadlessHarness> h;
};

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

struct FrameRate {
    int fps;
};

class TimedMove : public CameraScene, public ::testing::WithParamInterface<FrameRate> {};

// The move lasts one second whatever the frame rate; the frame that completes it also follows the target.
TEST_P(TimedMove, LastsOneSecondAndTheLastFrameFollows) {
    const int fps = GetParam().fps;
    engine::Ref<csSmoothFollow> follow;
    engine::Ref<engine::Transform> target;
    // Capturing by reference works because the builder runs inside boot(), while these locals are
    // still alive.
    g_build = [&] {
        GameObject* cam = GameObject::create("Main Camera");
        follow = cam->addComponent<csSmoothFollow>();
        GameObject* t = GameObject::create("Target");
        t->transform()->setPosition({0, 0, 10});
        target = t->transform();
    };
    boot(1.0f / static_cast<float>(fps));
    follow->SetLerp({0, 1.89f, -9.67848f}, {12.54398f, 0, 0});
    follow->SetNewTarget(target.get());
    ASSERT_TRUE(TempData::InCutscene);

    // One frame short of a second: 29/30 s at 30 fps and 119/120 s at 120 fps. The move must still
    // be under way here and finished one frame later.
    h->step(fps - 1);
    EXPECT_TRUE(follow->lerping) << "ended early at " << fps << " fps";
    EXPECT_TRUE(TempData::InCutscene);
    EXPECT_LT(follow->lerpTime, 1.0f);

    h->step(1);
    EXPECT_FALSE(follow->lerping) << "still moving after one second at " << fps << " fps";
    EXPECT_FALSE(TempData::InCutscene);
    // Followed in the same frame: height above the target, behind it along the camera's yaw.
    Vec3 p = follow->transform()->position();
    EXPECT_NEAR(p.y, target->position().y + follow->height, 1e-3f);
    // The target stands at z 10 and the final pose has a yaw of 0, so behind it means a smaller z.
    EXPECT_LT(p.z, target->position().z);
}

// The generator names the instances 30fps and 120fps in place of bare indexes.
INSTANTIATE_TEST_SUITE_P(FrameRates, TimedMove, ::testing::Values(FrameRate{30}, FrameRate{120}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

TEST_F(CameraScene, DistanceAboveTheCapIsCappedAtOnceAndNoTargetMeansNoFollow) {
    engine::Ref<csSmoothFollow> follow;
    engine::Ref<engine::Transform> target;
    g_build = [&] {
        follow = GameObject::create("Main Camera")->addComponent<csSmoothFollow>();
        GameObject* t = GameObject::create("Target");
        target = t->transform();
    };
    boot();
    follow->transform()->setPosition({5, 5, 5});
    // Several frames without a target must leave the camera exactly where it was put.
    h->step(3);
    EXPECT_EQ(follow->transform()->position(), Vec3(5, 5, 5)) << "moved without a target";

    follow->SetNewTarget(target.get());
    // Both the wanted and the current distance lie above the cap of 4. One frame must bring the
    // current one to exactly 4, with no easing down from 20.
    follow->TargetDistance = 40;
    follow->m_Distance = 20;
    follow->MaxDistance = 4;
    h->step(1);
    EXPECT_FLOAT_EQ(follow->m_Distance, 4.0f);
    // Measured from the point at camera height above the target, so the height drops out and what
    // remains is the horizontal distance.
    EXPECT_NEAR(distance(follow->transform()->position(), target->position() + Vec3(0, follow->height, 0)),
                4.0f, 1e-3f);
}

// The run's camera keeps its height above the target every frame; with heightDamping (the editor's
// orbit camera) a new height is eased into, at the damping times the frame time of the way each frame.
TEST_F(CameraScene, HeightSnapsWithoutDampingAndEasesWithIt) {
    engine::Ref<csSmoothFollow> follow;
    engine::Ref<engine::Transform> target;
    g_build = [&] {
        follow = GameObject::create("Main Camera")->addComponent<csSmoothFollow>();
        target = GameObject::create("Target")->transform();
    };
    boot();
    follow->SetNewTarget(target.get());
    follow->height = 30;
    h->step(1);
    EXPECT_NEAR(follow->transform()->position().y, 30.0f, 1e-3f) << "the run's camera eased its height";

    follow->heightDamping = 20;
    follow->height = 60;
    h->step(1);
    // One frame covers 20/60, a third, of the 30 units between the heights: 30 + 10 = 40.
    const float eased = 30.0f + 30.0f * 20.0f / 60.0f;
    EXPECT_NEAR(follow->transform()->position().y, eased, 1e-2f) << "the height snapped";
    // Each frame leaves two thirds of the gap, so after 120 more frames nothing measurable is left
    // of it.
    h->step(120);
    EXPECT_NEAR(follow->transform()->position().y, 60.0f, 1e-2f);
}

TEST_F(CameraScene, InstantMoveByRoutineWaitsForTheFrameToBeDrawn) {
    engine::Ref<csSmoothFollow> host;
    g_build = [&] { host = GameObject::create("Main Camera")->addComponent<csSmoothFollow>(); };
    boot();
    engine::Transform* cam = host->transform();
    cam->setPosition({9, 9, 9});
    const auto& pose = CutsceneCameraTransform::YBR2_MAINMENU;

    // With true the pose is applied by a routine on the host, so the camera must still be at its
    // old position when the call returns and move during the next step.
    CutsceneCameraMoves::ApplyInstantCameraTransform(host.get(), cam, pose, true);
    EXPECT_EQ(cam->position(), Vec3(9, 9, 9));
    h->step(1);
    EXPECT_NEAR(distance(cam->position(), pose.CamPosition), 0.0f, 1e-5f);

    // With false the pose is in place when the call returns, so no step is needed before checking.
    CutsceneCameraMoves::ApplyInstantCameraTransform(host.get(), cam, CutsceneCameraTransform::YBR2_OPTIONS,
                                                     false);
    EXPECT_NEAR(distance(cam->position(), CutsceneCameraTransform::YBR2_OPTIONS.CamPosition), 0.0f, 1e-5f);
}

// The scene's main camera and the run controller, each answering while it lives.
struct MenuCamera : engine::Component, MainCameraSource {
    // Held from Awake to OnDestroy, so the lookup of the main camera finds this component for that
    // span and gives null afterwards.
    engine::SlotInstall<MainCameraSource> slot;
    void Awake() override { slot.take(this); }
    void OnDestroy() override { slot.release(); }
    engine::Transform* MainCameraTransform() override { return transform(); }
};
struct RunHost : engine::Component, TrackRoutineHost {
    engine::SlotInstall<TrackRoutineHost> slot;
    void Awake() override { slot.take(this); }
    void OnDestroy() override { slot.release(); }
    // Hands out the component itself, so the routine for the menu pose runs on the object that a
    // test can destroy.
    engine::Component* RoutineComponent() override { return this; }
};

TEST_F(CameraScene, TheMainMenuPoseNeedsTheMainCameraAndTheRunController) {
    engine::Ref<MenuCamera> camera;
    engine::Ref<RunHost> run;
    g_build = [&] {
        camera = GameObject::create("Main Camera")->addComponent<MenuCamera>();
        run = GameObject::create("TibbetRun")->addComponent<RunHost>();
    };
    boot();
    engine::Transform* cam = camera->transform();
    const auto& pose = CutsceneCameraTransform::YBR2_MAINMENU;
    // Both lookups go through the slots taken in Awake during boot.
    EXPECT_EQ(CutsceneCameraMoves::MainCamera(), cam);
    EXPECT_EQ(CutsceneCameraMoves::RoutineHost(), run.get());
    cam->setPosition({9, 9, 9});
    CutsceneCameraMoves::ApplyMainMenuCamera(true);
    EXPECT_EQ(cam->position(), Vec3(9, 9, 9)) << "after the frame, on the run controller";
    h->step(1);
    EXPECT_NEAR(distance(cam->position(), pose.CamPosition), 0.0f, 1e-5f);

    cam->setPosition({9, 9, 9});
    engine::destroy(run->gameObject());
    // A frame is run after the destroy call so that OnDestroy has released the slot before the
    // lookup is checked.
    h->step(1);
    EXPECT_EQ(CutsceneCameraMoves::RoutineHost(), nullptr);
    // Asks for the immediate move, so a camera that stays put shows that the move was refused and
    // not merely put off to the end of the frame.
    CutsceneCameraMoves::ApplyMainMenuCamera(false);
    EXPECT_EQ(cam->position(), Vec3(9, 9, 9)) << "no run controller: no move";
    engine::destroy(camera->gameObject());
    h->step(1);
    EXPECT_EQ(CutsceneCameraMoves::MainCamera(), nullptr);
}

TEST_F(CameraScene, GlideReachesThePoseInItsTime) {
    engine::Ref<csSmoothFollow> host;
    g_build = [&] { host = GameObject::create("Main Camera")->addComponent<csSmoothFollow>(); };
    // Frames of 0.05 s: the first 5 steps reach 0.25 s, well short of the half second, and 6 more
    // reach 0.55 s, one frame past it.
    boot(0.05f);
    engine::Transform* cam = host->transform();
    const auto& pose = CutsceneCameraTransform::YBR2_OPTIONS;
    CutsceneCameraMoves::ApplyCameraTransform(cam, pose);
    h->step(5);
    EXPECT_GT(distance(cam->position(), pose.CamPosition), 1e-3f) << "arrived before half a second";
    h->step(6);
    EXPECT_NEAR(distance(cam->position(), pose.CamPosition), 0.0f, 1e-4f);
}

struct Slot {
    int slot;
    Vec3 centre;
};

// The expected centres follow from the index: the column is slot % 3, the row is slot / 3, and
// both are spaced 17.5 apart with column 1 and row 1 at zero. Slot 5 is column 2, row 1, hence x
// 17.5 and z 0.
TEST(CloudGrid, SlotsStandInThreeColumnsAndTwoRowsHighUp) {
    // A fixed seed gives the same offsets on each run, so a failure can be repeated.
    engine::Random::seed(7);
    for (Slot s : {Slot{0, {-17.5f, 0, -17.5f}}, Slot{2, {17.5f, 0, -17.5f}}, Slot{4, {0, 0, 0}},
                   Slot{5, {17.5f, 0, 0}}}) {
        // The offset is random, so 50 draws per slot are held to the bounds: up to 2.5 either side
        // of the centre in x and z, and a height from 24 to 29. The y of the expected centre is
        // not used.
        for (int i = 0; i < 50; ++i) {
            Vec3 o = Clouds::SlotOffset(s.slot);
            EXPECT_LE(std::abs(o.x - s.centre.x), 2.5f) << "slot " << s.slot;
            EXPECT_LE(std::abs(o.z - s.centre.z), 2.5f) << "slot " << s.slot;
            EXPECT_GE(o.y, 24.0f);
            EXPECT_LE(o.y, 29.0f);
        }
    }
}

} // namespace
