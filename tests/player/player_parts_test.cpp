// The runner's parts that stand on their own: the character templates and their clips, hats, the power
// gauge, the animation companion and the camera target.
#include "player/game_camera.h"
#include "player/hat_controller.h"
#include "player/player_animation.h"
#include "player/player_components.h"
#include "player/power_bar.h"
#include "track/run/rainbow_wall.h"

#include "track/camera/smooth_follow.h"
#include "track/run/character_catalogue.h"

#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/standard/standard_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using AS = PlayerAnimation::AnimationState;

namespace {

const char* const CHARACTERS[] = {
    BMXBikeCharacterTemplatePaths::CHAR_ONE,   BMXBikeCharacterTemplatePaths::CHAR_TWO,
    BMXBikeCharacterTemplatePaths::CHAR_THREE, BMXBikeCharacterTemplatePaths::CHAR_FOUR,
    BMXBikeCharacterTemplatePaths::CHAR_FIVE,  BMXBikeCharacterTemplatePaths::CHAR_SIX,
    BMXBikeCharacterTemplatePaths::CHAR_SEVEN, BMXBikeCharacterTemplatePaths::CHAR_EIGHT};

// Each test builds its own engine, and SetUp registers the standard types and the player
// components before any template is loaded, so that a template can name them. TempData outlives a
// test, so it is reset on both sides: a SuperBoostTime left by one test would otherwise shift the
// camera in the next.
class PlayerPartsTest : public ::testing::Test {
protected:
    engine::Engine engine;

    void SetUp() override {
        engine.addSystem<engine::AnimationEngineSystem>();
        engine::App::setResourcesPath(std::string(TIBBET_SOURCE_DIR) + "/resources");
        engine::registerStandardTypes();
        registerPlayerComponents();
        TempData::ResetToLaunch();
    }
    void TearDown() override { TempData::ResetToLaunch(); }

