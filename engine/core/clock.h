// Wall-clock date and time. Game code asks Clock, never the system, so tests can set the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    // Seconds since 1970-01-01 00:00 of this calendar time, taken as if it were UTC.
    int64_t toEpochSeconds() const;
    static DateTime fromEpochSeconds(int64_t seconds, int millisecond = 0);
    DateTime addSeconds(int64_t seconds) const;
    DateTime addDays(int days) const;
    DateTime date() const; // midnight of the same day
    int dayOfWeek() const; // 0 Sunday .. 6 Saturday
    int dayOfYear() const; // 1..366
    // "yyyy-MM-dd HH:mm:ss", locale-independent.
    std::string toString() const;
    // The same text written into `out` (a report's time stamp on the stack); a field too wide for the room
    // is cut, as toString cuts it.
    static constexpr size_t TEXT_ROOM = 32;
    std::string_view toChars(char (&out)[TEXT_ROOM]) const;
    static bool parse(const std::string& text, DateTime& out);
    auto operator<=>(const DateTime&) const = default;
};

class Clock {
public:
    static DateTime now(); // local time
    static DateTime utcNow();
    // Seconds to add to UTC to get local time.
    static int64_t utcOffsetSeconds();
    // The UTC moment of a local date and time, with the offset that holds then (a reminder set in winter
    // for a summer day must not fire an hour off). A time skipped when the clocks go forward becomes the
    // first valid moment after the gap; a time repeated when they go back is its first occurrence.
    static DateTime localToUtc(const DateTime& local);

    // Tests: freeze the clock at a local time (UTC follows with the given offset); advance moves it.
    static void setFake(const DateTime& local, int64_t utcOffsetSeconds = 0);
    // Tests: freeze the clock at a local time of the process's time zone (TZ), whose daylight-saving rules
    // then hold for the offset and for localToUtc, as they do for the real clock.
    static void setFakeInLocalZone(const DateTime& local);
    static void advanceFake(int64_t seconds);
    static void clearFake();
    static bool isFake();
};

} // namespace engine
