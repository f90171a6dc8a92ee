// Swipe detection by both methods: thresholds at their edges, taps and double taps by time, and one
// swipe per touch.
#include "player/input_manager.h"

#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using Dir = Swipe::SwipeDirection;

namespace {

struct Recorder {
    std::vector<Dir> swipes;
    int taps = 0, doubleTaps = 0;
    // A fresh recorder leaves the manager's lists, so a test can attach another.
    std::vector<engine::ScopedConnection> links;
    void attach(InputManager& m) {
        links.emplace_back(m.TouchSwipe.connect([this](InputManager*, Dir d) { swipes.push_back(d); }));
        links.emplace_back(m.TouchTap.connect([this](InputManager*, const Touch&) { ++taps; }));
        links.emplace_back(m.TouchDoubleTap.connect([this](InputManager*, const Touch&) { ++doubleTaps; }));
    }
};

Touch touch(TouchPhase phase, Vec2 pos, Vec2 delta = {0, 0}, int tapCount = 1, int finger = 0) {
    Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = pos;
    t.deltaPosition = delta;
    t.tapCount = tapCount;
    return t;
}

class SwipeTest : public ::testing::Test {
protected:
    engine::Engine engine;
    InputManager* manager = nullptr;
    Recorder rec;

    void SetUp() override {
        engine::App::setScreenSize(640, 1136);
        manager = engine::GameObject::create("Input")->addComponent<InputManager>();
        rec.attach(*manager);
    }
    void method1(const Touch& t, float dt = 1.0f / 60.0f) { manager->StepMethod1(&t, 1, dt); }
};

TEST_F(SwipeTest, Method1JudgesWholePixelsAgainstTheThresholds) {
    struct Case {
        int screenHeight;
        Vec2 movement;
        Dir expected;
    };
    const Case cases[] = {
        {1136, {20.9f, 0}, Dir::None}, // cut to 20: must exceed 20
        {1136, {21, 0}, Dir::Right},   //
        {1136, {-21, 3}, Dir::Left},   //
        {1136, {0, 21}, Dir::Up},      // screen y grows upwards
        {1136, {0, -21}, Dir::Down},   //
        {1136, {22, 22}, Dir::Up},     // equal whole numbers are judged vertically
        {1136, {22.4f, -22.9f}, Dir::Down},
        {960, {20.5f, 0}, Dir::None}, // at the design height the thresholds stay at 20
        {800, {25.9f, 0}, Dir::None}, // 30 x 800/960 = 25
        {800, {26, 0}, Dir::Right},   //
        {800, {0, 16.9f}, Dir::None}, // 20 x 800/960 = 16.67; cut to 16
        {800, {0, 17}, Dir::Up},      //
    };
    for (const Case& c : cases) {
        InputManager m;
        m.ApplyScreenHeight(c.screenHeight);
        EXPECT_EQ(m.DetectSwipe(c.movement), c.expected)
            << "screen " << c.screenHeight << " movement " << c.movement.x << "," << c.movement.y;
    }
}

TEST_F(SwipeTest, Method1GivesOneSwipePerTouchAndNoneForAShortOne) {
    method1(touch(TouchPhase::Began, {300, 500}));
    method1(touch(TouchPhase::Moved, {312, 500}, {12, 0}));
    EXPECT_TRUE(rec.swipes.empty());
    method1(touch(TouchPhase::Moved, {324, 500}, {12, 0})); // 24 in all
    method1(touch(TouchPhase::Moved, {400, 600}, {76, 100}));
    method1(touch(TouchPhase::Ended, {400, 600}));
    EXPECT_EQ(rec.swipes, std::vector<Dir>{Dir::Right});

    // A touch that ends short of a threshold queues None, which stops the raising.
    rec.swipes.clear();
    method1(touch(TouchPhase::Began, {300, 500}));
    method1(touch(TouchPhase::Moved, {305, 500}, {5, 0}));
    method1(touch(TouchPhase::Ended, {305, 500}));
    EXPECT_TRUE(rec.swipes.empty());
    EXPECT_EQ(manager->SwipeDataAvailable(), 0);
    EXPECT_EQ(rec.taps, 0); // method 1 never taps
}

TEST_F(SwipeTest, Method1DoubleTapsAreHeldOffForHalfASecond) {
    method1(touch(TouchPhase::Began, {300, 500}, {0, 0}, 2));
    EXPECT_EQ(rec.doubleTaps, 1);
    EXPECT_TRUE(manager->HasDoubleTapped());
    EXPECT_FALSE(manager->HasDoubleTapped()); // asking clears it
    method1(touch(TouchPhase::Stationary, {300, 500}, {0, 0}, 3), 0.45f);
    EXPECT_EQ(rec.doubleTaps, 1);
    method1(touch(TouchPhase::Stationary, {300, 500}, {0, 0}, 3), 0.06f);
    EXPECT_EQ(rec.doubleTaps, 2);
}

TEST_F(SwipeTest, Method1FollowsOnlyTheFirstFinger) {
    Touch both[] = {touch(TouchPhase::Stationary, {100, 100}, {0, 0}, 1, 4),
                    touch(TouchPhase::Moved, {400, 100}, {80, 0}, 1, 5)};
    manager->StepMethod1(both, 2, 1.0f / 60.0f);
    EXPECT_TRUE(rec.swipes.empty());
}

// Method 2 measures in front of a camera at the origin looking along +z.
class SwipeMethod2Test : public SwipeTest {
protected:
    engine::Camera* camera = nullptr;
    float thresholdPixels = 0; // pixels that span minSwipeDistance at depth 2

