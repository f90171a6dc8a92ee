// EditorDebug: the console log at three levels, used throughout the game. The overloads with arguments
// format the message first ("pauses = {0}", see composite_format.h). Assertions print nothing.
#pragma once

#include "foundation/composite_format.h"

#include <string_view>

class EditorDebug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view) {}

    template <typename... Args> static void Log(std::string_view format, const Args&... args) {
        Log(CompositeFormat(format, {FormatArg(args)...}));
    }
    template <typename... Args> static void LogWarning(std::string_view format, const Args&... args) {
        LogWarning(CompositeFormat(format, {FormatArg(args)...}));
    }
    template <typename... Args> static void LogError(std::string_view format, const Args&... args) {
        LogError(CompositeFormat(format, {FormatArg(args)...}));
    }
    // Formatted and dropped, as the plain form.
    template <typename... Args> static void LogAssertion(std::string_view format, const Args&... args) {
        (void)CompositeFormat(format, {FormatArg(args)...});
    }
};
