// Composite formatting in the style the game's messages are written in: "{0}", "{1:0.00}", "{2:N2}",
// "{0,5}", with "{{" and "}}" for literal braces. Numbers are written locale-independently (invariant
// culture: "," groups thousands, "." marks decimals).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class FormatArg {
public:
    FormatArg(bool v) : m_value(v) {}
    FormatArg(float v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const char* v) : m_value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : m_value(std::string(v)) {}
    FormatArg(const std::string& v) : m_value(v) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : m_value(static_cast<int64_t>(v)) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : m_value(static_cast<int64_t>(v)) {}

    // The argument's text under a format specifier ("" for the default form).
    std::string text(std::string_view spec) const;

private:
    std::variant<bool, int64_t, float, double, std::string> m_value;
};

// Formats `format` with `args`; a placeholder whose index has no argument is left as written.
std::string CompositeFormat(std::string_view format, std::initializer_list<FormatArg> args);

// Numeric helpers shared by the text helpers: "N<d>" (grouped), "F<d>" (fixed) and the default form of a
// float (shortest text that reads back the same value: 0.1f gives "0.1", 3.0f gives "3").
std::string FormatGrouped(double value, int decimals);
std::string FormatFixed(double value, int decimals);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
