/*
 * Pins down what happens when listeners come and go around an emit, and what slots and static
 * resets do at the edges of their lifetimes. The signal tests record calls in local variables
 * captured by reference, so the order of declarations decides what is still alive when a
 * connection ends. The slot test relies on scopes in the same way: an implementation is declared
 * before its install and so outlives it. The reset registry is shared by the whole process, so
 * entries added here stay in it after their test.
 */
#include "engine/core/slot.h"
#include "engine/core/signal.h"
#include "engine/core/static_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Connection;
using engine::ScopedConnection;
using engine::Signal;

TEST(Signal, ListenersDisconnectedWhileRunningAreNotCalledAgain) {
    Signal<int> signal;
    std::vector<int> calls;
    // Declared before the first listener so that the lambda can refer to it; it is filled in
    // further down, before the first emit.
    Connection second;
    (void)signal.connect([&](int v) {
        calls.push_back(v);
        second.disconnect();
    });
    second = signal.connect([&](int v) { calls.push_back(v * 10); });
    (void)signal.connect([&](int v) { calls.push_back(v * 100); });
    signal(1);
    signal(2);
    // The first emit gives 1, skips the listener just disconnected (no 10) and gives 100; the
    // second gives 2 and 200. Disconnecting again in the second emit changes nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 100, 2, 200}));
    EXPECT_EQ(signal.count(), 2u);
}

TEST(Signal, ListenerConnectedWhileRunningFirstRunsAtTheNextEmit) {
    Signal<> signal;
    int late = 0;
    std::vector<Connection> kept;
    (void)signal.connect([&] {
        // The check on kept makes this happen once; without it each emit would connect another
        // listener.
        if (kept.empty()) kept.push_back(signal.connect([&] { ++late; }));
    });
    signal();
    EXPECT_EQ(late, 0);
    signal();
    EXPECT_EQ(late, 1);
}

TEST(Signal, ScopedConnectionEndsWithItsSubscriber) {
    Signal<> signal;
    int calls = 0;
    {
        ScopedConnection c = signal.connect([&] { ++calls; });
        signal();
        EXPECT_TRUE(c.connected());
    }
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, ListenerMayDisconnectItselfAndConnectionMayOutliveTheSignal) {
    Connection outlived;
    {
        Signal<> signal;
        // Declared after the signal, so it is destroyed first, and before the lambda that captures
        // it.
        ScopedConnection self;
        int calls = 0;
        self = signal.connect([&] {
            ++calls;
            self.disconnect();
        });
        outlived = signal.connect([] {});
        signal();
        signal();
        EXPECT_EQ(calls, 1);
    }
    // The signal died with the block above while this handle was still connected to it; the handle
    // must notice that by itself.
    EXPECT_FALSE(outlived.connected());
    outlived.disconnect(); // harmless
}

// A signal that is never emitted (a settings signal each editor record listens to while it lives) let
// every listener that ever left it stay on its list, with all it held: memory grew with each record.
TEST(Signal, ListenersThatLeftASignalNeverEmittedAreLetGo) {
    Signal<> signal;
    auto held = std::make_shared<int>(0);
    for (int i = 0; i < 1000; ++i) {
        ScopedConnection c = signal.connect([held] { ++*held; });
    }
    ScopedConnection last = signal.connect([] {});
    // Each closure holds a copy of the pointer, so listeners left on the list would push the count
    // towards 1001; 1 means that only the test's own pointer remains.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(signal.count(), 1u);
}

// Not abstract on purpose: orDefault answers with a plain Greeter, whose 0 can be told from the 7
// of an installed one.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int greet() { return 0; }
};
struct LoudGreeter : Greeter {
    int greet() override { return 7; }
};

TEST(Slot, DefaultUntilInstalledAndAfterRemoval) {
    EXPECT_EQ(engine::Slot<Greeter>::orDefault().greet(), 0);
    {
        LoudGreeter loud;
        // Declared after loud, so the slot lets go of the pointer before the object it points to
        // is destroyed.
        engine::SlotInstall<Greeter> install(&loud);
        EXPECT_EQ(engine::Slot<Greeter>::orDefault().greet(), 7);
        // Removing an implementation that is not installed changes nothing.
        LoudGreeter other;
        engine::Slot<Greeter>::remove(&other);
        EXPECT_EQ(engine::Slot<Greeter>::orDefault().greet(), 7);
    }
    EXPECT_FALSE(engine::Slot<Greeter>::installed());
    EXPECT_EQ(engine::Slot<Greeter>::orDefault().greet(), 0);
}

// A global, because the registry takes a plain function pointer, which cannot capture a local
// counter.
int g_resets = 0;
void countReset() {
    ++g_resets;
}

TEST(StaticState, ResetsRunOnceEachAndDuplicatesAreKeptOnce) {
    engine::StaticState::add("counter", &countReset);
    engine::StaticState::add("counter again", &countReset);
    EXPECT_TRUE(engine::StaticState::has("counter"));
    // Duplicates are recognised by the function and not by the name, so the second name is not
    // kept at all.
    EXPECT_FALSE(engine::StaticState::has("counter again"));
    g_resets = 0;
    engine::StaticState::resetAll();
    EXPECT_EQ(g_resets, 1);
}

} // namespace
