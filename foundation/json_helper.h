// JsonHelper: JSON arrays of records through the record's nlohmann::json conversions (to_json/from_json),
// wrapped in an object whose one member "Items" is the array; the batch forms use a bare array.
#pragma once

#include "foundation/editor_debug.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    template <typename T> static std::string ToJson(std::span<const T> array, bool prettyPrint = false) {
        nlohmann::json wrapper = {{"Items", nlohmann::json::array()}};
        for (const T& item : array)
            wrapper["Items"].push_back(item);
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }
    template <typename T> static std::string ToJson(const std::vector<T>& list, bool prettyPrint = false) {
        return ToJson(std::span<const T>(list), prettyPrint);
    }
    // The "Items" array; none when the text is no JSON object with an "Items" array of T (logged).
    template <typename T> static std::optional<std::vector<T>> FromJson(std::string_view json) {
        try {
            nlohmann::json j = nlohmann::json::parse(json);
            if (!j.is_object() || !j.contains("Items") || j["Items"].is_null()) return std::nullopt;
            return j["Items"].get<std::vector<T>>();
        } catch (const std::exception& e) {
            EditorDebug::LogWarning("JsonHelper.FromJson: {0}", std::string(e.what()));
            return std::nullopt;
        }
    }
    template <typename T> static std::string ToJsonBatch(const std::vector<T>& list) {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ",";
            out += nlohmann::json(list[i]).dump();
        }
        return out + "]";
    }
    template <typename T> static std::vector<T> FromJsonBatch(std::string_view jsonString) {
        std::string wrapped = "{\"Items\": " + std::string(jsonString) + "}";
        auto items = FromJson<T>(wrapped);
        return items ? std::move(*items) : std::vector<T>{};
    }
};
