// REUtility: the editor's key-state tests and JSONParsing, the small text operations with which the
// editor's records read and write the level format (over the one level codec).
#pragma once

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "engine/gui/gui.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct REGuiStyle;

class REUtility {
public:
    // Left or right Shift held.
    static bool ShiftHeld();
    // Left or right Control held (this desktop has no Command keys).
    static bool CommandControlHeld();

    // Counts the drawings of float fields (it only grows).
    static inline int DrawCalls = 0;

    // An outlined label in the automatic layout, in the current colour with a black outline.
    static void Label(std::string_view text, const engine::Color& colour = engine::Color::white());
    // A shadowed label in a given style.
    static void Label(std::string_view text, const REGuiStyle& style);
    // A layout button whose label is drawn in the style (the red Delete).
    static bool Button(std::string_view label, const REGuiStyle& style, float width = 0, float height = 0);
    // The rectangle moved by the offset, its size kept.
    static engine::GuiRect Add(const engine::GuiRect& rect, engine::Vec2 offset);
    // Runs the action once for each mouse button that went down this frame over the last laid-out control.
    static void CheckLastGUIObjectMouseDown(const std::function<void()>& action);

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
