/*
 * A quick recursive JSON reader for plain texts, and a strict comparison of two trees. One cursor
 * moves forward through the text; a value is chosen by its first character, and objects and arrays
 * call back into the same choice for their contents. Their finished children wait on two stacks
 * shared by all levels. A false from any step ends the whole read without a reason, which means
 * "not taken here" and not necessarily "invalid JSON".
 */
#include "engine/data/json_plain_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Deeper texts go to the full parser, which keeps no call stack per level.
constexpr int MAX_RECURSION = 256;

// The bounds test makes a sequence cut off by the end of the text count as malformed, with no read
// past it.
bool inRange(const char* p, const char* end, unsigned char lo, unsigned char hi) {
    if (p >= end) return false;
    auto c = static_cast<unsigned char>(*p);
    return c >= lo && c <= hi;
}

// The length of the well-formed UTF-8 sequence at p, or 0; the same byte ranges the full parser accepts.
int utf8Sequence(const char* p, const char* end) {
    auto c = static_cast<unsigned char>(*p);
    auto tail = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (!inRange(p + i, end, 0x80, 0xBF)) return false;
        return true;
    };
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. The
    // narrower second bytes below serve the same end: after 0xE0 and 0xF0 they exclude overlong
    // forms, after 0xED the surrogates, and after 0xF4 anything above U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return tail(1, 1) ? 2 : 0;
    if (c == 0xE0) return inRange(p + 1, end, 0xA0, 0xBF) && tail(2, 2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(1, 2) ? 3 : 0;
    if (c == 0xED) return inRange(p + 1, end, 0x80, 0x9F) && tail(2, 2) ? 3 : 0;
    if (c == 0xF0) return inRange(p + 1, end, 0x90, 0xBF) && tail(2, 3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return tail(1, 3) ? 4 : 0;
    if (c == 0xF4) return inRange(p + 1, end, 0x80, 0x8F) && tail(2, 3) ? 4 : 0;
    return 0;
}

class PlainReader {
public:
    PlainReader(std::string_view text, int maxDepth)
        : m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(std::min(maxDepth, MAX_RECURSION)) {}

    // The text must be used up by one value and the space around it, so "1 2" is refused at the 2.
    bool read(OrderedJson& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    const char* m_p;
    const char* m_end;
    int m_maxDepth;
    // Members and elements of the open objects and arrays, innermost last; each is moved into a container
    // of its final size when it closes.
    std::vector<std::pair<std::string, OrderedJson>> m_members;
    std::vector<OrderedJson> m_elements;

    bool at(char c) const { return m_p != m_end && *m_p == c; }

    void skipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // depth counts the containers already open around this value. With a limit of 1, "[1]" is
    // read, but the inner bracket of "[[1]]" arrives with depth 2 and is refused.
    bool value(OrderedJson& out, int depth) {
        if (m_p == m_end) return false;
        switch (*m_p) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = OrderedJson(std::move(s));
            return true;
        }
        case 't':
            return literal("true", OrderedJson(true), out);
        case 'f':
            return literal("false", OrderedJson(false), out);
        case 'n':
            return literal("null", OrderedJson(nullptr), out);
        // A character that starts no value also lands here and fails for want of a digit; that is
        // how the "]" after a trailing comma in an array is refused.
        default:
            return number(out);
        }
    }

    // What follows the word is not looked at: in "truex" the x is left for the caller, which finds
    // neither a separator nor an end there.
    bool literal(std::string_view word, OrderedJson v, OrderedJson& out) {
        if (static_cast<size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        out = std::move(v);
        return true;
    }

    bool object(OrderedJson& out, int depth) {
        if (depth > m_maxDepth) return false;
        ++m_p;
        skipSpace();
        // Entries below this index belong to the objects still open outside this one and must stay
        // untouched.
        size_t first = m_members.size();
        if (!at('}')) {
            for (;;) {
                // This is tested after each comma too, so a trailing comma before "}" fails.
                if (!at('"')) return false;
                std::string key;
                if (!string(key)) return false;
                skipSpace();
                if (!at(':')) return false;
                ++m_p;
                skipSpace();
                OrderedJson v;
                if (!value(v, depth)) return false;
                // A repeated key keeps its first place and takes the last value:
                // {"a":1,"b":2,"a":3} gives a = 3, then b = 2. Nested objects have removed their
                // own members by now, so the range from first holds this object's keys alone. The
                // search is linear, so its cost grows with the square of the member count.
                auto same = std::find_if(m_members.begin() + static_cast<std::ptrdiff_t>(first),
                                         m_members.end(), [&](const auto& m) { return m.first == key; });
                if (same != m_members.end())
                    same->second = std::move(v);
                else
                    m_members.emplace_back(std::move(key), std::move(v));
                skipSpace();
                if (at(',')) {
                    ++m_p;
                    skipSpace();
                    continue;
                }
                if (!at('}')) return false;
                break;
            }
        }
        ++m_p;
        OrderedJson made(OrderedJson::value_t::object);
        auto& members = made.get_ref<OrderedJson::object_t&>();
        members.reserve(m_members.size() - first);
        // Keys are already unique here, so they are appended straight to the underlying vector
        // without another lookup.
        for (size_t i = first; i < m_members.size(); ++i)
            members.emplace_back(std::move(m_members[i].first), std::move(m_members[i].second));
        m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(first), m_members.end());
        out = std::move(made);
        return true;
    }

    bool array(OrderedJson& out, int depth) {
        if (depth > m_maxDepth) return false;
        ++m_p;
        skipSpace();
        // For [1,[2,3]] the inner array starts with first = 1. On closing it takes 2 and 3 and
        // cuts the stack back to the 1, and the outer loop then pushes the finished inner array as
        // its second element.
        size_t first = m_elements.size();
        if (!at(']')) {
            for (;;) {
                OrderedJson v;
                if (!value(v, depth)) return false;
                m_elements.push_back(std::move(v));
                skipSpace();
                if (at(',')) {
                    ++m_p;
                    skipSpace();
                    continue;
                }
                if (!at(']')) return false;
                break;
            }
        }
        ++m_p;
        OrderedJson made(OrderedJson::value_t::array);
        auto& elements = made.get_ref<OrderedJson::array_t&>();
        elements.reserve(m_elements.size() - first);
        for (size_t i = first; i < m_elements.size(); ++i)
            elements.push_back(std::move(m_elements[i]));
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(first), m_elements.end());
        out = std::move(made);
        return true;
    }

    bool string(std::string& out) {
        ++m_p;
        for (;;) {
            // Plain ASCII is gathered as a run and appended in one go; the loop stops at a
            // quotation mark, a backslash, a control character or a byte that needs the UTF-8
            // check.
            const char* run = m_p;
            while (m_p != m_end) {
                auto c = static_cast<unsigned char>(*m_p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++m_p;
            }
            out.append(run, m_p);
            if (m_p == m_end) return false;
            auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            // JSON allows control characters in strings only in escaped form, so a raw line break
            // ends the read.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!escape(out)) return false;
                continue;
            }
            int n = utf8Sequence(m_p, m_end);
            if (n == 0) return false;
            out.append(m_p, static_cast<size_t>(n));
            m_p += n;
        }
    }

    // \u escapes are left to the full parser: the game's own files hardly hold them.
    bool escape(std::string& out) {
        ++m_p;
        if (m_p == m_end) return false;
        char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        default:
            return false;
        }
    }

    // At least one digit is required, which refuses "1.", "1e" and a lone "-".
    bool digits() {
        if (m_p == m_end || *m_p < '0' || *m_p > '9') return false;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return true;
    }

    // JSON's number grammar; whole numbers are unsigned, or signed when negative, as the full parser has
    // them, and anything out of range is left to it.
    bool number(OrderedJson& out) {
        const char* start = m_p;
        bool negative = at('-');
        if (negative) ++m_p;
        // A leading zero stands alone: "01" is read as 0, and the 1 left behind makes the caller
        // fail.
        if (at('0'))
            ++m_p;
        else if (!digits())
            return false;
        bool whole = true;
        if (at('.')) {
            whole = false;
            ++m_p;
            if (!digits()) return false;
        }
        if (at('e') || at('E')) {
            whole = false;
            ++m_p;
            if (at('+') || at('-')) ++m_p;
            if (!digits()) return false;
        }
        // 18446744073709551615 still fits; one more overflows, and from_chars reports it as an
        // error instead of wrapping.
        if (whole && !negative) {
            std::uint64_t v = 0;
            auto [end, ec] = std::from_chars(start, m_p, v);
            if (ec != std::errc() || end != m_p) return false;
            out = OrderedJson(v);
        } else if (whole) {
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(start, m_p, v);
            if (ec != std::errc() || end != m_p) return false;
            out = OrderedJson(v);
        } else {
            double v = 0;
            auto [end, ec] = std::from_chars(start, m_p, v, std::chars_format::general);
            if (ec != std::errc() || end != m_p || !std::isfinite(v)) return false;
            out = OrderedJson(v);
        }
        return true;
    }
};

} // namespace

