/*
 * Tests slots as a stack of providers, where the newest one answers and a removed one gives way to
 * whichever is still installed, and then the check macro and two further rules of signals. Slots
 * are static and shared between the tests, so each test has to leave its slot empty for the next;
 * the scoped installs do that when they are destroyed. Providers are declared ahead of their
 * installs for that reason, since locals are destroyed in reverse order. Who may emit an owned
 * signal is checked at compile time, and the rest at run time.
 */
#include "engine/core/check.h"
#include "engine/core/signal.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The anonymous namespace makes this a type of its own, so its slot is not shared with a Greeter
// declared in another test source.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int greet() { return 0; }
};
// The value tells which provider answered when several are installed.
struct Loud : Greeter {
    explicit Loud(int v) : value(v) {}
    int greet() override { return value; }
    int value;
};

using GreeterSlot = engine::Slot<Greeter>;

TEST(Slot, TheNewestProviderAnswersAndRemovingItBringsBackTheOneBefore) {
    // With nothing installed, get gives null while orDefault still gives an object to call.
    EXPECT_EQ(GreeterSlot::get(), nullptr);
    EXPECT_EQ(GreeterSlot::orDefault().greet(), 0);
    Loud scene(1);
    engine::SlotInstall<Greeter> sceneInstall(&scene);
    {
        Loud test(2);
        engine::SlotInstall<Greeter> testInstall(&test);
        EXPECT_EQ(GreeterSlot::orDefault().greet(), 2);
    }
    // The older provider still lives, so it answers again rather than the default.
    EXPECT_EQ(GreeterSlot::get(), &scene);
}

TEST(Slot, RemovingAnOlderProviderKeepsTheNewest) {
    Loud older(1), newer(2);
    // Held by pointer so that the older install can end first; plain locals would always end
    // newest first and never reach this case.
    auto first = std::make_unique<engine::SlotInstall<Greeter>>(&older);
    engine::SlotInstall<Greeter> second(&newer);
    first.reset();
    EXPECT_EQ(GreeterSlot::get(), &newer);
    Loud stranger(3);
    GreeterSlot::remove(&stranger); // never installed: nothing changes
    EXPECT_EQ(GreeterSlot::get(), &newer);
}

// A component installs itself when it wakes and removes itself when destroyed; waking again keeps one entry.
TEST(Slot, AnEmptyInstallTakesAProviderAndReleasesIt) {
    Loud older(1), woken(2);
    engine::SlotInstall<Greeter> olderInstall(&older);
    {
        engine::SlotInstall<Greeter> member;
        EXPECT_EQ(GreeterSlot::get(), &older);
        member.take(&woken);
        // If the second take added another entry, the single release below would leave woken on
        // top and the next check would fail.
        member.take(&woken);
        EXPECT_EQ(GreeterSlot::get(), &woken);
        member.release();
        EXPECT_EQ(GreeterSlot::get(), &older);
        member.take(&woken);
    } // destroyed without a release: the destructor removes it
    EXPECT_EQ(GreeterSlot::get(), &older);
}

struct Counter {
    int n = 0;
};

TEST(Slot, TheFirstInstallRegistersTheResetThatEmptiesIt) {
    Counter c;
    engine::Slot<Counter>::install(&c);
    // The reset is registered under the type's own name, and installing is enough to register it;
    // no other call is needed.
    EXPECT_TRUE(engine::StaticState::has(typeid(Counter).name()));
    engine::StaticState::resetAll();
    EXPECT_FALSE(engine::Slot<Counter>::installed());
    engine::Slot<Counter>::remove(&c); // after a reset: harmless
}

TEST(Slot, SlotRefReadsLikeThePointerItReplaces) {
    // A constant that still follows the slot: it reads as false here and as loud after the
    // install, so it looks the slot up at each use and stores no pointer.
    static constexpr engine::SlotRef<Greeter> Instance{};
    EXPECT_FALSE(Instance);
    Loud loud(5);
    engine::SlotInstall<Greeter> install(&loud);
    Greeter* g = Instance;
    EXPECT_EQ(g, &loud);
    EXPECT_EQ(Instance->greet(), 5);
}

#ifdef TIBBET_ABORT_ON_WIRING_ERROR
TEST(SlotDeathTest, AMissingRequiredProviderIsAWiringError) {
    // EXPECT_DEATH runs the statement in a child process, so the test itself goes on; the last
    // argument is a pattern that the child's error output must match.
    EXPECT_DEATH((void)GreeterSlot::require("nobody greets"), "nobody greets");
}
#endif

int requireOrMinusOne(Greeter* g) {
    TIBBET_REQUIRE(g, "no greeter", -1);
    return g->greet();
}

TEST(Check, RequireReturnsTheGivenValueWhenTheCheckPasses) {
    Loud loud(4);
    // A non-null greeter gets past the check, so the answer is its own 4 and not the -1 named in
    // the check.
    EXPECT_EQ(requireOrMinusOne(&loud), 4);
}

TEST(Signal, AThrowingListenerLeavesTheSignalUsable) {
    engine::Signal<> signal;
    auto held = std::make_shared<int>(0);
    engine::Connection kept = signal.connect([held] {});
    engine::Connection thrower = signal.connect([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(signal.emit(), std::runtime_error);
    // The thrower has to leave before the next emit, or its exception would escape from the test.
    thrower.disconnect();
    kept.disconnect();
    signal.emit();
    // Once the signal no longer counts itself as running, disconnected listeners are dropped with what they
    // hold.
    EXPECT_EQ(held.use_count(), 1);
}

// Has to be a template: for a dependent type a forbidden call just makes the concept false, while
// outside a template it would be a compile error.
template <typename S>
concept Emittable = requires(S& s) {
    s.emit(1);
};

// The signal names its owner as a type argument, which gives Owner's methods access to emit;
// others have to go through set.
struct Owner {
    engine::OwnedSignal<Owner, int> changed;
    void set(int v) { changed.emit(v); }
};

static_assert(Emittable<engine::Signal<int>>);
static_assert(!Emittable<engine::OwnedSignal<Owner, int>>);

TEST(Signal, AnOwnedSignalIsConnectedToByAnyoneAndEmittedByItsOwner) {
    Owner owner;
    int seen = 0;
    engine::ScopedConnection c = owner.changed.connect([&](int v) { seen = v; });
    owner.set(3);
    EXPECT_EQ(seen, 3);
}

} // namespace
