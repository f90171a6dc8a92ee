// REUtility: the editor's key-state tests and JSONParsing, the small text operations with which the
// editor's records read and write the level format (over the one level codec).
#pragma once

#include "engine/core/math.h"
#include "engine/data/json.h"

#include <optional>
#include <string>
#include <string_view>

class REUtility {
public:
    // Left or right Shift held.
    static bool ShiftHeld();

    class JSONParsing {
    public:
        // The default when the object or its member is absent; else the member read leniently (a value
        // that is not a number reads as 0).
        static bool SafeParse(engine::JsonNode object, std::string_view key, bool defaultValue);
        static int SafeParse(engine::JsonNode object, std::string_view key, int defaultValue);
        static float SafeParse(engine::JsonNode object, std::string_view key, float defaultValue);
        // The default when absent; none when the member's text is not a vector.
        static std::optional<engine::Vec3> SafeParse(engine::JsonNode object, std::string_view key,
                                                     engine::Vec3 defaultValue);

        static std::optional<engine::Vec3> JSONToVec3(std::string_view text);
        static std::string Vec3ToJSON(const engine::Vec3& v); // "x,y,z" with quotes, two decimals each

        static void AppendKeyValueJSONPair(std::string_view key, std::string_view value, std::string& sb);
        static void AppendKeyValueJSONPair(std::string_view key, const char* value, std::string& sb) {
            AppendKeyValueJSONPair(key, std::string_view(value), sb);
        }
        static void AppendKeyValueJSONPair(std::string_view key, const std::string& value, std::string& sb) {
            AppendKeyValueJSONPair(key, std::string_view(value), sb);
        }
        static void AppendKeyValueJSONPair(std::string_view key, int value, std::string& sb);
        static void AppendKeyValueJSONPair(std::string_view key, float value, std::string& sb);
        static void AppendKeyValueJSONPair(std::string_view key, const engine::Vec3& value, std::string& sb);
        static void AppendKeyValueJSONPair(std::string_view key, bool value, std::string& sb);
    };
};
