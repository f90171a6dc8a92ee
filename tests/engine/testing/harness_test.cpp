// The headless harness: a scene boots with its wakes, frames step at the fixed time, scripted input and
// the fake clock reach the game, and the same seed gives the same draws.
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Probe : Component {
    std::vector<int> draws;
    int touchesSeen = 0;
    bool lostFocus = false;
    void Update() override {
        draws.push_back(Random::range(0, 1000));
        if (Input::touchCount() > 0) ++touchesSeen;
    }
    void OnApplicationFocus(bool focused) override { lostFocus |= !focused; }
};

void registerProbeScene() {
    SceneManager::registerScene("probe", [](Scene&) { GameObject::create("Probe")->addComponent<Probe>(); });
}

std::vector<int> runOnce(uint64_t seed) {
    HarnessOptions o;
    o.seed = seed;
    HeadlessHarness h(o);
    h.boot("probe");
    h.step(20);
    return findObject("Probe")->getComponent<Probe>()->draws;
}

TEST(Harness, BootsStepsAndDeliversScriptedInput) {
    registerProbeScene();
    HeadlessHarness h;
    h.input().tap(5, {100, 100}).focus(8, false);
    ASSERT_TRUE(h.boot("probe"));
    h.step(10);
    auto* p = findObject("Probe")->getComponent<Probe>();
    EXPECT_EQ(h.frame(), 10);
    EXPECT_NEAR(Time::time(), 10.0f / 60.0f, 1e-5f);
    EXPECT_GE(p->touchesSeen, 1);
    EXPECT_TRUE(p->lostFocus);
    EXPECT_EQ(Clock::now().year, 2026);
    Prefs::setInt("k", 3);
    EXPECT_EQ(Prefs::getInt("k"), 3);
    EXPECT_TRUE(h.stepUntil([] { return Time::frameCount() >= 15; }, 100));
    EXPECT_FALSE(h.stepUntil([] { return false; }, 3));
}

TEST(Harness, SameSeedSameRun) {
    registerProbeScene();
    EXPECT_EQ(runOnce(42), runOnce(42));
    EXPECT_NE(runOnce(42), runOnce(43));
}

} // namespace
