/*
 * Checks the easing curves and the tweens that move transforms, values and colours over time. The
 * fixture runs a headless engine whose tween system steps once a frame of fixed length, so a
 * number of frames stands for an exact time and values can be checked midway and at the end.
 * Tweens live in one shared instance, which is cleared before and after each fixture test. The
 * cases cover replacement, delay, time scale, inactive and destroyed owners, and callbacks that
 * change the set of tweens while it is being stepped.
 */
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_engine_system.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// At this length 30 frames are half a second and 60 a full one; the tests' frame counts rest on
// it.
constexpr float FRAME = 1.0f / 60.0f;

// Gives each test a running engine and one object to tween.
class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleEnabled(false);
        // The instance outlives the engine, so tweens left by an earlier test would otherwise be
        // stepped and counted here.
        TweenSystem::instance().clear();
        engine.addSystem<TweenEngineSystem>();
        object = GameObject::create("Mover");
    }
    void TearDown() override {
        engine.shutdown();
        // Tweens still running hold callbacks that refer to locals of the finished test body; they
        // must go before another engine steps them.
        TweenSystem::instance().clear();
    }
    void frames(int n) { engine.stepFrames(n); }

    // The fixed frame time makes the results independent of how fast the machine runs.
    Engine engine{EngineOptions{.headless = true, .fixedFrameTime = FRAME}};
    GameObject* object = nullptr;
};

} // namespace

TEST(Ease, CurvesAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float quarter, middle, threeQuarters;
    };
    // EaseIn is t squared, so a quarter gives 0.0625. EaseOut is its mirror, 1 - 0.75 * 0.75 =
    // 0.4375. EaseInOut joins two half-size parabolas: 2 * 0.0625 = 0.125 at a quarter and 1 -
    // 0.125 = 0.875 at three quarters.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::EaseIn, 0.0625f, 0.25f, 0.5625f},
        {Ease::EaseOut, 0.4375f, 0.75f, 0.9375f},
        {Ease::EaseInOut, 0.125f, 0.5f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // The ends are compared exactly, so a finished tween can land on its target without
        // rounding.
        EXPECT_EQ(evaluateEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.25f), c.quarter);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.5f), c.middle);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0.75f), c.threeQuarters);
        EXPECT_EQ(evaluateEase(c.ease, 1), 1);
        // Input outside 0 to 1 is held at the nearer end.
        EXPECT_EQ(evaluateEase(c.ease, -1), 0);
        EXPECT_EQ(evaluateEase(c.ease, 2), 1);
    }
}

TEST_F(TweenTest, TransformTweensFollowTheirCurveAndEndExactly) {
    // 0.5 s tweens: at 15 frames they stand at the middle of their curve.
    const Vec3 target{3.3f, -1.7f, 12.9f};
    // Reading progress instead of raw values lets one expected middle serve every kind of tween.
    struct Case {
        const char* name;
        std::function<void(Transform*, TweenParams)> start;
        std::function<float(Transform*)> read; // progress along the way, 0 to 1
        std::function<bool(Transform*)> atEnd;
    };
    // One axis is enough for the middle, as the end check compares the whole vector.
    auto along = [&](const Vec3& p) { return p.x / target.x; };
    const Quat turned = quatFromEuler({0, 90, 0});
    const std::vector<Case> cases = {
        {"world position", [&](Transform* t, TweenParams p) { TweenSystem::instance().moveTo(t, target, p); },
         [&](Transform* t) { return along(t->position()); },
         [&](Transform* t) { return t->position() == target; }},
        {"local position",
         [&](Transform* t, TweenParams p) { TweenSystem::instance().moveLocalTo(t, target, p); },
         [&](Transform* t) { return along(t->localPosition()); },
         [&](Transform* t) { return t->localPosition() == target; }},
        {"scale",
         [&](Transform* t, TweenParams p) { TweenSystem::instance().scaleTo(t, VEC3_ONE + target, p); },
         [&](Transform* t) { return along(t->localScale() - VEC3_ONE); },
         [&](Transform* t) { return t->localScale() == VEC3_ONE + target; }},
        {"rotation", [&](Transform* t, TweenParams p) { TweenSystem::instance().rotateTo(t, turned, p); },
         [&](Transform* t) { return quatAngle(quatIdentity(), t->rotation()) / 90.0f; },
         [&](Transform* t) { return quatAngle(t->rotation(), turned) < 1e-3f; }},
    };
    // Linear and EaseInOut both cross the middle at 0.5; EaseOut, at 0.75, is the one that shows
    // the curve is applied.
    const std::pair<Ease, float> curves[] = {
        {Ease::Linear, 0.5f}, {Ease::EaseOut, 0.75f}, {Ease::EaseInOut, 0.5f}};
    for (const Case& c : cases) {
        for (auto [ease, middle] : curves) {
            SCOPED_TRACE(std::string(c.name) + " ease " + std::to_string(int(ease)));
            // A new object for each pair starts at the origin with unit scale and no rotation,
            // which the progress formulas assume.
            GameObject* go = GameObject::create("Target");
            bool done = false;
            c.start(go->transform(), {.duration = 0.5f, .ease = ease, .onComplete = [&] { done = true; }});
            EXPECT_NEAR(c.read(go->transform()), 0, 1e-5f) << "nothing moves before the first frame";
            frames(15);
            EXPECT_NEAR(c.read(go->transform()), middle, 1e-3f);
            EXPECT_FALSE(done);
            frames(15);
            EXPECT_TRUE(c.atEnd(go->transform()));
            EXPECT_TRUE(done);
            destroy(go);
        }
    }
}

