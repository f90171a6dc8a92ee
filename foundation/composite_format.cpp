/*
 * Expands numbered placeholders into text. CompositeFormat scans the format string once, and the
 * argument each placeholder picks turns itself into text through FormatArg::text, which hands
 * numeric values to number together with their default text. That function chooses a fixed,
 * grouped, zero-padded or hexadecimal form, and returns the default text for a specifier it does
 * not recognise. Grouping works on digits that FormatFixed has already rounded, so both forms
 * round alike.
 */
#include "foundation/composite_format.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Puts commas into the integer part only, leaving the sign and fraction as they are.
std::string group(std::string digits) {
    // digits: optional '-', integer part, optional fraction starting with '.'
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t dot = digits.find('.');
    size_t intEnd = dot == std::string::npos ? digits.size() : dot;
    std::string out = digits.substr(0, start);
    size_t len = intEnd - start;
    for (size_t i = 0; i < len; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: "1234567" gets
        // one before index 1 and index 4, giving "1,234,567". The i > 0 test prevents a leading
        // comma.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[start + i];
    }
    out += digits.substr(intEnd);
    return out;
}

// Accepts only a whole string that reads as 0 to 99; "2x", "-1" and "100" all give the fallback.
// The cap also bounds the padding and precision a format string can ask for.
int parseDigits(std::string_view s, int fallback) {
    if (s.empty()) return fallback;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 0 || v > 99) return fallback;
    return v;
}

// A custom pattern such as "0.00" or "0": decimals are the zeros after the point.
bool customDecimals(std::string_view spec, int& decimals, bool& grouped) {
    // On false, both outputs are left untouched. "0,0.00" gives two decimals with grouping, so
    // 1234.5 becomes "1,234.50".
    if (spec.empty()) return false;
    for (char c : spec)
        if (c != '0' && c != '#' && c != '.' && c != ',') return false;
    size_t dot = spec.find('.');
    decimals = dot == std::string_view::npos ? 0 : static_cast<int>(spec.size() - dot - 1);
    grouped = spec.substr(0, dot).find(',') != std::string_view::npos;
    return true;
}

// plain is made from the value before it was widened to double, so the default form keeps every
// digit of a large integer and the short form of a float.
std::string number(double v, bool isInteger, std::string_view spec, const std::string& plain) {
    if (spec.empty()) return plain;
    char kind = spec[0];
    std::string_view rest = spec.substr(1);
    switch (kind) {
    case 'N':
    case 'n':
        // Without a count, N and F use two decimals; "N0" asks for none.
        return FormatGrouped(v, parseDigits(rest, 2));
    case 'F':
    case 'f':
        return FormatFixed(v, parseDigits(rest, 2));
    case 'D':
    case 'd':
        if (isInteger) {
            int width = parseDigits(rest, 0);
            // The magnitude is padded first and the sign added afterwards, so -7 under "D3" gives
            // "-007".
            std::string digits = fmt::format("{}", static_cast<int64_t>(std::llabs(static_cast<int64_t>(v))));
            while (static_cast<int>(digits.size()) < width)
                digits.insert(digits.begin(), '0');
            return (v < 0 ? "-" : "") + digits;
        }
        return plain;
    case 'X':
    case 'x':
        if (isInteger) {
            std::string s = kind == 'X' ? fmt::format("{:X}", static_cast<int64_t>(v))
                                        : fmt::format("{:x}", static_cast<int64_t>(v));
            // Pads with zeros to at least the given width: 255 under "X4" gives "00FF".
            int width = parseDigits(rest, 0);
            while (static_cast<int>(s.size()) < width)
                s.insert(s.begin(), '0');
            return s;
        }
        return plain;
    default:
        break;
    }
    // Digit patterns start with none of the letters above, so they arrive here.
    int decimals = 0;
    bool grouped = false;
    if (customDecimals(spec, decimals, grouped))
        return grouped ? FormatGrouped(v, decimals) : FormatFixed(v, decimals);
    return plain;
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return FormatDouble(value);
    std::string s = fmt::format("{:.{}f}", value, decimals);
    // No "-0.00": a value that rounds to zero has no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string FormatGrouped(double value, int decimals) {
    // Checked before grouping, since group would otherwise put commas inside the word "Infinity".
    if (!std::isfinite(value)) return FormatDouble(value);
    return group(FormatFixed(value, decimals));
}

// Formats the float itself, because widening to double first would turn 0.1f into a long run of
// digits.
std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

std::string FormatDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

// Booleans and strings ignore the specifier; only numbers use it.
std::string FormatArg::text(std::string_view spec) const {
    if (auto b = std::get_if<bool>(&m_value)) return *b ? "True" : "False";
    if (auto i = std::get_if<int64_t>(&m_value))
        return number(static_cast<double>(*i), true, spec, fmt::format("{}", *i));
    if (auto f = std::get_if<float>(&m_value)) return number(*f, false, spec, FormatFloat(*f));
    if (auto d = std::get_if<double>(&m_value)) return number(*d, false, spec, FormatDouble(*d));
    return std::get<std::string>(m_value);
}

std::string CompositeFormat(std::string_view format, std::initializer_list<FormatArg> args) {
    // Pointers give access by index, which an initializer_list lacks; the arguments outlive this
    // call, so they stay valid.
    std::vector<const FormatArg*> list;
    for (const auto& a : args)
        list.push_back(&a);
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            // A doubled brace gives one literal brace, so "{{0}}" comes out as "{0}" with no
            // argument used.
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t close = format.find('}', i);
            // With no closing brace left, the rest of the text is copied as it stands and the scan
            // ends.
            if (close == std::string_view::npos) {
                out.append(format.substr(i));
                break;
            }
            std::string_view body = format.substr(i + 1, close - i - 1);
            std::string_view spec;
            // The specifier is split off before the alignment, so the comma in "{0:0,0}" stays
            // part of the pattern.
            if (size_t colon = body.find(':'); colon != std::string_view::npos) {
                spec = body.substr(colon + 1);
                body = body.substr(0, colon);
            }
            int align = 0;
            if (size_t comma = body.find(','); comma != std::string_view::npos) {
                std::string_view a = body.substr(comma + 1);
                bool neg = !a.empty() && a[0] == '-';
                // The minus is removed first because parseDigits rejects negative numbers. An
                // unreadable alignment becomes 0, meaning no padding.
                if (neg) a.remove_prefix(1);
                align = parseDigits(a, 0) * (neg ? -1 : 1);
                body = body.substr(0, comma);
            }
            // The fallback of -1 sends an empty or non-numeric index down the same path as one out
            // of range.
            int index = parseDigits(body, -1);
            if (index < 0 || index >= static_cast<int>(list.size())) {
                out.append(format.substr(i, close - i + 1));
            } else {
                std::string t = list[static_cast<size_t>(index)]->text(spec);
                // The width is a minimum and longer text is never cut. With "{0,5}" the value 42
                // gets three spaces before it, with "{0,-5}" three after.
                size_t width = static_cast<size_t>(std::abs(align));
                if (t.size() < width) {
                    if (align > 0)
                        t.insert(0, width - t.size(), ' ');
                    else
                        t.append(width - t.size(), ' ');
                }
                out += t;
            }
            // Leaves i on the closing brace, which the loop's increment then steps past.
            i = close;
        } else if (c == '}') {
            out += '}';
            // A single closing brace outside a placeholder is kept, and a doubled one is written
            // once.
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
        } else {
            out += c;
        }
    }
    return out;
}
