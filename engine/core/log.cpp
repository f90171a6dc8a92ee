/*
 * Prints messages to stderr and hands them to the registered hooks, with every level function
 * ending in one write call. The hook list, console settings and nesting depth live in a single
 * shared state. LogCapture is a hook bound to an object's lifetime, collecting messages until it
 * is destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct HookEntry {
    int id;
    Log::Hook hook;
};

struct LogState {
    std::vector<HookEntry> hooks;
    int nextId = 1;
    bool console = true;
    LogLevel minConsole = LogLevel::Info;
    int depth = 0;
};

// Built on first use, so logging from another static's constructor finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "?";
}

} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}
void Log::exception(std::string_view text, std::string_view stack) {
    write(LogLevel::Exception, text, stack);
}

void Log::write(LogLevel level, std::string_view text, std::string_view stack) {
    LogState& s = state();
    // The level test relies on the enum running from Info up to Exception. It limits the console
    // only; hooks still get lower levels.
    if (s.console && level >= s.minConsole) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
    // A hook that logs must not recurse forever.
    if (s.depth > 4 || s.hooks.empty()) return;
    // Writes at depth 0 to 4 reach the hooks, so a hook that always logs nests five deep and the
    // sixth write only prints.
    ++s.depth;
    LogMessage msg{level, std::string(text), std::string(stack)};
    // Copy so hooks can add or remove hooks while we call them.
    std::vector<HookEntry> hooks = s.hooks;
    for (const HookEntry& h : hooks) {
        // Checked against the live list, so a hook removed earlier in this pass is skipped. One
        // added during the pass is not in the copy and starts with the next message.
        bool stillThere =
            std::any_of(s.hooks.begin(), s.hooks.end(), [&](const HookEntry& e) { return e.id == h.id; });
        if (stillThere && h.hook) h.hook(msg);
    }
    --s.depth;
}

int Log::addHook(Hook hook) {
    LogState& s = state();
    int id = s.nextId++;
    s.hooks.push_back({id, std::move(hook)});
    return id;
}

void Log::removeHook(int id) {
    auto& hooks = state().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const HookEntry& e) { return e.id == id; }),
                hooks.end());
}

void Log::setConsoleEnabled(bool enabled) {
    state().console = enabled;
}
bool Log::consoleEnabled() {
    return state().console;
}
void Log::setMinimumConsoleLevel(LogLevel level) {
    state().minConsole = level;
}

LogCapture::LogCapture() {
    // The hook holds this object's address, which is why the class cannot be copied and the
    // destructor must remove the hook.
    m_hook = Log::addHook([this](const LogMessage& m) { m_messages.push_back(m); });
}

LogCapture::~LogCapture() {
    Log::removeHook(m_hook);
}

bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(m_messages.begin(), m_messages.end(),
                       [&](const LogMessage& m) { return m.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(m_messages.begin(), m_messages.end(),
                                             [&](const LogMessage& m) { return m.level == level; }));
}

} // namespace engine
