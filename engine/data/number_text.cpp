/*
 * Converts text to int32_t and float and floats back to text through std::from_chars and
 * std::to_chars, which ignore the C locale. A strict parse trims blanks, drops one leading plus
 * sign and succeeds only if the conversion uses up all that remains; the lenient parses wrap the
 * strict ones and turn a refusal into 0. On the way out, appendFixed2 rounds a row of decimal
 * digits instead of the float itself, and leaves NaN and infinities to appendGeneral. The append
 * functions add to what the string already holds.
 */
#include "engine/data/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// from_chars takes no leading '+'; we accept one as other readers of these files do.
std::string_view dropPlus(std::string_view text) {
    // The sign stays when a minus follows, so "+-5" fails in from_chars instead of being read as
    // -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// The plain decimal grammar; from_chars alone would also take "inf" and "nan".
bool isDecimal(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++intDigits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++fracDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (intDigits + fracDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

} // namespace

std::optional<int32_t> parseIntStrict(std::string_view text) {
    text = dropPlus(trimBlanks(text));
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" leaves end short of the
    // text, while 2147483648 sets ec. Both are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t parseIntLenient(std::string_view text) {
    return parseIntStrict(text).value_or(0);
}

std::optional<float> parseFloatStrict(std::string_view text) {
    text = trimBlanks(text);
    if (!isDecimal(text)) return std::nullopt;
    text = dropPlus(text);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

float parseFloatLenient(std::string_view text) {
    return parseFloatStrict(text).value_or(0.0f);
}

void appendGeneral(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (value == 0.0f) value = 0.0f; // drops the sign of -0
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 7);
    (void)ec; // 32 bytes always hold a seven-digit float
    for (char* p = buf.data(); p != end; ++p)
        out += (*p == 'e') ? 'E' : *p;
}

std::string formatGeneral(float value) {
    std::string out;
    appendGeneral(out, value);
    return out;
}

// For example, 2.675f lies slightly below 2.675, but at seven digits it reads 2.675000e+00. The
// digits down to the hundredths are 267 and the next is 5, so they become 268 and the output is
// 2.68.
void appendFixed2(std::string& out, float value) {
    if (!std::isfinite(value)) {
        appendGeneral(out, value);
        return;
    }
    // Seven significant digits, then round the decimal digits themselves: d.dddddde±x.
    std::array<char, 32> buf{};
    auto [sciEnd, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                      std::chars_format::scientific, 6);
    (void)ec;
    std::string_view sci(buf.data(), static_cast<size_t>(sciEnd - buf.data()));
    size_t ePos = sci.find('e');
    int exponent = 0;
    // Skips a '+' in front of the exponent, which from_chars would refuse; a '-' is left for it to
    // read.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    // digits[k] has the weight 10^(exponent - k); keep the weights down to 10^-2, in hundredths.
    char digits[8] = {};
    int digitCount = 0;
    for (size_t i = 0; i < ePos && digitCount < 7; ++i)
        if (isDigit(sci[i])) digits[digitCount++] = sci[i];
    // Digit 0 weighs 10^exponent and the last one wanted 10^-2, which makes exponent + 3 digits:
    // 12.5 has exponent 1 and keeps four, 1250.
    int keep = exponent + 3;
    // A float is below 4e38, so its hundredths have at most 41 digits; one more for a carry.
    std::array<char, 48> kept{};
    int keptCount = 0;
    bool roundUp = false;
    if (keep <= 0) {
        // At keep == 0 the first digit counts thousandths, so 0.005 rounds up to 0.01 and 0.004
        // goes to 0.00. Smaller values cannot reach half a hundredth.
        roundUp = keep == 0 && digits[0] >= '5';
        kept[keptCount++] = '0';
    } else {
        for (int k = 0; k < keep && keptCount < 47; ++k)
            kept[keptCount++] = k < digitCount ? digits[k] : '0';
        roundUp = keep < digitCount && digits[keep] >= '5';
    }
    // The digits sit after four zeros: room for a carry and for the leading zeros of "0.05".
    constexpr int LEAD = 4;
    std::array<char, 52> number{};
    number.fill('0');
    for (int i = 0; i < keptCount; ++i)
        number[static_cast<size_t>(LEAD + i)] = kept[static_cast<size_t>(i)];
    int first = LEAD, end = LEAD + keptCount;
    if (roundUp) {
        // The carry may run past the first digit: 9.999 keeps 999, the nines turn to 0 and the
        // zero before them becomes 1, giving 1000, written as 10.00.
        int i = end - 1;
        while (i >= LEAD && number[static_cast<size_t>(i)] == '9')
            number[static_cast<size_t>(i--)] = '0';
        ++number[static_cast<size_t>(i)];
        if (i < first) first = i;
    }
    while (end - first < 3)
        --first;
    bool allZero = true;
    for (int i = first; i < end; ++i)
        allZero &= number[static_cast<size_t>(i)] == '0';
    // The sign waits for the rounded digits, so -0.001 comes out as "0.00".
    if (value < 0 && !allZero) out += '-';
    out.append(number.data() + first, static_cast<size_t>(end - 2 - first));
    out += '.';
    out.append(number.data() + end - 2, 2);
}

std::string formatFixed2(float value) {
    std::string out;
    appendFixed2(out, value);
    return out;
}

} // namespace engine
