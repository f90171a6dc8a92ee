// Console log with levels and capture hooks.
//
// Every message goes to stderr (unless the console is switched off, as tests do) and to every hook, in the
// order the hooks were added. The level editor's log window and the tests capture messages through hooks.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string stack; // where it was logged from, when known
};

class Log {
public:
    using Hook = std::function<void(const LogMessage&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void exception(std::string_view text, std::string_view stack = {});
    static void write(LogLevel level, std::string_view text, std::string_view stack = {});

    // fmt-style helpers: the format string is always ours, arguments from outside are only ever values.
    // The text is formatted on the stack (up to its inline size), so a line logged in play allocates
    // nothing unless a hook keeps it.
    template <typename... Args> static void infof(fmt::format_string<Args...> f, Args&&... a) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(a)...);
        info(std::string_view(text.data(), text.size()));
    }
    template <typename... Args> static void warningf(fmt::format_string<Args...> f, Args&&... a) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(a)...);
        warning(std::string_view(text.data(), text.size()));
    }
    template <typename... Args> static void errorf(fmt::format_string<Args...> f, Args&&... a) {
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(a)...);
        error(std::string_view(text.data(), text.size()));
    }

    // Returns an id for removeHook. Hooks may be added or removed from inside a hook.
    static int addHook(Hook hook);
    static void removeHook(int id);
    static void setConsoleEnabled(bool enabled);
    static bool consoleEnabled();
    static void setMinimumConsoleLevel(LogLevel level);
};

// Captures every message while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& messages() const { return m_messages; }
    bool contains(std::string_view fragment) const;
    size_t count(LogLevel level) const;
    void clear() { m_messages.clear(); }

private:
    int m_hook = 0;
    std::vector<LogMessage> m_messages;
};

} // namespace engine
