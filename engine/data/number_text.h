// Numbers as text, the same on every machine: no C locale functions, "." is always the decimal point.
//
// Strict parses say whether the whole text (surrounding blanks allowed) is a number; lenient parses read
// anything that is not a number as 0. Floats are plain decimals: optional sign, digits, an optional "."
// part and an optional exponent; "inf", "nan", hex and values out of float range are not numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<int32_t> parseIntStrict(std::string_view text);
int32_t parseIntLenient(std::string_view text);
std::optional<float> parseFloatStrict(std::string_view text);
float parseFloatLenient(std::string_view text);

// Shortest general form with at most seven significant digits: 0.3, 100, 1.5E-05, 1E+10. Negative zero
// is written "0"; NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string formatGeneral(float value);
void appendGeneral(std::string& out, float value);

// Exactly two decimals: the value is first taken to seven significant digits, then rounded half away
// from zero (2.675 -> 2.68, -0.125 -> -0.13). A result of zero carries no sign.
std::string formatFixed2(float value);
void appendFixed2(std::string& out, float value);

} // namespace engine
