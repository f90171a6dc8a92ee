/*
 * Turns text and numbers into the forms that storage, addresses and on-screen labels need, and
 * adds a curve point and a touch scale. Both scrambles first decode UTF-8 to code points and then
 * map each one to a printable character; the two flipped variants share one mapping, so they agree
 * on the same text. ZXUtility's URL escape uses that decoder just to check validity and then works
 * on bytes. WordWrap asks BreakLine where to cut each long line. Apart from the device DPI, kept
 * after its first read, calls leave no state for one another.
 */
#include "foundation/zx_utility.h"

#include "foundation/composite_format.h"
#include "foundation/device_profiles.h"
#include "foundation/editor_debug.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Code points of UTF-8 text; a byte that starts no valid sequence counts as one character of its own.
template <typename Out> void decodeInto(std::string_view s, Out& out, bool* valid) {
    if (valid) *valid = true;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length, and 0 marks a byte that cannot
        // lead. For C3 A9 the length is 2, the lead contributes 3, and the loop below makes 3 * 64
        // + 41 = 233.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken or cut-off sequence consumes one byte, not its announced length, so a valid
        // character right after the bad byte is still decoded.
        if (!ok) {
            if (valid) *valid = false;
            out.push_back(c);
            i += 1;
        } else {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        }
    }
}

std::vector<uint32_t> codePoints(std::string_view s, bool* valid = nullptr) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    decodeInto(s, out, valid);
    return out;
}

// Code points kept on the stack while they are few: the store's keys and numbers are short, and secure
// values are read every frame by some screens, which must not allocate.
class SmallCodePoints {
public:
    void push_back(uint32_t cp) {
        // The first 48 values stay in the array. The 49th copies them to the vector, which holds
        // everything from then on, so a non-empty m_big also tells reads where to look.
        if (m_count < m_small.size() && m_big.empty())
            m_small[m_count] = cp;
        else {
            if (m_big.empty()) m_big.assign(m_small.begin(), m_small.begin() + static_cast<long>(m_count));
            m_big.push_back(cp);
        }
        ++m_count;
    }
    size_t size() const { return m_count; }
    uint32_t operator[](size_t i) const { return m_big.empty() ? m_small[i] : m_big[i]; }

private:
    std::array<uint32_t, 48> m_small{};
    std::vector<uint32_t> m_big;
    size_t m_count = 0;
};

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

namespace {
// Reverse the characters, then spread each over the 94 printable non-blank ASCII characters by its code
// and position. One character in, one character out.
char flipped(const SmallCodePoints& cps, size_t i) {
    // Output position 0 reads the last code point. For "ab", 'b' gives 33 + (98 + 0 + 29) % 94 =
    // 66 and 'a' gives 33 + (97 + 7 + 29) % 94 = 72, so the result is "BH".
    const uint32_t cp = cps[cps.size() - 1 - i];
    return static_cast<char>(33 + (cp + 7u * static_cast<uint32_t>(i) + 29u) % 94u);
}
} // namespace

std::string ZXUtility::ScrambleStringFlip(std::string_view src) {
    SmallCodePoints cps;
    decodeInto(src, cps, nullptr);
    std::string out;
    out.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i)
        out += flipped(cps, i);
    return out;
}

bool ZXUtility::ScrambleStringFlipInto(std::string_view src, std::span<char> out, size_t& written) {
    written = 0;
    SmallCodePoints cps;
    decodeInto(src, cps, nullptr);
    // Room is counted in code points, so a buffer as long as src in bytes is enough. No
    // terminating zero is added; the caller must use written as the length.
    if (cps.size() > out.size()) return false;
    for (size_t i = 0; i < cps.size(); ++i)
        out[i] = flipped(cps, i);
    written = cps.size();
    return true;
}

std::string ZXUtility::ScrambleString(std::string_view src) {
    std::vector<uint32_t> cps = codePoints(src);
    std::string out;
    out.reserve(cps.size());
    // Unlike the flipped scramble this keeps the character order. A leading 'a' gives 33 + (291 +
    // 0 + 5) % 94 = 47, which is '/'.
    for (size_t i = 0; i < cps.size(); ++i)
        out += static_cast<char>(33 + (cps[i] * 3u + 11u * static_cast<uint32_t>(i) + 5u) % 94u);
    return out;
}

