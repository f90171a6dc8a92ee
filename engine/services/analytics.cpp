#include "engine/services/analytics.h"

#include "engine/core/app.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::mutex& backendMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<Analytics>& backend() {
    static std::unique_ptr<Analytics> b = std::make_unique<NullAnalytics>();
    return b;
}

const char* kindName(AnalyticsKind kind) {
    switch (kind) {
    case AnalyticsKind::Event:
        return "event";
    case AnalyticsKind::Screen:
        return "screen";
    case AnalyticsKind::EarnCurrency:
        return "earn";
    case AnalyticsKind::SpendCurrency:
        return "spend";
    }
    return "event";
}

} // namespace

std::string AnalyticsEvent::text(std::string_view param) const {
    for (const auto& p : params)
        if (p.name == param)
            if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
    return {};
}

int64_t AnalyticsEvent::number(std::string_view param) const {
    for (const auto& p : params)
        if (p.name == param)
            if (const auto* n = std::get_if<int64_t>(&p.value)) return *n;
    return 0;
}

void Analytics::logEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    AnalyticsEvent e;
    e.name = name;
    e.params.assign(params.begin(), params.end());
    record(e);
}

void Analytics::logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    logEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
}

void Analytics::setCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    m_screenName = screenName;
    m_screenClass = screenClass;
    record(
        {AnalyticsKind::Screen, "screen_view", {{"screen_name", screenName}, {"screen_class", screenClass}}});
}

void Analytics::earnVirtualCurrency(std::string_view currency, std::string_view value) {
    record({AnalyticsKind::EarnCurrency,
            "earn_virtual_currency",
            {{"virtual_currency_name", currency}, {"value", value}}});
}

void Analytics::spendVirtualCurrency(std::string_view currency, std::string_view item,
                                     std::string_view value) {
    record({AnalyticsKind::SpendCurrency,
            "spend_virtual_currency",
            {{"virtual_currency_name", currency}, {"item_name", item}, {"value", value}}});
}

Analytics& Analytics::instance() {
    std::lock_guard lock(backendMutex());
    return *backend();
}

void Analytics::setBackend(std::unique_ptr<Analytics> next) {
    std::lock_guard lock(backendMutex());
    backend() = next ? std::move(next) : std::make_unique<NullAnalytics>();
}

std::vector<std::string> RecordingAnalytics::names() const {
    std::vector<std::string> out;
    out.reserve(m_events.size());
    for (const auto& e : m_events)
        out.push_back(e.name);
    return out;
}

DesktopAnalytics::DesktopAnalytics(std::string path) : m_path(std::move(path)) {}

std::unique_ptr<DesktopAnalytics> DesktopAnalytics::inDataFolder() {
    return std::make_unique<DesktopAnalytics>(
        (std::filesystem::path(App::persistentDataPath()) / "analytics.jsonl").string());
}

std::string DesktopAnalytics::encode(const AnalyticsEvent& event, std::string_view time) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["kind"] = kindName(event.kind);
    line["name"] = event.name;
    auto& params = line["params"] = nlohmann::ordered_json::object();
    for (const auto& p : event.params) {
        if (const auto* s = std::get_if<std::string>(&p.value))
            params[p.name] = *s;
        else
            params[p.name] = std::get<int64_t>(p.value);
    }
    // Names and values may come from level files or the network: broken UTF-8 is replaced, never thrown.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::record(const AnalyticsEvent& event) {
    if (m_failed) return;
    std::string line = encode(event, Clock::utcNow().toString());
    line += '\n';
    // Opened per event so that a crash loses nothing already reported and a deleted file is recreated.
    // Never through a link in the file's place, which could send the lines anywhere, and only into a
    // file: a pipe without a reader would stop the game.
    std::string why;
    const int fd =
        ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd < 0)
        why = errno == ELOOP ? "it is a link, which the game does not follow" : std::strerror(errno);
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "it is not a file";
    for (size_t done = 0; why.empty() && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = n < 0 ? std::strerror(errno) : "nothing was written";
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (fd >= 0 && ::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        m_failed = true;
        Log::errorf("Analytics: cannot write {} ({}); analytics are off for this run", m_path, why);
    }
}

} // namespace engine