    void SetUp() override {
        SwipeTest::SetUp();
        auto* go = engine::GameObject::create("Main Camera");
        go->setTag("MainCamera");
        camera = go->addComponent<engine::Camera>();
        const float visibleHeight = 2.0f * 2.0f * std::tan(glm::radians(camera->fieldOfView * 0.5f));
        thresholdPixels = Swipe::minSwipeDistance / visibleHeight * 1136.0f;
    }
    Dir play(const std::vector<Touch>& touches, float start) {
        Dir last = Dir::None;
        float t = start;
        for (const Touch& tc : touches) {
            Dir d = manager->swipeController.HandleTouch(*manager, tc, t);
            if (d != Dir::None) last = d;
            t += 1.0f / 60.0f;
        }
        return last;
    }
    void tap(float time) {
        play({touch(TouchPhase::Began, {320, 568}), touch(TouchPhase::Ended, {320, 568})}, time);
    }
};

TEST_F(SwipeMethod2Test, DistanceInFrontOfTheCameraDecides) {
    struct Case {
        Vec2 offset; // in thresholds
        Dir expected;
    };
    const Case cases[] = {
        {{0.9f, 0}, Dir::None}, {{1.1f, 0}, Dir::Right},    {{-1.1f, 0}, Dir::Left},
        {{0, 1.1f}, Dir::Up},   {{0, -1.1f}, Dir::Down},    {{1, 1}, Dir::Up}, // a true diagonal is vertical
        {{1, -1}, Dir::Down},   {{-1.2f, 1.1f}, Dir::Left},
    };
    for (const Case& c : cases) {
        const Vec2 start{320, 568};
        // Whole pixels, so that a diagonal is exactly as wide as it is high.
        const Vec2 end = start + glm::round(c.offset * thresholdPixels);
        manager->swipeController = SwipeController{};
        EXPECT_EQ(play({touch(TouchPhase::Began, start), touch(TouchPhase::Moved, end)}, 10), c.expected)
            << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(SwipeMethod2Test, OneSwipePerTouchAndASwipeIsNoTap) {
    const Vec2 s{320, 568};
    const Vec2 far{0, 3 * thresholdPixels};
    int swipes = 0;
    float t = 5;
    for (const Touch& tc :
         {touch(TouchPhase::Began, s), touch(TouchPhase::Moved, s + far),
          touch(TouchPhase::Moved, s + far * 2.0f), touch(TouchPhase::Ended, s + far * 2.0f)}) {
        if (manager->swipeController.HandleTouch(*manager, tc, t) != Dir::None) ++swipes;
        t += 0.016f;
    }
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(rec.taps, 0);
}

TEST_F(SwipeMethod2Test, DoubleTapsComeFromTapsWithinThreeTenths) {
    tap(1.0f);
    EXPECT_EQ(rec.taps, 1);
    EXPECT_EQ(rec.doubleTaps, 0);
    tap(1.25f); // ends 0.25 s after the last tap ended
    EXPECT_EQ(rec.doubleTaps, 1);
    tap(1.5f);
    EXPECT_EQ(rec.doubleTaps, 2);
    tap(1.85f);
    EXPECT_EQ(rec.taps, 4);
    EXPECT_EQ(rec.doubleTaps, 2);
}

// The desktop's emulated gestures (arrow keys, W A S D, Space) reach both methods as a finger would.
TEST_F(SwipeMethod2Test, EmulatedGesturesAreRecognisedByBothMethods) {
    engine.addSystem<engine::InputSystem>();
    auto& state = engine::Input::state();
    engine.stepFrames(30); // past the first double-tap window of the game's clock
    for (bool method1 : {false, true}) {
        state.reset();
        rec = Recorder{};
        rec.attach(*manager);
        manager->useSwipeMethod1 = method1;
        for (auto g :
             {engine::GestureKind::SwipeLeft, engine::GestureKind::SwipeUp, engine::GestureKind::DoubleTap,
              engine::GestureKind::SwipeRight, engine::GestureKind::SwipeDown})
            state.queueGesture(g);
        engine.stepFrames(60);
        EXPECT_EQ(rec.swipes, (std::vector<Dir>{Dir::Left, Dir::Up, Dir::Right, Dir::Down})) << method1;
        EXPECT_EQ(rec.doubleTaps, 1) << method1;
    }
}

} // namespace
