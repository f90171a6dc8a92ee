/*
 * Checks that a Singleton type ends up with one instance, whether copies are added by hand, lie
 * inactive or are missing, and that two scene services poll as intended. Instances are held in
 * static state that outlives a test, so the fixture resets Counter before and after each one, and
 * the service tests reset their own handlers. Destroyed objects are checked after a harness step.
 */
#include "foundation/scene_services.h"
#include "foundation/singleton.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/net/reachability.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

namespace {

struct Counter : Singleton<Counter> {
    static inline int constructed = 0;
    // Constructor() is a virtual hook, not the C++ constructor, so the count shows how often an
    // instance was set up, not how many copies were made.
    void Constructor() override { ++constructed; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counter::ResetForTests();
        Counter::constructed = 0;
        engine::SceneManager::registerScene("empty", [](engine::Scene&) {});
        ASSERT_TRUE(harness.boot("empty"));
    }
    void TearDown() override { Counter::ResetForTests(); }
    engine::HeadlessHarness harness;
};

TEST_F(SingletonTest, TwoCopiesLeaveOneAndConstructOnce) {
    engine::GameObject* first = engine::GameObject::create("A");
    Counter* a = first->addComponent<Counter>();
    engine::Ref<engine::GameObject> second(engine::GameObject::create("B"));
    second->addComponent<Counter>();
    harness.step();
    // The extra copy loses its whole GameObject, not just the component, while the first is
    // renamed after its type.
    EXPECT_FALSE(second);
    EXPECT_EQ(Counter::Instance(), a);
    EXPECT_EQ(first->name(), "Counter");
    EXPECT_EQ(Counter::constructed, 1);
}

TEST_F(SingletonTest, InactiveCopyIsFoundAndConstructsWhenActivated) {
    engine::GameObject* holder = engine::GameObject::create("Holder");
    // Switched off before the component is added, so the copy can't wake. Instance() must still
    // find it, or it would make a second one.
    holder->setActive(false);
    Counter* sleeping = holder->addComponent<Counter>();
    engine::Ref<engine::GameObject> later(engine::GameObject::create("Later"));
    later->setActive(false);
    later->addComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), sleeping);
    EXPECT_EQ(Counter::constructed, 0);
    holder->setActive(true);
    EXPECT_EQ(Counter::constructed, 1);
    harness.step();
    // The other copy never woke, so the survivor has to remove it when it is set up.
    EXPECT_FALSE(later);
}

TEST_F(SingletonTest, MadeWhenMissingAndNothingMadeAfterQuit) {
    Counter* made = Counter::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Counter");
    EXPECT_EQ(Counter::constructed, 1);
    EXPECT_TRUE(Counter::InstanceExists());

    // Called by hand to stand for the application closing. From then on Instance() gives null
    // instead of making a new object.
    made->OnApplicationQuit();
    engine::destroy(made->gameObject());
    harness.step();
    EXPECT_FALSE(Counter::InstanceExists());
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_EQ(engine::findObjectsOfType<Counter>(true).size(), 0u);
}

TEST_F(SingletonTest, InternetChangeIsReportedOnceAtThePoll) {
    InternetConnectionHandler::ResetForTests();
    // Set before the listener is added, so that the handler starts from a reachable state.
    engine::Reachability::setTestOverride(true);
    std::vector<NetworkReachability> seen;
    InternetConnectionHandler::AddListener([&](NetworkReachability r) { seen.push_back(r); });
    ASSERT_TRUE(InternetConnectionHandler::InstanceExists());
    // Three changes fall between two polls. The poll sees just the final state, which differs from
    // the first, so one report is due.
    engine::Reachability::setTestOverride(false);
    engine::Reachability::setTestOverride(true);
    engine::Reachability::setTestOverride(false);
    harness.step(60 * 5); // one poll 4 s in
    EXPECT_EQ(seen, std::vector<NetworkReachability>{NetworkReachability::NotReachable});
    engine::Reachability::setTestOverride(std::nullopt);
    InternetConnectionHandler::ResetForTests();
}

TEST_F(SingletonTest, OrientationPollOnlyWhenBothKindsMayRotate) {
    ScreenOrientationHandler::ResetForTests();
    ScreenOrientationState::autorotateToLandscapeLeft = false;
    ScreenOrientationState::autorotateToLandscapeRight = false;
    EXPECT_FALSE(ScreenOrientationHandler::Instance()->polling());
    // The handler is replaced so that a new instance, made after the flags are reset, decides
    // afresh whether to poll.
    engine::destroy(ScreenOrientationHandler::Instance()->gameObject());
    harness.step();
    ScreenOrientationState::reset();
    EXPECT_TRUE(ScreenOrientationHandler::Instance()->polling());
    ScreenOrientationHandler::ResetForTests();
}

} // namespace
