/*
 * Sends log text to EditorDebug and derives the name and folder of a log from the process start
 * time. The name is built in steps: start time, cached date, file name, then full path.
 * ClearOldLogs uses only the folder part.
 */
#include "foundation/file_logger.h"

#include "foundation/io_utilities.h"

#include "engine/core/app.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

namespace {
// The string is created on first use and returned by reference, so LogDate can fill it and
// ResetLogDate can empty it.
std::string& logDate() {
    static std::string date;
    return date;
}

// Real seconds since the process started: the first call is made by ApplicationStartTime, so at worst the
// start time is that of the first log-name query.
double realtimeSinceStartup() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
} // namespace

bool FileLogger::LogToFile(std::string_view data) {
    EditorDebug::Log(data);
    return true;
}
bool FileLogger::LogWarningToFile(std::string_view data) {
    EditorDebug::LogWarning(data);
    return true;
}
bool FileLogger::LogErrorToFile(std::string_view data) {
    EditorDebug::LogError(data);
    return true;
}

engine::DateTime FileLogger::ApplicationStartTime() {
    // The elapsed time is cut to whole seconds before it is subtracted.
    return engine::Clock::now().addSeconds(-static_cast<int64_t>(realtimeSinceStartup()));
}

std::string FileLogger::LogDate() {
    std::string& date = logDate();
    // Empty means not yet computed. Recomputing could shift the result by a second through
    // rounding, and the file name with it.
    if (date.empty()) {
        engine::DateTime t = ApplicationStartTime();
        // A month outside 1 to 12 falls back to index 0, which keeps the lookup inside MONTHS.
        int m = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
        // Hyphens separate the time parts because Windows does not allow colons in file names.
        date = fmt::format("{:04}-{}-{:02} {:02}-{:02}-{:02}", t.year, MONTHS[m], t.day, t.hour, t.minute,
                           t.second);
    }
    return date;
}

std::string FileLogger::LogFileName() {
    return "Log " + LogDate() + ".txt";
}

std::string FileLogger::LogPath() {
    return (std::filesystem::path(engine::App::persistentDataPath()) / "Logs" / LogFileName()).string();
}

// Goes through LogPath, so asking for the folder also fixes the log date.
std::string FileLogger::LogDirectory() {
    return std::filesystem::path(LogPath()).parent_path().string();
}

void FileLogger::ClearOldLogs() {
    // 24 * 24 hours is 576 hours, or 24 days.
    IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(LogDirectory(), std::chrono::hours(24 * 24), false);
}

void FileLogger::ResetLogDate() {
    logDate().clear();
}