    // Gives null when the template does not load. A test that loads more than the default
    // character asserts on the result before using it.
    static GameObject* character(const char* path = BMXBikeCharacterTemplatePaths::CHAR_ONE) {
        auto tmpl = engine::Template::load(path);
        return tmpl ? engine::instantiate(*tmpl) : nullptr;
    }
    // Turns a time into whole frames at 60 a second. The added half rounds to the nearest frame,
    // because the cast alone cuts off: 0.9 s gives 54 frames even if the product comes out a hair
    // below 54.
    void seconds(float s) { engine.stepFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(PlayerPartsTest, EveryCharacterCarriesTheClipsHatHolderAndNoColliders) {
    const char* clips[] = {"run",  "turn left", "turn right", "jump1",   "jump2",     "jump3",
                           "drop", "slide1",    "crash1",     "stumble", "jump land", "headturn"};
    for (const char* path : CHARACTERS) {
        GameObject* model = character(path);
        // ASSERT rather than EXPECT, as the following lines go through the pointer. It ends the
        // whole test, so characters after a broken one are not looked at in that run.
        ASSERT_TRUE(model) << path;
        auto* anim = model->getComponent<engine::Animation>();
        ASSERT_TRUE(anim) << path;
        for (const char* c : clips)
            EXPECT_TRUE(anim->state(c)) << path << " lacks " << c;
        EXPECT_EQ(anim->state("run")->wrapMode(), engine::WrapMode::Loop) << path;
        EXPECT_NEAR(anim->state("slide1")->length(), 0.9f, 0.05f) << path;
        std::vector<engine::Collider*> colliders;
        model->getComponentsInChildren(colliders, true);
        // A collider anywhere below the model fails the test, not just one on its root.
        EXPECT_TRUE(colliders.empty()) << path;
        auto* hats = model->getComponent<HatController>();
        ASSERT_TRUE(hats) << path;
        ASSERT_TRUE(hats->HatHolder) << path;
        EXPECT_EQ(hats->HatHolder->name(), "HatHolder") << path;
    }
}

TEST_F(PlayerPartsTest, WearHatPicksTemplateBySizeAndNumber) {
    GameObject* model = character();
    auto* hats = model->getComponent<HatController>();
    struct Case {
        int hat, size;
        const char* worn; // nullptr: none
    };
    // Size picks the first half of the name (0 Normal, 1 Tiny, 2 Massive) and the number the
    // second. The cases also step just outside the ranges: numbers 0, 8 and -1 and size 3 must
    // leave the head bare. They run in order on one model, so {0, 0} also proves that the Wizard
    // worn before it is taken off.
    const Case cases[] = {{4, 0, "NormalCrown"}, {1, 1, "TinyFeather"}, {7, 2, "MassiveWizard"},
                          {0, 0, nullptr},       {4, 3, nullptr},       {8, 0, nullptr},
                          {-1, 1, nullptr},      {5, 0, "NormalSummer"}};
    // A Ref reads as false once its object is destroyed, so it can watch a hat without keeping it.
    // It starts out empty, which makes the check in the first round pass by itself.
    engine::Ref<GameObject> previous;
    for (const Case& c : cases) {
        hats->WearHat(c.hat, c.size, false);
        // The old hat is looked for after a full frame, so its destruction may wait until the end
        // of the frame.
        engine.step();
        EXPECT_FALSE(previous) << "the last hat must go when another is worn";
        if (!c.worn) {
            EXPECT_FALSE(hats->CurrentHat) << c.hat << "/" << c.size;
            EXPECT_EQ(hats->HatHolder->childCount(), 0);
            // Skipping the assignment below is harmless: previous has just been seen to be empty
            // and stays so until a hat is worn again.
            continue;
        }
        ASSERT_TRUE(hats->CurrentHat) << c.worn;
        EXPECT_EQ(hats->CurrentHat->name(), c.worn);
        EXPECT_EQ(hats->CurrentHat->transform()->parent(), hats->HatHolder.get());
        EXPECT_EQ(hats->CurrentHat->transform()->localPosition(), engine::Vec3(0, 0, 0));
        previous = hats->CurrentHat;
    }
}

TEST_F(PlayerPartsTest, ChatSelectMovesTheHolderAndEverythingBelowToLayerNine) {
    GameObject* model = character();
    auto* hats = model->getComponent<HatController>();
    hats->WearHat(7, 2, true);
    ASSERT_TRUE(hats->CurrentHat);
    std::vector<engine::Transform*> below;
    // Walks the tree with a stack instead of recursion. It starts at the holder itself, so the
    // holder's own layer is checked along with the hat and whatever hangs below it.
    std::vector<engine::Transform*> stack{hats->HatHolder.get()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        EXPECT_EQ(t->gameObject()->layer(), 9) << t->name();
        for (auto* c : t->children())
            stack.push_back(c);
    }
    EXPECT_EQ(model->layer(), 0); // the holder and below, not the model
}

TEST_F(PlayerPartsTest, PowerBarLightsTheFirstSegmentsOfItsValue) {
    GameObject* gauge = GameObject::create("Gauge");
    auto* bar = gauge->addComponent<PowerBar>();
    // The order of pushing matters: segments light from index 0 upwards, so the index is the place
    // on the gauge.
    for (int i = 0; i < 10; ++i)
        bar->bars.push_back(GameObject::create("Bar" + std::to_string(i), gauge->transform()));
    GameObject* icons[5];
    for (int i = 0; i < 5; ++i)
        icons[i] = GameObject::create("Icon" + std::to_string(i));
    // The icons are stored in the order of the PowerType values, because the loop below compares
    // an icon's index with the number of the type. Magnet is 0, Shield 1, DoubleJump 2, X2 3 and
    // Coin 4.
    bar->Magnet = icons[0];
    bar->Shield = icons[1];
    bar->DoubleJump = icons[2];
    bar->X2 = icons[3];
    bar->coinGO = icons[4];
    struct Case {
        PowerBar::PowerType type;
        float value;
        int lit; // -1: gauge hidden
    };
    // A started tenth counts as a whole segment: 0.35 is 3.5 segments and lights 4, and 0.001
    // still lights 1. An exact tenth is not rounded further, so 0.5 lights 5. Zero does not show
    // an empty gauge but hides it.
    const Case cases[] = {{PowerBar::PowerType::Magnet, 0.35f, 4},
                          {PowerBar::PowerType::X2, 1.0f, 10},
                          {PowerBar::PowerType::Shield, 0.001f, 1},
                          {PowerBar::PowerType::Coin, 0.5f, 5},
                          {PowerBar::PowerType::DoubleJump, 0, -1}};
    for (const Case& c : cases) {
        bar->SetValues(c.type, c.value);
        // Runs for the hidden gauge too: at value 0 the icon of the double jump is still expected
        // to be the one switched on.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(icons[i]->activeSelf(), i == static_cast<int>(c.type)) << c.value;
        EXPECT_EQ(gauge->activeSelf(), c.lit >= 0) << c.value;
        // With the gauge hidden nothing is asked of the segments, whose own flags may keep their
        // last state.
        if (c.lit < 0) continue;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bar->bars[static_cast<size_t>(i)]->activeSelf(), i < c.lit)
                << c.value << " segment " << i;
    }
}

// Adds a character that has already lived through one frame, so its components are past their
// first step when a test starts. The clips pointer belongs to the model and must not be used once
// the model is destroyed.
class PlayerAnimationTest : public PlayerPartsTest {
protected:
    GameObject* model = nullptr;
    engine::Animation* clips = nullptr;
    void SetUp() override {
        PlayerPartsTest::SetUp();
        model = character();
        clips = model->getComponent<engine::Animation>();
        engine.step();
    }
};

TEST_F(PlayerAnimationTest, SuperBoostKeepsTheRunClipThroughLaneChangesAndJumps) {
    PlayerAnimation anim(model, nullptr, nullptr);
    anim.StartBoost();
    EXPECT_TRUE(clips->isPlaying("run"));
    // None of these three calls may start its clip or change the state while the boost lasts;
    // EndBoost is what leads back to RUNNING.
    anim.ChangeLane(true, true);
    anim.Jump();
    anim.Slide(false);
    // A few frames pass before the checks, so a clip that starts late would be noticed too.
    seconds(0.1f);
    EXPECT_FALSE(clips->isPlaying("turn left"));
    EXPECT_FALSE(clips->isPlaying("jump1"));
    EXPECT_FALSE(clips->isPlaying("slide1"));
    EXPECT_EQ(anim.m_playerAnimationState, AS::SUPER_BOOST);
    anim.EndBoost();
    EXPECT_EQ(anim.m_playerAnimationState, AS::RUNNING);
}

TEST_F(PlayerAnimationTest, ASecondLaneChangeRewindsTheTurnClip) {
    PlayerAnimation anim(model, nullptr, nullptr);
    anim.ChangeLane(false, true);
    seconds(0.2f);
    ASSERT_TRUE(clips->isPlaying("turn right"));
    EXPECT_GT(clips->state("turn right")->time(), 0.15f);
    anim.ChangeLane(false, true);
    // No frame runs between the second call and this check. A clip that merely went on playing
    // would still stand near 0.2 s, so a time near zero proves the rewind.
    EXPECT_LT(clips->state("turn right")->time(), 0.01f);
}

TEST_F(PlayerAnimationTest, AShortHopNeverDropsAndFallsUntilTheRunClipIsBack) {
    PlayerAnimation anim(model, nullptr, nullptr);
    anim.Jump();
    EXPECT_EQ(anim.m_playerAnimationState, AS::JUMPING);
    seconds(0.1f);
    // The state turns to FALLING whatever the height, but the drop clip depends on it: at 0.5 it
    // stays out, while the second jump, at 1.2, gets it.
    anim.JumpDrop(-2.0f, false, 0.5f); // coming down, but only half a unit up
    EXPECT_FALSE(clips->isPlaying("drop"));
    EXPECT_EQ(anim.m_playerAnimationState, AS::FALLING);
    anim.CheckRightAnimationPlaying(true, PlayerState::Running); // "jump1" still plays
    EXPECT_EQ(anim.m_playerAnimationState, AS::FALLING);
    // Stopped by hand to stand for the clip running out. The state goes back to RUNNING on the
    // next check, not at the moment the clip ends.
    clips->stop("jump1");
    anim.CheckRightAnimationPlaying(true, PlayerState::Running);
    EXPECT_EQ(anim.m_playerAnimationState, AS::RUNNING);
    EXPECT_TRUE(clips->isPlaying("run"));

    anim.Jump();
    seconds(0.1f);
    anim.JumpDrop(-2.0f, false, 1.2f);
    EXPECT_TRUE(clips->isPlaying("drop"));
    anim.JumpLand();
    EXPECT_TRUE(clips->isPlaying("jump land"));
}

TEST_F(PlayerAnimationTest, DeathClipsByObstacleAnimation) {
    struct Case {
        ObstacleAnimationType type;
        const char* clip;
        AS state;
    };
    // Several types share a result. HIT_BANANA is treated as HIT_MOVING, and DEFAULT falls in with
    // HIT_LARGE. SWIM is the odd one: it takes the state of HIT_MOVING but plays the run clip
    // instead of a crash.
    const Case cases[] = {{ObstacleAnimationType::HIT_MOVING, "crash1", AS::HIT_MOVING},
                          {ObstacleAnimationType::HIT_BANANA, "crash1", AS::HIT_MOVING},
                          {ObstacleAnimationType::HIT_DUCK, "crash1", AS::HIT_DUCK},
                          {ObstacleAnimationType::HIT_JUMP, "crash1", AS::HIT_JUMP},
                          {ObstacleAnimationType::SWIM, "run", AS::HIT_MOVING},
                          {ObstacleAnimationType::HIT_LARGE, "crash1", AS::HIT_LARGE},
                          {ObstacleAnimationType::DEFAULT, "crash1", AS::HIT_LARGE}};
    for (const Case& c : cases) {
        PlayerAnimation anim(model, nullptr, nullptr);
        // The cases share one model. Without this stop, "crash1" from the case before would still
        // be playing and the check would pass even if PlayDeathAnim started nothing.
        clips->stop();
        anim.PlayDeathAnim(c.type);
        EXPECT_TRUE(clips->isPlaying(c.clip)) << static_cast<int>(c.type);
        EXPECT_EQ(anim.m_playerAnimationState, c.state) << static_cast<int>(c.type);
    }
}

TEST_F(PlayerAnimationTest, TheCharacterLooksBackOneSecondIntoTheRun) {
    GameObject* host = GameObject::create("Run controller");
    auto* routineHost = host->addComponent<csSmoothFollow>(); // any component can carry the routine
    PlayerAnimation anim(model, nullptr, routineHost);
    anim.PlayRun();
    // The checks bracket the look back: not yet at 0.9 s, playing at 1.1 s, and over at 2.1 s with
    // the run clip back.
    seconds(0.9f);
    EXPECT_FALSE(clips->isPlaying("headturn"));
    seconds(0.2f);
    EXPECT_TRUE(clips->isPlaying("headturn"));
    seconds(1.0f);
    EXPECT_TRUE(clips->isPlaying("run"));
    EXPECT_FALSE(clips->isPlaying("headturn"));
    // The routine is carried by the host, which lives on, so it is not ended by the model's
    // destruction and has to notice the loss itself. Nothing is expected afterwards; getting
    // through the frames is the test.
    engine::destroy(model);
    seconds(2.5f); // the routine ends quietly without its model
}

// Calls the camera code directly with a fixed time step instead of stepping the engine, so each
// frame's smoothing can be worked out exactly. The engine sits in the base class and is therefore
// built before cam and destroyed after it.
class GameCameraTest : public PlayerPartsTest {
protected:
    GameCamera cam;
    csSmoothFollow* follow = nullptr;
    engine::Camera* mainCamera = nullptr;
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        PlayerPartsTest::SetUp();
        auto* go = GameObject::create("Main Camera");
        go->setTag("MainCamera");
        mainCamera = go->addComponent<engine::Camera>();
        mainCamera->fieldOfView = 60;
        follow = go->addComponent<csSmoothFollow>();
        cam.CreateNewCameraTarget(nullptr);
    }
    void frame(engine::Vec3 pos, bool onGround) {
        cam.UpdatePosition(pos, engine::Quat(1, 0, 0, 0), onGround, 0, DT, PlayerState::Running, follow,
                           false, false);
    }
    // Height of the target before its fixed offset above the character.
    float height() const { return cam.Target()->position().y - 2.25f; }
};

TEST_F(GameCameraTest, StaysLevelThroughAJumpAndFollowsAFallQuickly) {
    // Ten seconds of level ground let the smoothed height settle, so that later differences come
    // from the movement under test.
    for (int i = 0; i < 600; ++i)
        frame({0, 1, 0}, true);
    EXPECT_NEAR(height(), 1, 1e-3f);
    cam.SetJumpUp(true);
    // An arc that leaves the ground after the first frame and peaks at i = 20 with a height of 1 +
    // 2 = 3. The target must not follow any of it.
    for (int i = 0; i < 40; ++i)
        frame({0, 1 + std::sin(i / 40.0f * 3.14159f) * 2, i * 0.2f}, i == 0);
    EXPECT_NEAR(height(), 1, 1e-3f);

    // Off an edge onto ground one unit lower: fast in the air, slow once down.
    frame({0, 0.9f, 0}, false);
    const float fast = 1 - height();
    // The character is 0.1 below the held height, and in the air the gap closes at a rate of 6 a
    // second: 0.1 * 6 / 60 = 0.01 in one frame.
    EXPECT_NEAR(fast, 0.1f * 6 * DT, 1e-4f);
    for (int i = 0; i < 10; ++i)
        frame({0, 0, 0}, true);
    const float before = height();
    frame({0, 0, 0}, true);
    // The ground is at 0, so the height is itself the gap still left. On the ground the rate is
    // 3.6, which takes 3.6 / 60 = 6 % of that gap each frame.
    EXPECT_NEAR(before - height(), before * 3.6f * DT, 1e-4f);
}

TEST_F(GameCameraTest, SuperBoostPushesTheTargetForwardAtItsEnd) {
    struct Case {
        float boost, push;
    };
    // The target normally sits 2.6 behind the character, here at z = 7.4. With 3 of boost time
    // left it is pushed to 8.2, with 1.75 to 7.8, and from 1.5 down it is back at 7.4. One frame
    // per case is enough, so the push itself is not smoothed.
    for (const Case& c : {Case{3, 0.8f}, Case{1.75f, 0.4f}, Case{1.5f, 0}, Case{0, 0}}) {
        TempData::SuperBoostTime = c.boost;
        frame({0, 0, 10}, true);
        EXPECT_NEAR(cam.Target()->position().z, 10 - 2.6f + c.push, 1e-4f) << c.boost;
    }
}

TEST_F(GameCameraTest, FieldOfViewAndFollowHeightOfARun) {
    mainCamera->fieldOfView = 45;
    cam.currentFOV = 45;
    for (int i = 0; i < 30; ++i) {
        // Spoilt again before each frame, so the check shows that every update writes the height
        // and not just the first.
        follow->height = 5;
        frame({0, 0, i * 0.5f}, true);
        EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 45);
        EXPECT_FLOAT_EQ(follow->height, 0.89f);
    }
    // Held as a Ref because the target is gone after Cleanup and the following step; a plain
    // pointer could not tell.
    engine::Ref<GameObject> target = cam.Target()->gameObject();
    cam.Cleanup();
    engine.step();
    EXPECT_FALSE(target);
}

} // namespace