TEST_F(TweenTest, EndingWithinTheToleranceLandsOnTheEndValue) {
    // Frames of 1/60 s always step past the end; these stop a hair short of it, inside the tolerance.
    float value = -1;
    bool done = false;
    TweenSystem::instance().valueTo(object, 0, 10, [&](float v) { value = v; },
                                    {.duration = 0.1f, .onComplete = [&] { done = true; }});
    engine.step(0.05f);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // The two steps add up to 0.099996 s of 0.1 s. A straight line would give 9.9996 there, so an
    // exact 10 shows that the tween ended and took its end value.
    engine.step(0.049996f);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, DelayAndUnscaledTime) {
    float scaled = 0, unscaled = 0;
    // At half speed, 60 frames are 0.5 s of scaled time but 1 s of unscaled time. The first tween
    // has then just used up its delay, while the second is halfway.
    Time::setTimeScale(0.5f);
    TweenSystem::instance().valueTo(object, 0, 1, [&](float v) { scaled = v; },
                                    {.duration = 1, .delay = 0.5f});
    // Belongs to the same object as the tween above, and both must run side by side for the checks
    // to hold.
    TweenSystem::instance().valueTo(
        object, 0, 1, [&](float v) { unscaled = v; }, {.duration = 1, .delay = 0.5f, .unscaledTime = true},
        1);
    frames(60);
    EXPECT_NEAR(scaled, 0.0f, 1e-5f) << "half a second of scaled time is the delay";
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    frames(60);
    // After 120 frames scaled time is 1 s, half a second past the delay; unscaled time is 2 s,
    // beyond the second tween's end at 1.5 s.
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_EQ(unscaled, 1.0f);
    // The time scale is global and would slow the tests that follow. The checks above do not abort
    // the test, so this line is reached even when one fails.
    Time::setTimeScale(1);
}

