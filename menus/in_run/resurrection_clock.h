// The resurrection offer's price and clock, apart from its widgets.
//
// The clock counts 4.5 s (three times as fast while the speed control is held, not at all while it is
// frozen); its nine segments show the time left, the screen blocker comes up in the last 20 ms when an
// interstitial may follow, and at 4.5 s the offer ends.
#pragma once

#include <cstdint>

// 2 to the power of the revives bought this run, saturating at the largest 64-bit price: a long run of
// revives can make the price unaffordable, never negative.
int64_t ResurrectionPrice(int boughtResurrectionsThisRun);

class ResurrectionClock {
public:
    static constexpr float DURATION = 4.5f;
    static constexpr float BLOCKER_FROM = 4.48f;
    static constexpr float SPEED_FACTOR = 3.0f;

    enum class Step { Counting, Blocker, Expired };

    float countedTime() const { return m_time; }
    void reset() { m_time = 0.0f; }

    // The segment shown for the counted time (0..8).
    static int SegmentFor(float t);
    int segment() const { return SegmentFor(m_time); }

    // One frame: what the counted time says now (before it grows), then it grows unless frozen.
    Step step(float frameTime, bool speedHeld, bool frozen);

private:
    float m_time = 0.0f;
};