namespace {

TEST_F(PlayerPartsTest, RainbowWallTurnsLeavesItsCellClearsAtHalfASecondAndHidesAtThree) {
    GameObject* cell = GameObject::create("Cell");
    GameObject* wallObject = GameObject::create("RainbowWall", cell->transform());
    // The test never sets wall->rainbow itself; this child is there for the component to use.
    GameObject::create("Rainbow", wallObject->transform());
    auto* particles = wallObject->addComponent<engine::ParticleSystem>();
    // Without this the particles could already be playing by themselves, and the check after
    // StartRainbow would prove nothing.
    particles->settings.playOnAwake = false;
    auto* wall = wallObject->addComponent<RainbowWall>();
    wallObject->transform()->setLocalPosition({0, 0, 59.985f});
    engine.step();

    wall->StartRainbow();
    const engine::Vec3 start = wall->rainbow->localEulerAngles();
    EXPECT_NEAR(start.y, 180, 1e-3f);
    EXPECT_TRUE(particles->isPlaying());
    engine.step();
    EXPECT_EQ(wallObject->transform()->parent(), nullptr);
    // The wall has left its parent but kept its place in the world, so the cell can go without
    // taking it along or making it jump.
    EXPECT_NEAR(wallObject->transform()->position().z, 59.985f, 1e-3f);
    seconds(0.4f);
    EXPECT_TRUE(particles->isEmitting()); // not cleared at once
    seconds(0.2f);
    EXPECT_FALSE(particles->isEmitting());
    seconds(1.0f); // 1.6 s in: the half turn is done, a step past 180 at most
    const engine::Quat turned = engine::quatFromEuler({0, 180, 270 + 180});
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // this allows 2 degrees of error. The absolute value is needed because q and -q are the same
    // rotation.
    EXPECT_GT(std::fabs(glm::dot(wall->rainbow->localRotation(), turned)), std::cos(glm::radians(2.0f) / 2));
    EXPECT_TRUE(wallObject->activeSelf());
    // Brings the total to about 3.1 s, just past the moment at which the wall hides itself.
    seconds(1.5f);
    EXPECT_FALSE(wallObject->activeSelf());
    EXPECT_FALSE(wall->Running());
}

} // namespace