TEST_F(TweenTest, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
    int firstDone = 0, secondDone = 0;
    Transform* t = object->transform();
    TweenSystem::instance().moveTo(t, {10, 0, 0}, {.duration = 1, .onComplete = [&] { ++firstDone; }});
    TweenSystem::instance().scaleTo(t, {2, 2, 2}, {.duration = 1});
    frames(30);
    // The first move is halfway, at x = 5, when this one takes over. The replaced tween must never
    // report completion.
    const TweenId second =
        TweenSystem::instance().moveTo(t, {0, 4, 0}, {.duration = 0.5f, .onComplete = [&] { ++secondDone; }});
    frames(30);
    EXPECT_EQ(t->position(), Vec3(0, 4, 0)) << "the new tween starts from where the old one left it";
    EXPECT_FALSE(TweenSystem::instance().isRunning(second));
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(t->localScale(), Vec3(2, 2, 2)) << "another property is left alone";

    // A local move and a world move of one transform write the same value: the newer one wins.
    GameObject* parent = GameObject::create("Parent");
    parent->transform()->setPosition({100, 0, 0});
    t->setParent(parent->transform(), false);
    // Under a parent at x = 100, the world origin is local x = -100. If this move were still
    // running, it would end there after 60 frames and raise firstDone.
    TweenSystem::instance().moveTo(t, {0, 0, 0}, {.duration = 1, .onComplete = [&] { ++firstDone; }});
    TweenSystem::instance().moveLocalTo(t, {0, 0, 5}, {.duration = 0.5f});
    frames(60);
    EXPECT_EQ(t->localPosition(), Vec3(0, 0, 5));
    EXPECT_EQ(firstDone, 0);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndAtOnce) {
    int done = 0;
    float value = -1;
    TweenSystem::instance().moveTo(object->transform(), {1, 2, 3},
                                   {.duration = 0, .onComplete = [&] { ++done; }});
    // A negative duration counts as zero, and a value tween needs no owner. No frame runs before
    // the checks, so both ends must be applied inside the calls themselves.
    TweenSystem::instance().valueTo(nullptr, 5, 7, [&](float v) { value = v; }, {.duration = -1});
    EXPECT_EQ(object->transform()->position(), Vec3(1, 2, 3));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TweenSystem::instance().runningCount(), 0);
}

TEST_F(TweenTest, AnInactiveObjectsTweenWaits) {
    float value = 0;
    TweenSystem::instance().valueTo(object, 0, 1, [&](float v) { value = v; }, {.duration = 1});
    frames(30);
    object->setActive(false);
    // Two seconds pass, twice the duration, yet the value must stay at the half it had reached.
    // The last 30 frames then finish it exactly.
    frames(120);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    object->setActive(true);
    frames(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutCallbacks) {
    int done = 0;
    Color seen;
    GameObject* child = GameObject::create("Child", object->transform());
    TweenSystem::instance().moveTo(child->transform(), {5, 0, 0},
                                   {.duration = 1, .onComplete = [&] { ++done; }});
    TweenSystem::instance().colorTo(child, Color::black(), Color::white(), [&](const Color& c) { seen = c; },
                                    {.duration = 1, .onComplete = [&] { ++done; }});
    frames(10);
    // Ten of 60 frames have run, so the colour stands near 1/6. Staying below 0.5 shows that it
    // neither ran on nor jumped to white.
    destroy(object); // the parent takes the child with it
    frames(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenSystem::instance().runningCount(), 0);
    EXPECT_LT(seen.r, 0.5f);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
    Transform* t = object->transform();
    TweenSystem::instance().moveTo(t, {1, 0, 0},
                                   {.duration = 0.25f, .onComplete = [&] {
                                        // Adds a tween while the system is stepping the one that
                                        // just ended. Two moves of 15 frames fill the 30 exactly,
                                        // so no frame may be lost between them.
                                        TweenSystem::instance().moveTo(t, {1, 1, 0}, {.duration = 0.25f});
                                    }});
    frames(30);
    EXPECT_EQ(t->position(), Vec3(1, 1, 0));
}

TEST_F(TweenTest, ACallbackMayClearEveryTween) {
    float a = 0, b = 0;
    TweenSystem::instance().valueTo(
        nullptr, 0, 1, [&](float v) { a = v; },
        {.duration = 0.1f, .onComplete = [] { TweenSystem::instance().clear(); }});
    TweenSystem::instance().valueTo(nullptr, 0, 1, [&](float v) { b = v; }, {.duration = 1});
    // Writes the same variable as the tween above, so either of them running on after the clear
    // would show.
    TweenSystem::instance().valueTo(nullptr, 0, 1, [&](float v) { b = v; }, {.duration = 1});
    frames(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 5 * FRAME, 1e-4f) << "the others stop where the frame before the clear left them";
    EXPECT_EQ(TweenSystem::instance().runningCount(), 0);
}
