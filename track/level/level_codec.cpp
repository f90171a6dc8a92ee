/*
 * Turns the text of level file members into flags and vectors, and writes values back as JSON
 * pairs in the one form the files use. Nothing is kept between calls: strictFlag and parseVector
 * return nullopt on bad text and leave the message to the caller, while lenientFlag has an answer
 * for any text. The writers append to the caller's string, and the pair writers all start with
 * appendKey, so keys are quoted in one place.
 */
#include "track/level/level_codec.h"

#include "engine/data/number_text.h"

#include <array>

namespace LevelCodec {

namespace {

// Folds only A to Z, by hand, so the result does not depend on the locale.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trim(std::string_view t) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

} // namespace

std::optional<bool> strictFlag(std::string_view text) {
    std::string_view t = trim(text);
    if (equalsIgnoreCase(t, "true")) return true;
    if (equalsIgnoreCase(t, "false")) return false;
    return std::nullopt;
}

bool lenientFlag(std::string_view text) {
    std::string_view t = trim(text);
    if (equalsIgnoreCase(t, "true")) return true;
    if (equalsIgnoreCase(t, "false")) return false;
    // The untrimmed text is tested here, so a single blank counts as true, as do "0" and "no".
    return !text.empty();
}

std::optional<engine::Vec3> parseVector(std::string_view text) {
    std::array<float, 3> c{};
    for (int i = 0; i < 3; ++i) {
        size_t comma = text.find(',');
        // The first two parts must end in a comma; the third may end with the text. "1,2" fails at
        // i = 1, where "2" has no comma after it.
        if (comma == std::string_view::npos && i < 2) return std::nullopt;
        auto v = engine::parseFloatStrict(text.substr(0, comma));
        if (!v) return std::nullopt;
        c[static_cast<size_t>(i)] = *v;
        // Cuts off the part just read with its comma: "1,2,3" becomes "2,3". What follows a third
        // comma is never parsed.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return engine::Vec3(c[0], c[1], c[2]);
}

void appendVectorText(std::string& out, const engine::Vec3& v) {
    engine::appendFixed2(out, v.x);
    out += ',';
    engine::appendFixed2(out, v.y);
    out += ',';
    engine::appendFixed2(out, v.z);
}

void appendVector(std::string& out, const engine::Vec3& v) {
    out += '"';
    appendVectorText(out, v);
    out += '"';
}

void appendKey(std::string& out, std::string_view key) {
    engine::appendJsonString(out, key);
    out += ':';
}

void appendName(std::string& out, std::string_view key, std::string_view value) {
    appendKey(out, key);
    engine::appendJsonString(out, value);
}

void appendFlag(std::string& out, std::string_view key, bool value) {
    appendKey(out, key);
    // The quotes are part of the literal: a flag is written as a string, which strictFlag reads
    // back.
    out += value ? "\"True\"" : "\"False\"";
}

void appendInt(std::string& out, std::string_view key, int value) {
    appendKey(out, key);
    out += std::to_string(value);
}

void appendGeneral(std::string& out, std::string_view key, float value) {
    appendKey(out, key);
    engine::appendGeneral(out, value);
}

void appendGeneralQuoted(std::string& out, std::string_view key, float value) {
    appendKey(out, key);
    out += '"';
    engine::appendGeneral(out, value);
    out += '"';
}

void appendFixedQuoted(std::string& out, std::string_view key, float value) {
    appendKey(out, key);
    out += '"';
    engine::appendFixed2(out, value);
    out += '"';
}

void appendIntQuoted(std::string& out, std::string_view key, int value) {
    appendKey(out, key);
    out += '"';
    out += std::to_string(value);
    out += '"';
}

void appendVectorPair(std::string& out, std::string_view key, const engine::Vec3& v) {
    appendKey(out, key);
    appendVector(out, v);
}

} // namespace LevelCodec
