// FileLogger: despite its name it writes no file; it forwards to the console through EditorDebug. The
// properties that would name a log file are kept, and ClearOldLogs clears the "Logs" folder of old files.
#pragma once

#include "foundation/composite_format.h"
#include "foundation/editor_debug.h"

#include "engine/core/clock.h"

#include <string>
#include <string_view>

class FileLogger {
public:
    enum class FileLoggerClassification : int { LOG = 0, WARNING = 1, ERROR = 2 };

    static bool LogToFile(std::string_view data);
    static bool LogWarningToFile(std::string_view data);
    static bool LogErrorToFile(std::string_view data);
    template <typename... Args> static bool LogToFile(std::string_view data, const Args&... args) {
        return LogToFile(std::string_view(CompositeFormat(data, {FormatArg(args)...})));
    }
    template <typename... Args> static bool LogWarningToFile(std::string_view data, const Args&... args) {
        return LogWarningToFile(std::string_view(CompositeFormat(data, {FormatArg(args)...})));
    }
    template <typename... Args> static bool LogErrorToFile(std::string_view data, const Args&... args) {
        return LogErrorToFile(std::string_view(CompositeFormat(data, {FormatArg(args)...})));
    }
    // Formatted and dropped.
    template <typename... Args>
    static bool LogToFile(FileLoggerClassification, std::string_view, std::string_view data,
                          const Args&... args) {
        if constexpr (sizeof...(Args) > 0) (void)CompositeFormat(data, {FormatArg(args)...});
        return true;
    }

    static void ClearOldLogs();

    static engine::DateTime ApplicationStartTime();
    static std::string LogDate(); // fixed at first use for the life of the process
    static std::string LogFileName();
    static std::string LogPath();
    static std::string LogDirectory();
    static void ResetLogDate(); // tests
};
