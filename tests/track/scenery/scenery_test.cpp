// Obstacle and scenery behaviours on their main paths, in the headless engine: no-jump zones (and that a
// destroyed zone leaves the list), smashing, breakable parts, paused and slowed animations, moving props.
#include "tests/track/scenery/player_cell_source.h"
#include "track/run/cell.h"
#include "track/scenery/animation_speed.h"
#include "track/scenery/breakable_object.h"
#include "track/scenery/game_scenery_object.h"
#include "track/scenery/no_jump_zone.h"
#include "track/scenery/obstacle_override.h"
#include "track/scenery/scenery_components.h"

#include "foundation/temp_data.h"
#include "foundation/zx_managed_object.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/resources/template.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vec3;

// Checks the obstacle and scenery components one behaviour at a time in a headless scene. A test
// stores a builder in g_build, boot() runs it as the scene loads and steps one frame, and the test
// then changes component fields or TempData and steps again to see the effect. Table-driven tests
// boot a new scene for each case and drop it at the end of the loop body. Zones and animation
// speeds sit in static lists that outlive a scene, so several tests look at what is left in them
// after something is destroyed.
std::function<void()> g_build;

class SceneryScene : public ::testing::Test {
protected:
    // The components are registered first, because a builder may parse a template that names one
    // of them by its type string. The builder runs inside the scene load, so g_build must be set
    // before the call. Most tests keep 60 frames a second; the rotation test asks for a longer
    // frame.
    void boot(float frameTime = 1.0f / 60.0f) {
        registerSceneryComponents();
        engine::SceneManager::registerScene("trackart_scenery", [](engine::Scene&) {
            if (g_build) g_build();
        });
        engine::HarnessOptions o;
        o.frameTime = frameTime;
        h = std::make_unique<engine::HeadlessHarness>(o);
        ASSERT_TRUE(h->boot("trackart_scenery"));
        h->step(1);
    }
    void TearDown() override {
        // Tests that already dropped the harness come through here too; resetting an empty pointer
        // does nothing.
        h.reset();
        g_build = nullptr;
        TempData::ResetToLaunch();
    }
    std::unique_ptr<engine::HeadlessHarness> h;
};

NoJumpZone* makeZone(const Vec3& at, float radius) {
    GameObject* go = GameObject::create("Zone");
    go->transform()->setPosition(at);
    NoJumpZone* z = go->addComponent<NoJumpZone>();
    z->Radius = radius;
    return z;
}

struct ZoneCase {
    Vec3 point;
    bool inside;
};

TEST_F(SceneryScene, ZoneHoldsPointsStrictlyInsideItsSphere) {
    engine::Ref<NoJumpZone> zone;
    g_build = [&] { zone = makeZone({0, 0, 0}, 1); };
    boot();
    // The first point is exactly one radius away and must be outside, so the comparison is strict.
    // The third is about 0.707 from the centre and therefore inside, although two of its
    // coordinates are off zero.
    for (ZoneCase c : {ZoneCase{{1, 0, 0}, false}, ZoneCase{{0.99f, 0, 0}, true},
                       ZoneCase{{0, -0.5f, 0.5f}, true}, ZoneCase{{0, 2, 0}, false}})
        EXPECT_EQ(NoJumpZone::IsInNoJumpZone(c.point), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    zone->gameObject()->setActive(false);
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 0})) << "a switched-off zone still holds points";
}

TEST_F(SceneryScene, DestroyedZoneLeavesTheListSoItIsNeverAskedAgain) {
    engine::Ref<NoJumpZone> a, b;
    g_build = [&] {
        a = makeZone({0, 0, 0}, 1);
        b = makeZone({10, 0, 0}, 1);
    };
    boot();
    ASSERT_EQ(NoJumpZone::JumpZones.size(), 2u);
    engine::destroy(a->gameObject());
    h->step(1);
    // Looked at one frame after destroy(), when the list must have shrunk to the other zone. Had
    // the dead zone stayed in it, the next question about a point would reach an object that is
    // gone.
    ASSERT_EQ(NoJumpZone::JumpZones.size(), 1u);
    EXPECT_EQ(NoJumpZone::JumpZones[0], b.get());
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 0}));
    EXPECT_TRUE(NoJumpZone::IsInNoJumpZone({10, 0, 0}));
    h.reset(); // the scene goes, and its zones with it
    EXPECT_TRUE(NoJumpZone::JumpZones.empty());
}