std::string ZXUtility::URLEscape(std::string_view url) {
    bool valid = true;
    codePoints(url, &valid);
    if (!valid) {
        EditorDebug::LogError("ZXUtility.URLEscape Exception on URL [" + std::string(url) +
                              "]: the text is not valid UTF-8");
        return std::string(url);
    }
    // '%' is not in this set, so text that is already escaped gets escaped again: "%20" becomes
    // "%2520".
    static const std::string_view keep = "-_.~!#$&'()*+,/:;=?@[]";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        unsigned char c = static_cast<unsigned char>(ch);
        // isalnum depends on the locale; the second test sends bytes from 0x80 up to the escape
        // branch whatever the locale says.
        if (std::isalnum(c) && c < 0x80) {
            out += ch;
        } else if (keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            static const char* HEX = "0123456789ABCDEF";
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

int ZXUtility::RoundFloatToInt(float val) {
    int truncated = static_cast<int>(val);
    // The comparison is strict, so an exact half stays down: 2.5 gives 2 and 2.6 gives 3.
    return val - static_cast<float>(truncated) > 0.5f ? truncated + 1 : truncated;
}

engine::Vec3 ZXUtility::Bezier(std::span<const engine::Vec3> curvePoints, float t) {
    if (curvePoints.empty()) return engine::VEC3_ZERO;
    float ct = std::clamp(t, 0.0f, 1.0f);
    // de Casteljau in place: one column at a time, overwriting the column before.
    std::vector<engine::Vec3> col(curvePoints.begin(), curvePoints.end());
    // Counting k upwards reads col[k + 1] before this pass overwrites it. With x values 0, 10, 0
    // and t = 0.5, the first pass leaves 5, 5 and the second leaves 5. A single point skips the
    // loop.
    for (size_t j = 1; j < col.size(); ++j)
        for (size_t k = 0; k + j < col.size(); ++k)
            col[k] = col[k] + (col[k + 1] - col[k]) * ct;
    return col[0];
}

std::string ZXUtility::NumberWithCommas(int val) {
    return FormatGrouped(val, 0);
}

int ZXUtility::RoundToNumber(int val, int target) {
    if (target <= 0) return val; // no multiple to round to
    if (val < target) return 0;
    // Integer division drops the remainder, so 17 with target 5 gives 15.
    return (val / target) * target;
}

std::string ZXUtility::ShortenName(std::string_view name, int length) {
    if (length < 0) length = 0;
    size_t len = static_cast<size_t>(length);
    if (name.size() <= len) return std::string(name);
    size_t blank = name.find(' ');
    // The initial needs a character after the first blank. "John Smith" with length 8 becomes
    // "John S."; with length 5 that is too long, so the name is cut to its first 5 bytes.
    if (blank != std::string_view::npos && blank + 1 < name.size()) {
        std::string shortName = std::string(name.substr(0, blank)) + " " + name[blank + 1] + ".";
        if (shortName.size() <= len) return shortName;
    }
    return std::string(name.substr(0, len));
}

int ZXUtility::RoundUp(float val) {
    int truncated = static_cast<int>(val);
    return val - static_cast<float>(truncated) > 0.0f ? truncated + 1 : truncated;
}

double ZXUtility::Round(double value, int digits) {
    if (digits < -15 || digits > 15)
        throw std::out_of_range(
            "Rounding digits must be between -15 and 15, inclusive. (Parameter 'digits')");
    // The sign of digits only chooses between multiplying and dividing first: 1234 with digits -2
    // goes to 12.34, then 12, then 1200.
    double scale = std::pow(10.0, std::abs(digits));
    if (digits >= 0) return std::nearbyint(value * scale) / scale;
    return std::nearbyint(value / scale) * scale;
}

// Returns how many characters from pos to keep on the line. The search starts at offset max
// itself, so a word that fills the line exactly stays whole. "hello world" with max 8 finds the
// blank at 5 and returns 5; with no blank the result is max, which splits the word.
int ZXUtility::BreakLine(std::string_view text, int pos, int max) {
    int i = max;
    auto at = [&](int k) {
        return static_cast<size_t>(pos + k) < text.size() && isWhite(text[static_cast<size_t>(pos + k)]);
    };
    while (i >= 0 && !at(i))
        --i;
    if (i < 0) return max;
    while (i >= 0 && at(i))
        --i;
    return i + 1;
}

std::string ZXUtility::WordWrap(std::string_view text, int width) {
    if (width <= 0) return std::string(text);
    std::string out;
    size_t next = 0;
    for (size_t pos = 0; pos < text.size(); pos = next) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            next = eol = text.size();
        else
            next = eol + 1;
        // Each piece gets its own newline, even the last one of a text that ends without any:
        // "hello world" at width 8 becomes "hello", newline, "world", newline. An empty line stays
        // a lone newline.
        if (eol > pos) {
            do {
                size_t len = eol - pos;
                if (len > static_cast<size_t>(width))
                    len = static_cast<size_t>(BreakLine(text, static_cast<int>(pos), width));
                // BreakLine returns 0 when just blanks precede the break; without this, an empty
                // line would come out first.
                if (len == 0) len = static_cast<size_t>(width); // a line that opens with blanks
                out.append(text.substr(pos, len));
                out += '\n';
                pos += len;
                while (pos < eol && isWhite(text[pos]))
                    ++pos;
            } while (eol > pos);
        } else {
            out += '\n';
        }
    }
    return out;
}

float ZXUtility::CurrentDPI() {
    static const float dpi = DeviceProfiles::GetDeviceDPI();
    return dpi;
}

float ZXUtility::TouchInputModifier() {
    float dpi = CurrentDPI();
    // A DPI of 0 gives the neutral factor instead of a division by zero. 150 DPI gives 2, 600
    // gives 0.5.
    return dpi == 0.0f ? 1.0f : TARGET_DPI / dpi;
}

std::string ZXSharedScripts::Utility::URLEscape(std::string_view url) {
    constexpr std::string_view HTTP = "http://";
    bool hadScheme = url.substr(0, HTTP.size()) == HTTP;
    std::string_view rest = hadScheme ? url.substr(HTTP.size()) : url;
    std::string out = hadScheme ? std::string(HTTP) : std::string();
    size_t start = 0;
    while (true) {
        size_t slash = rest.find('/', start);
        std::string_view part =
            rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        for (char ch : part) {
            unsigned char c = static_cast<unsigned char>(ch);
            if ((std::isalnum(c) && c < 0x80) || ch == '-' || ch == '_' || ch == '.' || ch == '*') {
                out += ch;
            } else if (ch == ' ') {
                out += '+';
            } else {
                static const char* HEX = "0123456789ABCDEF";
                out += '%';
                out += HEX[c >> 4];
                out += HEX[c & 0xF];
            }
        }
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}
