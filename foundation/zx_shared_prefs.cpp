/*
 * Stores preferences so that ints and strings can be checked on reading. Their secure setters
 * write two entries: the value under the scrambled key, and the value's scrambled text under the
 * plain key. The getters scramble the value they find, compare it with the second entry and return
 * the default on a mismatch. Bools have no second entry, floats are plain, and date-times travel
 * as checked strings. The general setters also raise a count that saving resets.
 */
#include "foundation/zx_shared_prefs.h"

#include "foundation/editor_debug.h"
#include "foundation/zx_utility.h"

#include "engine/prefs/prefs.h"

#include <charconv>

using Store = engine::Prefs;

namespace ZXSharedScripts {

namespace {
// Returned by reference so that setters can raise the count and Save can clear it. It counts set
// calls, not distinct keys: writing one key twice adds 2.
int& keysSaved() {
    static int n = 0;
    return n;
}
std::string scramble(std::string_view s) {
    return Utility::ScrambleStringFlip(s);
}
} // namespace

bool Prefs::HasKey(std::string_view key) {
    return Store::hasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store::deleteKey(key);
}
void Prefs::DeleteAll() {
    Store::deleteAll();
}

bool Prefs::GetBool(std::string_view key, bool defaultValue) {
    return GetBoolSecure(key, defaultValue);
}
void Prefs::SetBool(std::string_view key, bool val) {
    ++keysSaved();
    SetBoolSecure(key, val);
}
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return GetIntSecure(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) {
    ++keysSaved();
    SetIntSecure(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store::getFloat(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    ++keysSaved();
    Store::setFloat(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetStringSecure(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    ++keysSaved();
    SetStringSecure(key, value);
}

bool Prefs::GetBoolSecure(std::string_view key, bool defaultValue) {
    return Store::getInt(scramble(key), defaultValue ? 1 : 0) == 1;
}
void Prefs::SetBoolSecure(std::string_view key, bool val) {
    Store::setInt(scramble(key), val ? 1 : 0);
}

int Prefs::GetIntSecure(std::string_view key, int defaultValue) {
    int v = Store::getInt(scramble(key), 0);
    // With 5 stored, "5" is scrambled again and must equal the text under the plain key; if the
    // two entries disagree, the default comes back.
    return scramble(std::to_string(v)) == Store::getString(key, "") ? v : defaultValue;
}
void Prefs::SetIntSecure(std::string_view key, int value) {
    Store::setInt(scramble(key), value);
    Store::setString(key, scramble(std::to_string(value)));
}

std::string Prefs::GetStringSecure(std::string_view key, std::string_view defaultValue) {
    std::string v = Store::getString(scramble(key), "");
    // hasKey is asked as well because two missing entries both read as empty text and could match,
    // which would hide the default.
    if (Store::hasKey(key) && scramble(v) == Store::getString(key, "")) return v;
    return std::string(defaultValue);
}
void Prefs::SetStringSecure(std::string_view key, std::string_view value) {
    Store::setString(scramble(key), value);
    Store::setString(key, scramble(value));
}

engine::DateTime Prefs::GetDateTimeSecure(std::string_view key) {
    engine::DateTime minimum;
    minimum.year = 1;
    return GetDateTimeSecure(key, minimum);
}
engine::DateTime Prefs::GetDateTimeSecure(std::string_view key, const engine::DateTime& defaultValue) {
    std::string text = GetStringSecure(key, "");
    engine::DateTime out;
    // Empty text covers both a missing entry and one that fails the check, since either comes back
    // as the "" passed above.
    if (text.empty() || !engine::DateTime::parse(text, out)) return defaultValue;
    return out;
}
void Prefs::SetDateTimeSecure(std::string_view key, const engine::DateTime& value) {
    SetStringSecure(key, value.toString());
}

void Prefs::SaveIntArray(std::string_view key, const std::vector<int>* array) {
    // A null pointer leaves the stored entry as it was, while an empty vector overwrites it with
    // empty text.
    if (!array) return;
    std::string text;
    for (int v : *array)
        text += std::to_string(v) + ",";
    Store::setString(key, text);
}

std::vector<int> Prefs::LoadIntArray(std::string_view key) {
    std::string text = Store::getString(key, "");
    std::vector<int> out;
    size_t start = 0;
    // The <= lets the loop take the piece after the last comma: "1,2," yields "1", "2" and an
    // empty piece, which is skipped without a warning.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view part = std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) {
            int v = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
            // The whole piece must be consumed, so "12x" and " 3" are refused, as is a number too
            // large for int.
            if (ec == std::errc() && p == part.data() + part.size())
                out.push_back(v);
            else
                EditorDebug::LogWarning("Prefs.LoadIntArray: \"{0}\" under \"{1}\" is not a number; skipped",
                                        std::string(part), std::string(key));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

void Prefs::Save() {
    keysSaved() = 0;
    Store::save();
}

int Prefs::KeysSaved() {
    return keysSaved();
}

} // namespace ZXSharedScripts
