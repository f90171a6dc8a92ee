// A steady-state frame of a busy scene makes no heap allocation.
#include "engine/core/engine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

Routine everyFrame(int* n) {
    for (;;) {
        ++*n;
        co_await nextFrame();
    }
}

Routine everyFewSeconds(int* n) {
    for (;;) {
        ++*n;
        co_await waitSeconds(0.05);
    }
}

Routine waitTwoFrames(int* n) {
    co_await nextFrame();
    co_await nextFrame();
    ++*n;
}

Routine waitInPlace(int* n) {
    co_await waitTwoFrames(n);
    co_await waitSeconds(0.01);
    ++*n;
}

// Routines started in play, once their room is reserved, reuse the frames, records and ids of routines
// that ended: starting and ending them allocates nothing.
TEST(FrameAllocations, StartingAndEndingReservedRoutinesAllocatesNothing) {
    Engine engine;
    RoutineScheduler::reserve(8);
    Spinner* host = GameObject::create("host")->addComponent<Spinner>();
    engine.stepFrames(2);
    int ended = 0;
    const long before = g_allocations.load();
    for (int round = 0; round < 100; ++round) {
        host->startRoutine(waitTwoFrames(&ended));
        host->startRoutine(waitInPlace(&ended));
        engine.stepFrames(4);
    }
    engine.stepFrames(10);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(ended, 300) << "every routine ran to its end";
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
}

// More routines at once than were reserved: starting them makes their room, and their ends, all in one
// frame, then a second such wave, allocate nothing.
TEST(FrameAllocations, RoutinesPastTheReservedOnesEndWithoutAllocating) {
    Engine engine;
    RoutineScheduler::reserve(2);
    Spinner* host = GameObject::create("host")->addComponent<Spinner>();
    engine.stepFrames(2);
    int ended = 0;
    for (int i = 0; i < 40; ++i)
        host->startRoutine(waitTwoFrames(&ended));
    long before = g_allocations.load();
    engine.stepFrames(4);
    EXPECT_EQ(ended, 40);
    EXPECT_EQ(g_allocations.load() - before, 0) << "the ends";
    before = g_allocations.load();
    for (int i = 0; i < 40; ++i)
        host->startRoutine(waitTwoFrames(&ended));
    engine.stepFrames(4);
    EXPECT_EQ(ended, 80);
    EXPECT_EQ(g_allocations.load() - before, 0) << "the second wave";
}

TEST(FrameAllocations, SteadyStateFrameAllocatesNothing) {
    Engine engine;
    int resumes = 0;
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = GameObject::create("obj");
        for (int k = 0; k < 5; ++k)
            go->addComponent<Spinner>();
        if (i < 1000)
            go->getComponent<Spinner>()->startRoutine(i % 2 ? everyFrame(&resumes)
                                                            : everyFewSeconds(&resumes));
    }
    engine.stepFrames(10); // warm up: starts, list merges
    long before = g_allocations.load();
    engine.stepFrames(30);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(resumes, 1000 * 10);
}

} // namespace

// Renderers that keep their own place in the live list, switched on and off by a run that never renders
// (headless): the list reuses its room instead of growing with every switch.

namespace {
struct Slotted {
    size_t m_liveSlot = engine::LiveList<Slotted>::NO_SLOT;
};
} // namespace

TEST(FrameAllocations, SwitchingListedRenderersOnAndOffWithoutRenderingAllocatesNothing) {
    using List = engine::LiveList<Slotted>;
    std::vector<Slotted> items(8);
    for (auto& i : items)
        List::add(&i);
    for (auto& i : items)
        List::remove(&i);
    const long before = g_allocations.load();
    for (int round = 0; round < 1000; ++round) {
        List::add(&items[round % 8]);
        List::remove(&items[round % 8]);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    List::add(&items[3]);
    ASSERT_EQ(List::items().size(), 1u);
    EXPECT_EQ(List::items()[0], &items[3]);
    List::remove(&items[3]);
}
