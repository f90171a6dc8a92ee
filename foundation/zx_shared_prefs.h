// ZXSharedScripts::Prefs: the older static facade over the preference store. Its secure forms hide keys
// and values with the save store's scramble routine (nothing is encrypted); floats are plain.
#pragma once

#include "engine/core/clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZXSharedScripts {

class Prefs {
public:
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool val);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool GetBoolSecure(std::string_view key, bool defaultValue = false);
    static void SetBoolSecure(std::string_view key, bool val);
    static int GetIntSecure(std::string_view key, int defaultValue);
    static void SetIntSecure(std::string_view key, int value);
    static std::string GetStringSecure(std::string_view key, std::string_view defaultValue);
    static void SetStringSecure(std::string_view key, std::string_view value);

    // Stored as a secure string in "yyyy-MM-dd HH:mm:ss"; empty or unreadable text gives the default
    // (the minimum date-time, 0001-01-01 00:00:00, when none is given).
    static engine::DateTime GetDateTimeSecure(std::string_view key);
    static engine::DateTime GetDateTimeSecure(std::string_view key, const engine::DateTime& defaultValue);
    static void SetDateTimeSecure(std::string_view key, const engine::DateTime& value);

    // Plain text "1,2,3," (every item followed by a comma). Loading skips, and logs, parts that are no
    // number.
    static void SaveIntArray(std::string_view key, const std::vector<int>* array);
    static std::vector<int> LoadIntArray(std::string_view key);

    static void Save(); // flushes and starts counting again
    static int KeysSaved();
};

} // namespace ZXSharedScripts
