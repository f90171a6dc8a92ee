/*
 * Prices a revive by shifting, and turns accumulated frame time into a ring segment and a step for
 * the caller.
 */
#include "menus/in_run/resurrection_clock.h"

#include <limits>

int64_t ResurrectionPrice(int bought) {
    if (bought <= 0) return 1;
    // A shift of 63 would reach the sign bit, so 62 is the largest shift used.
    if (bought >= 63) return std::numeric_limits<int64_t>::max();
    return int64_t{1} << bought;
}

int ResurrectionClock::SegmentFor(float t) {
    if (t < 0.5f) return 0;
    if (t >= 4.0f) return 8;
    // Segments are half-second slices: 1.3 s gives 2.6, cut to segment 2.
    const int k = static_cast<int>(t * 2.0f);
    return k < 1 ? 1 : (k > 7 ? 7 : k);
}

ResurrectionClock::Step ResurrectionClock::step(float frameTime, bool speedHeld, bool frozen) {
    Step now = Step::Counting;
    if (m_time >= DURATION)
        now = Step::Expired;
    else if (m_time >= BLOCKER_FROM)
        now = Step::Blocker;
    if (now != Step::Expired && !frozen) m_time += speedHeld ? frameTime * SPEED_FACTOR : frameTime;
    return now;
}
