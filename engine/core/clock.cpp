#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

struct FakeClock {
    bool active = false;
    bool inLocalZone = false; // the offset follows the time zone's rules, not `offset`
    int64_t localEpoch = 0;   // with inLocalZone, the UTC epoch instead
    int millisecond = 0;
    int64_t offset = 0;
};

FakeClock g_fake;

// The zone's offset from UTC at a moment, from the C library's time-zone rules (TZ or /etc/localtime).
int64_t zoneOffsetAt(int64_t utcEpoch) {
    const auto t = static_cast<std::time_t>(utcEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// A local epoch (the local calendar time counted as if it were UTC) to the UTC epoch. A local time has
// at most two readings, with the offsets that hold a day before and a day after it (zones change their
// offset at most once within such a span); one of them is valid unless the time falls into a gap.
int64_t zoneLocalToUtc(int64_t localEpoch) {
    constexpr int64_t DAY = 86400;
    const int64_t before = zoneOffsetAt(localEpoch - DAY);
    const int64_t after = zoneOffsetAt(localEpoch + DAY);
    const int64_t first = localEpoch - std::max(before, after);
    const int64_t second = localEpoch - std::min(before, after);
    if (first + zoneOffsetAt(first) == localEpoch) return first;
    if (second + zoneOffsetAt(second) == localEpoch) return second;
    // In the gap when the clocks go forward: the first moment that has the later offset.
    int64_t lo = first, hi = second;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (zoneOffsetAt(mid) == after)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Days from civil, Howard Hinnant's algorithm: exact for the proleptic Gregorian calendar.
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int64_t DateTime::toEpochSeconds() const {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromEpochSeconds(int64_t s, int ms) {
    DateTime t;
    int64_t days = floorDiv(s, 86400);
    int64_t rem = s - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    t.millisecond = ms;
    return t;
}

DateTime DateTime::addSeconds(int64_t s) const {
    return fromEpochSeconds(toEpochSeconds() + s, millisecond);
}
DateTime DateTime::addDays(int days) const {
    return addSeconds(static_cast<int64_t>(days) * 86400);
}

DateTime DateTime::date() const {
    DateTime d = *this;
    d.hour = d.minute = d.second = d.millisecond = 0;
    return d;
}

int DateTime::dayOfWeek() const {
    int64_t days = daysFromCivil(year, month, day);
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

int DateTime::dayOfYear() const {
    return static_cast<int>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1)) + 1;
}

std::string DateTime::toString() const {
    char buf[TEXT_ROOM];
    return std::string(toChars(buf));
}

std::string_view DateTime::toChars(char (&out)[TEXT_ROOM]) const {
    const int n = std::snprintf(out, TEXT_ROOM, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                                minute, second);
    return {out, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), TEXT_ROOM - 1)};
}

bool DateTime::parse(const std::string& text, DateTime& out) {
    DateTime t;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second);
    if (n != 3 && n != 6) return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 60)
        return false;
    out = t;
    return true;
}

DateTime Clock::utcNow() {
    if (g_fake.active && g_fake.inLocalZone)
        return DateTime::fromEpochSeconds(g_fake.localEpoch, g_fake.millisecond);
    if (g_fake.active)
        return DateTime::fromEpochSeconds(g_fake.localEpoch - g_fake.offset, g_fake.millisecond);
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return DateTime::fromEpochSeconds(floorDiv(ms, 1000), static_cast<int>(ms - floorDiv(ms, 1000) * 1000));
}

int64_t Clock::utcOffsetSeconds() {
    if (g_fake.active && g_fake.inLocalZone) return zoneOffsetAt(g_fake.localEpoch);
    if (g_fake.active) return g_fake.offset;
    return zoneOffsetAt(static_cast<int64_t>(std::time(nullptr)));
}

DateTime Clock::localToUtc(const DateTime& local) {
    // A fixed-offset fake clock stands for a zone without daylight saving.
    if (g_fake.active && !g_fake.inLocalZone)
        return DateTime::fromEpochSeconds(local.toEpochSeconds() - g_fake.offset, local.millisecond);
    return DateTime::fromEpochSeconds(zoneLocalToUtc(local.toEpochSeconds()), local.millisecond);
}

DateTime Clock::now() {
    if (g_fake.active && g_fake.inLocalZone)
        return DateTime::fromEpochSeconds(g_fake.localEpoch + utcOffsetSeconds(), g_fake.millisecond);
    if (g_fake.active) return DateTime::fromEpochSeconds(g_fake.localEpoch, g_fake.millisecond);
    DateTime u = utcNow();
    return DateTime::fromEpochSeconds(u.toEpochSeconds() + utcOffsetSeconds(), u.millisecond);
}

void Clock::setFake(const DateTime& local, int64_t offset) {
    g_fake.active = true;
    g_fake.inLocalZone = false;
    g_fake.localEpoch = local.toEpochSeconds();
    g_fake.millisecond = local.millisecond;
    g_fake.offset = offset;
}

void Clock::setFakeInLocalZone(const DateTime& local) {
    g_fake = FakeClock{};
    g_fake.active = true;
    g_fake.inLocalZone = true;
    g_fake.localEpoch = zoneLocalToUtc(local.toEpochSeconds());
    g_fake.millisecond = local.millisecond;
}

void Clock::advanceFake(int64_t seconds) {
    g_fake.localEpoch += seconds; // a local epoch, or the UTC one in the local zone: either moves alike
}
void Clock::clearFake() {
    g_fake = FakeClock{};
}
bool Clock::isFake() {
    return g_fake.active;
}

} // namespace engine
