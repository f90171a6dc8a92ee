/*
 * Writes an integer as decimal text from the back of the caller's buffer to the front, since the
 * digits come out lowest first. The returned view points into that buffer and has no terminator,
 * so the next call with the same buffer overwrites it.
 */
#include "menus/in_run/hud_text.h"

namespace hud {

namespace {

std::string_view format(int64_t value, NumberBuffer& buf, bool grouped) {
    char* end = buf.chars + sizeof(buf.chars);
    char* p = end;
    // In unsigned arithmetic so the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int digits = 0;
    // Runs at least once, so 0 gives "0". For 12345 grouped it writes 5, 4, 3, a comma, then 2 and
    // 1. The longest result has 19 digits, 6 commas and a sign, 26 of the 32 characters.
    do {
        if (grouped && digits > 0 && digits % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    return {p, static_cast<size_t>(end - p)};
}

} // namespace

std::string_view FormatN0(int64_t value, NumberBuffer& buf) {
    return format(value, buf, true);
}
std::string_view FormatPlain(int64_t value, NumberBuffer& buf) {
    return format(value, buf, false);
}

} // namespace hud
