// Local times to UTC across daylight-saving changes: the offset is the one that holds at the local time,
// not today's; a time the clocks skip moves to the end of the gap, a time they repeat is read the first time.
#include "engine/core/clock.h"

#include "tests/support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Clock;
using engine::DateTime;

namespace {

struct ZoneCase {
    const char* zone;
    DateTime local;
    DateTime utc;
    const char* what;
};

} // namespace

TEST(ClockLocalToUtc, UsesTheOffsetOfTheLocalDateAcrossBothChanges) {
    const std::vector<ZoneCase> cases = {
        {"Europe/London", {2027, 1, 10, 10, 0, 0, 0}, {2027, 1, 10, 10, 0, 0, 0}, "winter"},
        {"Europe/London", {2027, 7, 10, 10, 0, 0, 0}, {2027, 7, 10, 9, 0, 0, 0}, "summer"},
        {"Europe/London", {2027, 3, 28, 0, 59, 59, 0}, {2027, 3, 28, 0, 59, 59, 0}, "just before the gap"},
        {"Europe/London", {2027, 3, 28, 1, 0, 0, 0}, {2027, 3, 28, 1, 0, 0, 0}, "gap start: 02:00 BST"},
        {"Europe/London", {2027, 3, 28, 1, 30, 0, 0}, {2027, 3, 28, 1, 0, 0, 0}, "in the gap: 02:00 BST"},
        {"Europe/London", {2027, 3, 28, 2, 0, 0, 0}, {2027, 3, 28, 1, 0, 0, 0}, "gap end"},
        {"Europe/London", {2027, 10, 31, 1, 30, 0, 0}, {2027, 10, 31, 0, 30, 0, 0}, "repeated: first (BST)"},
        {"Europe/London", {2027, 10, 31, 2, 0, 0, 0}, {2027, 10, 31, 2, 0, 0, 0}, "after the repeat"},
        {"America/New_York", {2027, 3, 14, 2, 30, 0, 0}, {2027, 3, 14, 7, 0, 0, 0}, "gap: 03:00 EDT"},
        {"America/New_York", {2027, 11, 7, 1, 30, 0, 0}, {2027, 11, 7, 5, 30, 0, 0}, "repeated: first (EDT)"},
        {"America/New_York", {2027, 11, 7, 10, 0, 0, 0}, {2027, 11, 7, 15, 0, 0, 0}, "after: EST"},
    };
    for (const ZoneCase& c : cases) {
        if (!ScopedTimeZone::available(c.zone))
            GTEST_SKIP() << "no tzdata for " << c.zone << " in /usr/share/zoneinfo: daylight saving untested";
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(Clock::localToUtc(c.local).toString(), c.utc.toString()) << c.zone << ": " << c.what;
    }
}

TEST(ClockLocalToUtc, AFakeClockInTheZoneFollowsItsRules) {
    if (!ScopedTimeZone::available("Europe/London"))
        GTEST_SKIP() << "no tzdata for Europe/London in /usr/share/zoneinfo: daylight saving untested";
    ScopedTimeZone tz("Europe/London");
    Clock::setFakeInLocalZone({2027, 3, 27, 12, 0, 0, 0});
    EXPECT_EQ(Clock::utcOffsetSeconds(), 0);
    EXPECT_EQ(Clock::utcNow().toString(), "2027-03-27 12:00:00");
    Clock::advanceFake(24 * 3600); // over the change: a day later is 13:00 on the local clock
    EXPECT_EQ(Clock::utcOffsetSeconds(), 3600);
    EXPECT_EQ(Clock::now().toString(), "2027-03-28 13:00:00");

    // A fixed-offset fake is a zone without daylight saving, whatever TZ says.
    Clock::setFake({2027, 3, 27, 12, 0, 0, 0}, 2 * 3600);
    EXPECT_EQ(Clock::localToUtc({2027, 7, 1, 10, 0, 0, 0}).toString(), "2027-07-01 08:00:00");
    Clock::clearFake();
}
