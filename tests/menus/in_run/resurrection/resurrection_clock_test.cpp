/*
 * Checks the price of a revive and the countdown clock without any scene or harness. The price is
 * a plain function of the revives bought. The clock is driven by hand through step(), whose result
 * says when the blocker goes up and when time has run out.
 */
#include "menus/in_run/resurrection_clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ResurrectionPrice, DoublesPerBoughtReviveAndSaturatesInsteadOfTurningNegative) {
    EXPECT_EQ(ResurrectionPrice(0), 1);
    EXPECT_EQ(ResurrectionPrice(1), 2);
    EXPECT_EQ(ResurrectionPrice(3), 8);
    EXPECT_EQ(ResurrectionPrice(31), int64_t{1} << 31) << "past the 32-bit range, still positive";
    EXPECT_EQ(ResurrectionPrice(62), int64_t{1} << 62);
    // 2^63 does not fit a signed 64-bit number, so the price stays at the maximum from here on.
    EXPECT_EQ(ResurrectionPrice(63), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ResurrectionPrice(1000), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ResurrectionPrice(-4), 1);
}

TEST(ResurrectionClock, SegmentsFollowTheCountedTime) {
    struct Case {
        float t;
        int segment;
    };
    // A segment lasts half a second: 3.9 / 0.5 is 7.8, which gives 7. At 4.6 the division would
    // give 9, but 8 is the last.
    for (const Case& c : {Case{0, 0}, Case{0.49f, 0}, Case{0.5f, 1}, Case{1.0f, 2}, Case{3.9f, 7},
                          Case{4.0f, 8}, Case{4.47f, 8}, Case{4.6f, 8}})
        EXPECT_EQ(ResurrectionClock::SegmentFor(c.t), c.segment) << c.t;
}

int framesToExpire(bool held, int frozenFrames) {
    ResurrectionClock clock;
    int frames = 0;
    // Only the first frozenFrames steps are frozen, and the step that expires is not counted.
    while (clock.step(1.0f / 60.0f, held, frames < frozenFrames) != ResurrectionClock::Step::Expired)
        ++frames;
    return frames;
}

TEST(ResurrectionClock, ExpiresAfterFourAndAHalfSecondsThreeTimesFasterHeldAndStandsStillFrozen) {
    EXPECT_NEAR(framesToExpire(false, 0), 270, 1);
    EXPECT_NEAR(framesToExpire(true, 0), 90, 1);
    EXPECT_NEAR(framesToExpire(false, 60), 330, 1);
    ResurrectionClock clock;
    bool blocker = false;
    // Steps of 5 ms are fine enough to land inside a 20 ms window.
    for (int f = 0; f < 2000; ++f) {
        ResurrectionClock::Step s = clock.step(0.005f, false, false);
        if (s == ResurrectionClock::Step::Blocker) blocker = true;
        if (s == ResurrectionClock::Step::Expired) break;
    }
    EXPECT_TRUE(blocker) << "the last 20 ms raise the blocker";
}

} // namespace