bool readPlainJson(std::string_view text, int maxDepth, OrderedJson& out) {
    // Read into a local value, so that out is unchanged when the reader gives up halfway.
    OrderedJson read;
    if (!PlainReader(text, maxDepth).read(read)) return false;
    out = std::move(read);
    return true;
}

// Stricter than ==, which compares numbers by value across types: an unsigned 1 and a signed 1
// differ here.
bool identicalJson(const OrderedJson& a, const OrderedJson& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case OrderedJson::value_t::object: {
        const auto& x = a.get_ref<const OrderedJson::object_t&>();
        const auto& y = b.get_ref<const OrderedJson::object_t&>();
        // Members are compared pair by pair in their stored order, so the same members in another
        // order are not identical.
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& m, const auto& n) {
            return m.first == n.first && identicalJson(m.second, n.second);
        });
    }
    case OrderedJson::value_t::array: {
        const auto& x = a.get_ref<const OrderedJson::array_t&>();
        const auto& y = b.get_ref<const OrderedJson::array_t&>();
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), identicalJson);
    }
    case OrderedJson::value_t::number_float: {
        double x = a.get<double>(), y = b.get<double>();
        // Comparing the bits tells 0.0 from -0.0, which == treats as equal, and lets a NaN match
        // one with the same bits.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

} // namespace engine