struct SmashCase {
    int ignore;
    // One entry per box, in the order the parts are created under the root.
    std::vector<bool> enabledAfter;
};

TEST_F(SceneryScene, SmashSwitchesOffEveryBoxButTheIgnoredOne) {
    // An ignore value of -1 matches no box, so all three go off. 0 spares the first and 2 the
    // last, which covers both ends of the index range.
    for (const SmashCase& c : {SmashCase{-1, {false, false, false}}, SmashCase{0, {true, false, false}},
                               SmashCase{2, {false, false, true}}}) {
        engine::Ref<SmashObstacle> smash;
        std::vector<engine::Ref<engine::BoxCollider>> boxes;
        // The builder captures this round's smash and boxes by reference, so it has to be set anew
        // in each round before boot().
        g_build = [&] {
            GameObject* root = GameObject::create("Obstacle");
            for (int i = 0; i < 3; ++i)
                boxes.emplace_back(
                    GameObject::create("Part", root->transform())->addComponent<engine::BoxCollider>());
            smash = root->addComponent<SmashObstacle>();
            smash->collectBoxColliders = true;
            // Called by hand once the three parts exist and the flag is set, so that the
            // collecting sees both.
            smash->Awake();
            smash->Ignore = c.ignore;
        };
        boot();
        smash->OnHit(true);
        EXPECT_TRUE(smash->beenHit);
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->enabled(), c.enabledAfter[i]) << "ignore " << c.ignore << ", box " << i;
        h.reset();
    }
}

TEST_F(SceneryScene, OverrideTakesTheTileValuesOverItsDefaults) {
    engine::Ref<ObstacleOverride> o;
    g_build = [&] { o = GameObject::create("Obstacle")->addComponent<ObstacleOverride>(); };
    boot();
    o->DefaultAnimationToPlay = ObstacleAnimationType::HIT_DUCK;
    o->DefaultHitSoundToPlay = ObstacleHitSound::BIRDS;
    // Only the hit sound is set in the definition. The expectations therefore cover three cases:
    // the animation falls back to the component's default, the hit sound METAL wins over the
    // default BIRDS, and the idle sound, set on neither side, stays DEFAULT.
    YBObstacleDefinition def;
    def.hitSoundToPlay = ObstacleHitSound::METAL;
    o->ApplyDefinition(def);
    EXPECT_EQ(o->animationToPlay, ObstacleAnimationType::HIT_DUCK);
    EXPECT_EQ(o->hitSoundToPlay, ObstacleHitSound::METAL);
    EXPECT_EQ(o->idleSoundToPlay, ObstacleIdleSound::DEFAULT);
}

TEST_F(SceneryScene, BreakablePartResetTwiceReturnsToItsFirstPlace) {
    engine::Ref<YBBreakableObject> part;
    g_build = [&] {
        GameObject* model = GameObject::create("Model");
        GameObject* p = GameObject::create("Cone", model->transform());
        p->transform()->setLocalPosition({1, 0, 2});
        part = p->addComponent<YBBreakableObject>();
    };
    boot();
    std::vector<engine::Ref<YBBreakableObject>> found;
    // Takes the model, not the part, and finds the part among its children. This happens before
    // the break, while the part still stands at its first place.
    YBBreakableObject::CollectAndReset(part->transform()->parent()->gameObject(), found);
    ASSERT_EQ(found.size(), 1u);

    part->BreakWithVelocity({0, 3, 4}, {0, 90, 0});
    // Half a second at 60 frames. At 4 units a second along z that is about 2 units, well past the
    // 1 unit asked for below.
    h->step(30);
    EXPECT_FALSE(part->IsActive);
    EXPECT_GT(glm::length(part->transform()->localPosition() - Vec3(1, 0, 2)), 1.0f) << "did not fly";

    part->ResetPosition();
    // Moves the part between two resets. If the second reset took the current place as the one to
    // return to, the part would end at (7, 7, 7).
    part->transform()->setLocalPosition({7, 7, 7});
    part->ResetPosition();
    EXPECT_TRUE(part->IsActive);
    EXPECT_EQ(part->transform()->localPosition(), Vec3(1, 0, 2));
    // A reset that only moved the part but kept its velocity would pass the check above and fail
    // after these frames.
    h->step(5);
    EXPECT_EQ(part->transform()->localPosition(), Vec3(1, 0, 2)) << "kept flying after the reset";
}

