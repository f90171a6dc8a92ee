// Routines: the frame at which each kind of wait resumes, synchronous start, stopping from inside, and a
// host that goes away mid-wait.
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Lets a test run code in the Update phase of a frame; with no function set, Update does nothing.
struct Host : Component {
    std::function<void(Host&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// The frame (and the phase) in which a wait started during frame 1's Update resumes.
struct WaitCase {
    const char* name;
    // A maker rather than a finished wait, so that the wait is created inside the routine, in the
    // frame where it starts.
    std::function<WaitFor()> wait;
    int64_t resumeFrame;
};

std::vector<int64_t> g_resumed;

// The maker is taken by value and so is kept in the coroutine's own frame across the suspension.
Routine waitThenRecord(std::function<WaitFor()> make) {
    co_await make();
    g_resumed.push_back(Time::frameCount());
}

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> {};

// The size check comes first: a wait that did not resume within the eight frames, or resumed
// twice, fails there before the frame is compared.
TEST_P(RoutineWaitTest, ResumesAtExpectedFrame) {
    g_resumed.clear();
    Engine engine(EngineOptions{true, 0.1f, false, 1});
    // Half a frame of 0.1 s, so that fixed steps fall in every frame and the fixed-step case does
    // not depend on a frame without one.
    Time::setFixedDeltaTime(0.05f);
    auto* host = GameObject::create("h")->addComponent<Host>();
    host->onUpdate = [](Host& h) {
        // Frame 1 alone, or every Update would start another routine.
        if (Time::frameCount() == 1) h.startRoutine(waitThenRecord(GetParam().wait));
    };
    engine.stepFrames(8);
    ASSERT_EQ(g_resumed.size(), 1u);
    EXPECT_EQ(g_resumed[0], GetParam().resumeFrame);
}

// The fixed steps of frame 1 are over when Update starts the routine, so that case resumes in
// frame 2, while the end of frame 1 is still to come. The conditions resume in the first frame
// that satisfies them: 5 for ">= 5", 3 for "while < 3".
INSTANTIATE_TEST_SUITE_P(
    Core, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", [] { return nextFrame(); }, 2},
        WaitCase{"ZeroSeconds", [] { return waitSeconds(0); }, 2},
        // started at t=0.1; t reaches 0.35 at frame 4 (0.4)
        WaitCase{"Seconds", [] { return waitSeconds(0.25); }, 4},
        WaitCase{"RealSeconds", [] { return waitRealSeconds(0.25); }, 4},
        WaitCase{"EndOfFrameSameFrame", [] { return endOfFrame(); }, 1},
        WaitCase{"FixedStepNextFrame", [] { return fixedStep(); }, 2},
        WaitCase{"UntilCondition", [] { return waitUntil([] { return Time::frameCount() >= 5; }); }, 5},
        WaitCase{"WhileCondition", [] { return waitWhile([] { return Time::frameCount() < 3; }); }, 3}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

std::vector<std::string> g_trace;

Routine inner() {
    g_trace.push_back("inner begin");
    co_await nextFrame();
    g_trace.push_back("inner end");
}

Routine outer() {
    g_trace.push_back("outer begin");
    // The inner routine begins at once, inside this call, and the outer one goes on in the same
    // frame in which the inner one ends.
    co_await inner();
    g_trace.push_back("outer after inner");
    co_await nextFrame();
    g_trace.push_back("outer end");
}

// The start runs up to the first real wait, which is in inner. Step 1 finishes inner and carries
// outer to its own wait; step 2 finishes outer, and the handle stops reporting it as running.
TEST(Routines, StartRunsSynchronouslyAndNestedRoutinesRunInPlace) {
    g_trace.clear();
    Engine engine;
    auto* host = GameObject::create("h")->addComponent<Host>();
    RoutineHandle h = host->startRoutine(outer());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_TRUE(h.isRunning());
    engine.step();
    EXPECT_EQ(g_trace.back(), "outer after inner");
    engine.step();
    EXPECT_EQ(g_trace.back(), "outer end");
    EXPECT_FALSE(h.isRunning());
}

Routine stopsAllFromInside(Host* host, int* after) {
    co_await nextFrame();
    host->stopAllRoutines();
    co_await nextFrame(); // the caller ends here too
    ++*after;
}

// Counts before it waits, so n is one for the start plus one for each resume. It has no end of its
// own and must be stopped from outside.
Routine counter(int* n) {
    for (;;) {
        ++*n;
        co_await nextFrame();
    }
}

TEST(Routines, StopAllFromInsideEndsTheCallerAndTheOthers) {
    Engine engine;
    auto* host = GameObject::create("h")->addComponent<Host>();
    int after = 0, count = 0;
    // Started before the stopper and so resumed before it: the count is 1 at the start and 2 in
    // frame 1, and then the stop takes effect.
    host->startRoutine(counter(&count));
    host->startRoutine(stopsAllFromInside(host, &after));
    engine.stepFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(count, 2) << "the counter ran at its start and once more before the stop";
}

TEST(Routines, ResumeInStartOrder) {
    Engine engine;
    auto* host = GameObject::create("h")->addComponent<Host>();
    std::vector<int> order;
    // The tag is a parameter and is copied into the coroutine, but the captured reference is
    // reached through the lambda, which must outlive its routines.
    auto tagged = [&order](int tag) -> Routine {
        co_await nextFrame();
        order.push_back(tag);
    };
    for (int i = 0; i < 5; ++i)
        host->startRoutine(tagged(i));
    engine.step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(Routines, DieWithTheirHostAndStopOnDeactivation) {
    Engine engine;
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    int na = 0, nb = 0;
    a->addComponent<Host>()->startRoutine(counter(&na));
    b->addComponent<Host>()->startRoutine(counter(&nb));
    engine.step();
    // The two calls differ in timing: destroy waits for the end of the next frame, so na goes 1,
    // 2, 3, whereas deactivation stops the routine at once and nb stays at 2.
    destroy(a);
    b->setActive(false);
    engine.stepFrames(3);
    EXPECT_EQ(na, 3) << "still resumed in the frame of the destroy call";
    EXPECT_EQ(nb, 2);
    b->setActive(true);
    engine.stepFrames(2);
    EXPECT_EQ(nb, 2) << "deactivation stopped it for good";
}

Routine waitsAtEndOfFrame(int* n) {
    co_await endOfFrame();
    ++*n;
}

// A wait for the end of the frame that is begun during that phase must not be served in the same
// pass. The starter resumes in frame 1 and n is still 0; it becomes 1 in frame 2.
TEST(Routines, StartedDuringEndOfFrameWaitsForTheNextFramesEnd) {
    Engine engine;
    auto* host = GameObject::create("h")->addComponent<Host>();
    int n = 0;
    int64_t resumedAt = -1;
    auto starter = [&]() -> Routine {
        co_await endOfFrame();
        host->startRoutine(waitsAtEndOfFrame(&n));
        resumedAt = Time::frameCount();
    };
    host->startRoutine(starter());
    engine.step();
    EXPECT_EQ(resumedAt, 1);
    EXPECT_EQ(n, 0);
    engine.step();
    EXPECT_EQ(n, 1);
}

TEST(Routines, InactiveHostRefusesToStart) {
    Engine engine;
    GameObject* go = GameObject::create("h");
    auto* host = go->addComponent<Host>();
    go->setActive(false);
    int n = 0;
    // The counter would add one before its first wait, so n staying 0 shows that the body was not
    // entered at all.
    EXPECT_FALSE(host->startRoutine(counter(&n)).valid());
    EXPECT_EQ(n, 0);
}

} // namespace
