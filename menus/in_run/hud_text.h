// Number texts the in-run screens write often, made in a buffer of the caller's so a frame that changes
// the score allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace hud {

struct NumberBuffer {
    char chars[32];
};

// "N0": no decimals, "," between groups of three ("12,345", "-1,000").
std::string_view FormatN0(int64_t value, NumberBuffer& buf);
// Plain decimal ("12345").
std::string_view FormatPlain(int64_t value, NumberBuffer& buf);

} // namespace hud