// A looping clip that turns the object itself (empty path) by 90 degrees about y in one second.
// AnimationSpeed is attached by its type name, so it must be registered before this text is
// parsed.
constexpr const char* ANIMATED = R"({"name": "Windmill",
  "animation": {"clip": "Turn", "clips": [{"name": "Turn", "wrapMode": "Loop", "length": 1,
    "tracks": [{"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}]},
  "components": [{"type": "AnimationSpeed"}]})";

// Pausing in a tutorial slow-down and resuming brings the speed from before the slow-down back, and the
// next frame slows it again.
TEST_F(SceneryScene, PauseInATutorialSlowDownRemembersTheSpeedBeforeIt) {
    engine::Ref<AnimationSpeed> speed;
    engine::Ref<engine::Animation> anim;
    g_build = [&] {
        std::string error;
        auto t = engine::Template::parse(ANIMATED, "windmill", error);
        ASSERT_TRUE(t) << error;
        GameObject* go = engine::instantiate(*t);
        speed = go->getComponent<AnimationSpeed>();
        anim = go->getComponent<engine::Animation>();
        // Set while the scene is built, before the first frame, so 2 is the clip's own speed. The
        // normal, slowed and paused speeds are then 2, 1 and 0, and no two can be mistaken for
        // each other.
        if (anim && anim->state("Turn")) anim->state("Turn")->setSpeed(2);
        GameObject::create("Controller")->addComponent<AnimationSpeedController>();
    };
    // Set before boot(), which already runs a frame with the controller in the scene.
    TempData::GameState = GameState::Playing;
    TempData::TutorialSpeed = 1;
    boot();
    ASSERT_TRUE(speed && anim);
    engine::AnimationState* state = anim->state("Turn");
    ASSERT_TRUE(state);
    EXPECT_FLOAT_EQ(state->speed(), 2.0f);
    TempData::TutorialSpeed = 0.5f;
    h->step(1);
    EXPECT_FLOAT_EQ(state->speed(), 1.0f);

    TempData::GameState = GameState::Pause;
    // Two paused frames, not one: on the second the clip already stands at 0, and that 0 must not
    // replace the remembered speed.
    h->step(2);
    EXPECT_FLOAT_EQ(state->speed(), 0.0f);
    TempData::GameState = GameState::Playing;
    // The first frame after the pause only puts 2 back. The slow-down is applied on the frame
    // after it, 2 * 0.5 = 1, so the two steps are checked apart.
    h->step(1);
    EXPECT_FLOAT_EQ(state->speed(), 2.0f) << "resumed at another speed than before the slow-down";
    h->step(1);
    EXPECT_FLOAT_EQ(state->speed(), 1.0f) << "the slow-down did not come back";
}

TEST_F(SceneryScene, DestroyedAnimationLeavesThePauseList) {
    engine::Ref<AnimationSpeed> speed;
    // This prop has no Animation, and is still expected to hold a place in the list until it is
    // destroyed.
    g_build = [&] { speed = GameObject::create("Prop")->addComponent<AnimationSpeed>(); };
    boot();
    ASSERT_EQ(AnimationSpeedController::AnimationPauseList.size(), 1u);
    engine::destroy(speed->gameObject());
    h->step(1);
    EXPECT_TRUE(AnimationSpeedController::AnimationPauseList.empty());
}

struct PropCase {
    enCellDir dir;
    bool crossroad;
    Vec3 atStart; // offset from the cell at the runner's progress 0
};

TEST_F(SceneryScene, MovingPropComesTowardsTheRunnerOnItsCell) {
    // 19.995 is half of a 39.99 cell, so the prop starts at the far edge in the cell's direction.
    // On a crossroad it runs across instead: the same North cell gives an offset along x.
    for (const PropCase& c : {PropCase{enCellDir::North, false, {0, 0, 19.995f}},
                              PropCase{enCellDir::East, false, {19.995f, 0, 0}},
                              PropCase{enCellDir::South, false, {0, 0, -19.995f}},
                              PropCase{enCellDir::North, true, {19.995f, 0, 0}}}) {
        auto cell = std::make_shared<stCell>(Vec3(0, 0, 100), c.dir, enCellType::Run, nullptr);
        engine::Ref<GameSceneryObject> prop;
        g_build = [&] {
            GameObject* p = GameObject::create("Boat");
            prop = p->addComponent<GameSceneryObject>();
            prop->IsMoving = true;
            prop->IsOnCrossroad = c.crossroad;
        };
        boot();
        prop->CurrentCell = cell;
        prop->UpdatePositionForTime(0);
        EXPECT_NEAR(glm::length(prop->transform()->position() - (Vec3(0, 0, 100) + c.atStart)), 0, 1e-3f);
        // Halfway through the cell the offset is 0.5 * 39.99 - 19.995 = 0, so prop and cell centre
        // meet whatever the direction.
        prop->UpdatePositionForTime(0.5f);
        EXPECT_NEAR(glm::length(prop->transform()->position() - Vec3(0, 0, 100)), 0, 1e-3f);
        h.reset();
    }
}

// Nothing hands a prop its cell: it takes the runner's cell when that cell's model is the one it stands
// on, and keeps still on any other cell.
TEST_F(SceneryScene, MovingPropFindsItsCellThroughTheModelItStandsOn) {
    TempDataPlayerCell playerCell;
    engine::SlotInstall<PlayerCellSource> installed{&playerCell};
    engine::Ref<GameSceneryObject> prop;
    engine::Ref<GameObject> model;
    g_build = [&] {
        model = GameObject::create("Island");
        prop = GameObject::create("Boat", model->transform())->addComponent<GameSceneryObject>();
        prop->IsMoving = true;
        prop->PositionOffset = {-15, 0, 0};
    };
    boot();
    // The cell is given a pointer to this local wrapper, so the wrapper must stay alive for as
    // long as the cell may use it.
    ZXManagedObject wrapper(model.get());
    auto mine = std::make_shared<stCell>(Vec3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
    auto other = std::make_shared<stCell>(Vec3(0, 0, 80), enCellDir::North, enCellType::Run, nullptr);
    mine->SetCellModel(&wrapper);

    TempData::PlayerCurrentCell = other;
    TempData::PlayerTimer = 0.25f;
    // Kept for an exact comparison: on a foreign cell the prop must not move at all, not even to
    // its offset.
    Vec3 before = prop->transform()->position();
    h->step(1);
    EXPECT_EQ(prop->transform()->position(), before) << "moved for a cell it does not stand on";

    TempData::PlayerCurrentCell = mine;
    h->step(1);
    // At a quarter of the cell, three quarters are left: 0.75 * 39.99 - 19.995 = 9.9975, so z is
    // 49.9975. The offset of -15 is added on x.
    EXPECT_NEAR(glm::length(prop->transform()->position() - Vec3(-15, 0, 40 + 0.75f * 39.99f - 19.995f)), 0,
                1e-3f);
    // TempData still holds this cell until TearDown, while the wrapper ends with the test body.
    // Clearing the model keeps the cell from pointing at a dead wrapper.
    mine->SetCellModel(nullptr);
}

TEST_F(SceneryScene, PropTurnsAQuarterTurnASecondMovingOrNot) {
    engine::Ref<GameSceneryObject> prop;
    g_build = [&] {
        prop = GameObject::create("Sails")->addComponent<GameSceneryObject>();
        prop->Rotation = 90;
    };
    boot(0.05f);
    engine::Quat before = prop->transform()->rotation();
    // 20 frames of 0.05 seconds make the one second in which 90 degrees are due. IsMoving is left
    // alone and no cell is given, so turning has to work without either.
    h->step(20);
    // Measures the rotation from the old pose to the new one, so the result does not depend on the
    // axis or on how the prop stood at first.
    float turned = glm::degrees(glm::angle(glm::inverse(before) * prop->transform()->rotation()));
    EXPECT_NEAR(turned, 90.0f, 0.5f);
}

} // namespace
