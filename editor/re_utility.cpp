/*
 * Gives the editor typed reads and writes of single JSON fields, while LevelCodec and the engine's
 * lenient number parsers settle the text form. Reads look a key up in a node, and writes append to
 * a string that the caller owns and fills pair by pair.
 */
#include "editor/re_utility.h"

#include "track/level/level_codec.h"

#include "engine/data/number_text.h"
#include "engine/input/input.h"

bool REUtility::ShiftHeld() {
    return engine::Input::getKey(engine::Key::LeftShift) || engine::Input::getKey(engine::Key::RightShift);
}

using JP = REUtility::JSONParsing;

// The default stands in for an absent key only. A key that is present goes to the lenient parser
// whatever its text, and the parser's answer is returned as it is.
bool JP::SafeParse(engine::JsonNode object, std::string_view key, bool defaultValue) {
    engine::JsonNode m = object[key];
    return m.exists() ? LevelCodec::lenientFlag(m.text()) : defaultValue;
}

int JP::SafeParse(engine::JsonNode object, std::string_view key, int defaultValue) {
    engine::JsonNode m = object[key];
    return m.exists() ? engine::parseIntLenient(m.text()) : defaultValue;
}

float JP::SafeParse(engine::JsonNode object, std::string_view key, float defaultValue) {
    engine::JsonNode m = object[key];
    return m.exists() ? engine::parseFloatLenient(m.text()) : defaultValue;
}

// An absent key gives the default, so an empty result means that the key was there but its text
// was not a vector. Callers can thus tell bad data from missing data.
std::optional<engine::Vec3> JP::SafeParse(engine::JsonNode object, std::string_view key,
                                          engine::Vec3 defaultValue) {
    engine::JsonNode m = object[key];
    return m.exists() ? JSONToVec3(m.text()) : std::optional<engine::Vec3>(defaultValue);
}

std::optional<engine::Vec3> JP::JSONToVec3(std::string_view text) {
    return LevelCodec::parseVector(text);
}

std::string JP::Vec3ToJSON(const engine::Vec3& v) {
    std::string out;
    LevelCodec::appendVector(out, v);
    return out;
}

// The type of the value picks the overload and with it the written form: 1 goes through appendInt,
// 1.0f through appendGeneral.
void JP::AppendKeyValueJSONPair(std::string_view key, std::string_view value, std::string& sb) {
    LevelCodec::appendName(sb, key, value);
}
void JP::AppendKeyValueJSONPair(std::string_view key, int value, std::string& sb) {
    LevelCodec::appendInt(sb, key, value);
}
void JP::AppendKeyValueJSONPair(std::string_view key, float value, std::string& sb) {
    LevelCodec::appendGeneral(sb, key, value);
}
void JP::AppendKeyValueJSONPair(std::string_view key, const engine::Vec3& value, std::string& sb) {
    LevelCodec::appendVectorPair(sb, key, value);
}
void JP::AppendKeyValueJSONPair(std::string_view key, bool value, std::string& sb) {
    LevelCodec::appendFlag(sb, key, value);
}
