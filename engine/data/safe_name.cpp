#include "engine/data/safe_name.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char HEX[] = "0123456789ABCDEF";
constexpr size_t HASH_HEX_LENGTH = 32;
constexpr size_t MAX_EXTENSION_LENGTH = 10; // without the dot

bool isKept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += HEX[c >> 4];
    out += HEX[c & 0x0F];
}

uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// Two differently seeded FNV-1a passes with a finaliser: 128 bits, so that shortened names of different
// inputs do not meet by accident. Not a defence against someone crafting collisions on purpose; the worst
// such a collision does is share one cache file.
std::string hashHex(std::string_view s) {
    uint64_t a = 0xCBF29CE484222325ull;
    uint64_t b = 0x84222325CBF29CE4ull ^ s.size();
    for (unsigned char c : s) {
        a = (a ^ c) * 0x100000001B3ull;
        b = (b ^ c) * 0x100000001B3ull;
        b ^= b >> 29;
    }
    std::string out;
    out.reserve(HASH_HEX_LENGTH);
    for (uint64_t v : {mix(a), mix(b ^ a)})
        for (int shift = 60; shift >= 0; shift -= 4)
            out += HEX[(v >> shift) & 0x0F];
    return out;
}

// The trailing ".ext" of an encoded name, when it has a short alphanumeric one after a non-empty stem.
std::string_view extensionOf(std::string_view encoded) {
    const size_t dot = encoded.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    const std::string_view ext = encoded.substr(dot + 1);
    if (ext.empty() || ext.size() > MAX_EXTENSION_LENGTH) return {};
    for (unsigned char c : ext)
        if (!isAlnum(c)) return {};
    return encoded.substr(dot);
}

// Longest prefix of the encoded text, at most limit bytes, that does not split a %XX triplet.
size_t prefixLength(std::string_view encoded, size_t limit) {
    size_t i = 0;
    while (i < encoded.size()) {
        const size_t step = encoded[i] == '%' ? 3 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i;
}

std::string withoutTrailingSeparators(std::string_view p) {
    std::string s(p);
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// True when child is strictly below parent; both already normalised the same way.
bool strictlyInside(const fs::path& parent, const fs::path& child) {
    const fs::path rel = child.lexically_relative(parent);
    if (rel.empty() || rel == ".") return false;
    const fs::path first = *rel.begin();
    return first != ".." && !rel.is_absolute();
}

} // namespace

std::string safeName(std::string_view name) {
    if (name.empty()) return "%";
    if (name == "." || name == "..") return name.size() == 1 ? "%2E" : "%2E%2E";

    std::string encoded;
    encoded.reserve(name.size());
    for (unsigned char c : name) {
        if (isKept(c))
            encoded += static_cast<char>(c);
        else
            appendEscaped(encoded, c);
    }
    if (encoded.size() <= SAFE_NAME_MAX_LENGTH) return encoded;

    // '~' never appears in an unshortened name (it would be %7E), so shortened and plain names stay apart.
    const std::string_view ext = extensionOf(encoded);
    const size_t room = SAFE_NAME_MAX_LENGTH - 1 - HASH_HEX_LENGTH - ext.size();
    std::string out = encoded.substr(0, prefixLength(encoded, room));
    out += '~';
    out += hashHex(name);
    out += ext;
    return out;
}

std::optional<std::string> safeJoin(std::string_view root, std::string_view relative) {
    // A NUL would cut the path short where the system reads it, after the checks below had passed.
    if (root.empty() || relative.empty() || root.find('\0') != std::string_view::npos ||
        relative.find('\0') != std::string_view::npos || relative.front() == '/')
        return std::nullopt;

    const fs::path rootPath = fs::path(withoutTrailingSeparators(root)).lexically_normal();
    const fs::path joined = (rootPath / fs::path(relative)).lexically_normal();
    if (!strictlyInside(rootPath, joined)) return std::nullopt;

    // A link inside root may still point elsewhere: compare where both really lead.
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(rootPath, ec);
    if (ec) return std::nullopt;
    const fs::path realJoined = fs::weakly_canonical(joined, ec);
    if (ec || !strictlyInside(realRoot, realJoined)) return std::nullopt;
    return joined.string();
}

std::optional<std::string> joinSafeName(std::string_view root, std::string_view name) {
    return safeJoin(root, safeName(name));
}

} // namespace engine
