// Scene loading: the switch at the end of the frame, async progress, and objects that survive.
#include "engine/core/engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts its own frames: the count grows by one per Update, so a test can compare it with the
// number of steps it ran.
struct Ticker : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

class Scenes : public ::testing::Test {
protected:
    // Registering only stores the builders under their names; the objects are made when a scene is
    // loaded. Survivor is created by "a" but marked to outlive it.
    void SetUp() override {
        SceneManager::registerScene("a", [](Scene&) {
            GameObject::create("InA")->addComponent<Ticker>();
            GameObject* keep = GameObject::create("Survivor");
            keep->addComponent<Ticker>();
            dontDestroyOnLoad(keep);
        });
        SceneManager::registerScene("b", [](Scene&) { GameObject::create("InB")->addComponent<Ticker>(); });
    }
    // The registry is static, so without this the two scene names would still be there for the
    // next test.
    void TearDown() override { SceneManager::clearRegistry(); }
};

TEST_F(Scenes, LoadSwitchesAtTheEndOfTheFrame) {
    Engine engine;
    ASSERT_TRUE(engine.loadSceneNow("a"));
    engine.step();
    // A Ref, not a raw pointer, because it is tested after its object is gone; it then reads as
    // false.
    Ref<GameObject> inA(findObject("InA"));
    SceneManager::loadScene("b");
    // loadScene only asks for the switch, so the rest of the frame still runs in the old scene.
    EXPECT_EQ(SceneManager::activeScene()->name(), "a");
    engine.step();
    EXPECT_EQ(SceneManager::activeScene()->name(), "b");
    EXPECT_FALSE(inA);
    EXPECT_NE(findObject("InB"), nullptr);
    EXPECT_NE(findObject("Survivor"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndKeepsSurvivorsRunning) {
    Engine engine;
    engine.loadSceneNow("a");
    engine.step();
    auto* survivor = findObject("Survivor")->getComponent<Ticker>();
    int before = survivor->updates;
    auto op = SceneManager::loadSceneAsync("b");
    std::vector<float> progress;
    int frames = 0;
    // The limit of 20 frames ends the loop when a load never completes, and the assertion below
    // then fails.
    while (!op->done && frames < 20) {
        engine.step();
        progress.push_back(op->progress);
        ++frames;
    }
    ASSERT_TRUE(op->done);
    EXPECT_GT(frames, 1) << "an async load spans several frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "b");
    engine.step();
    // One update for each step of the loop and one for the step after it: a load of 3 frames gives
    // before + 4.
    EXPECT_EQ(survivor->updates, before + frames + 1);
    // Objects of the new scene are not updated in the frame that finishes the load; their first
    // Update comes in the step after it.
    EXPECT_EQ(findObject("InB")->getComponent<Ticker>()->updates, 1);
}

TEST_F(Scenes, RoutineCanAwaitAnAsyncLoad) {
    Engine engine;
    engine.loadSceneNow("a");
    auto* host = findObject("Survivor")->getComponent<Ticker>();
    bool loaded = false;
    // The captures live in this lambda object and not in the coroutine's frame, so the lambda must
    // exist until the routine has ended.
    auto loader = [&]() -> Routine {
        co_await waitScene(SceneManager::loadSceneAsync("b"));
        loaded = SceneManager::activeScene()->name() == "b";
    };
    host->startRoutine(loader());
    engine.stepFrames(6);
    EXPECT_TRUE(loaded);
}

TEST_F(Scenes, UnknownSceneIsRefused) {
    Engine engine;
    EXPECT_FALSE(engine.loadSceneNow("nope"));
    auto op = SceneManager::loadSceneAsync("nope");
    // The operation of a refused load comes back already done, so a loop waiting for done does not
    // hang.
    EXPECT_TRUE(op->done);
}

} // namespace
