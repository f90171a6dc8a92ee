// The analytics service: named events with string and integer parameters, the current screen, and the
// standard earn and spend virtual-currency events, sent to whichever backend is installed.
//
// Backends: DesktopAnalytics (JSON lines appended to a file), RecordingAnalytics (kept in memory for
// tests) and NullAnalytics (the default, drops everything). Call Analytics::instance() at each use rather
// than keeping the reference: setBackend replaces the object.
//
// Reports are made on the main thread. Each backend writes every report into one event it keeps, whose
// texts and parameters keep their room, so a report in play (a mission completed) allocates nothing; a
// backend's record() must not report again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t> value;

    AnalyticsParam(std::string_view n, std::string_view v) : name(n), value(std::string(v)) {}
    AnalyticsParam(std::string_view n, const char* v) : name(n), value(std::string(v ? v : "")) {}
    AnalyticsParam(std::string_view n, int64_t v) : name(n), value(v) {}
    AnalyticsParam(std::string_view n, int v) : name(n), value(static_cast<int64_t>(v)) {}
    bool operator==(const AnalyticsParam&) const = default;
};

enum class AnalyticsKind { Event, Screen, EarnCurrency, SpendCurrency };

// One report. The standard kinds carry their fields as parameters with fixed names:
// Screen: "screen_name", "screen_class"; EarnCurrency: "virtual_currency_name", "value";
// SpendCurrency: "virtual_currency_name", "item_name", "value".
struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::Event;
    std::string name; // the event's name; for the standard kinds a fixed one ("screen_view", ...)
    std::vector<AnalyticsParam> params;

    // The parameter's text or integer; empty / 0 when absent or of the other type.
    std::string text(std::string_view param) const;
    int64_t number(std::string_view param) const;
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
public:
    Analytics();
    virtual ~Analytics() = default;

    void logEvent(std::string_view name, std::span<const AnalyticsParam> params = {});
    void logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params);
    void setCurrentScreen(std::string_view screenName, std::string_view screenClass);
    void earnVirtualCurrency(std::string_view currency, std::string_view value);
    void spendVirtualCurrency(std::string_view currency, std::string_view item, std::string_view value);

    const std::string& currentScreen() const { return m_screenName; }
    const std::string& currentScreenClass() const { return m_screenClass; }

    static Analytics& instance();
    // Installs a backend (null: back to NullAnalytics). The previous one is destroyed.
    static void setBackend(std::unique_ptr<Analytics> backend);

protected:
    virtual void record(const AnalyticsEvent& event) = 0;

private:
    // The kept event, named and of its kind, for a report of `params` parameters; null (and a wiring error
    // logged) when asked from inside record().
    AnalyticsEvent* begin(AnalyticsKind kind, std::string_view name, size_t params);
    void send(AnalyticsEvent& event);

    std::string m_screenName;
    std::string m_screenClass;
    AnalyticsEvent m_event;
    std::vector<AnalyticsParam> m_spareParams; // parameters of longer reports, kept with their room
    bool m_recording = false;
};

class NullAnalytics final : public Analytics {
protected:
    void record(const AnalyticsEvent&) override {}
};

// Keeps every report in order, for tests.
class RecordingAnalytics final : public Analytics {
public:
    const std::vector<AnalyticsEvent>& events() const { return m_events; }
    // The names of the reports in order, for compact assertions.
    std::vector<std::string> names() const;
    void clear() { m_events.clear(); }

protected:
    void record(const AnalyticsEvent& event) override { m_events.push_back(event); }

private:
    std::vector<AnalyticsEvent> m_events;
};

// Appends one JSON object a line: {"time":"yyyy-MM-dd HH:mm:ss","kind":"event","name":...,"params":{...}}.
// A file that cannot be written is logged once; the game goes on without analytics.
class DesktopAnalytics final : public Analytics {
public:
    explicit DesktopAnalytics(std::string path);
    // "analytics.jsonl" in App::persistentDataPath().
    static std::unique_ptr<DesktopAnalytics> inDataFolder();
    const std::string& path() const { return m_path; }

    // The JSON line written for an event, without the newline: the keys in this order, a parameter named
    // twice in its first place with its last value, text escaped as JSON (control characters as \u00xx,
    // other UTF-8 as it is, a broken sequence as one U+FFFD with the byte that broke it read again).
    static std::string encode(const AnalyticsEvent& event, std::string_view time);
    // The same line written over `out`, whose room is reused.
    static void encodeInto(const AnalyticsEvent& event, std::string_view time, std::string& out);

protected:
    void record(const AnalyticsEvent& event) override;

private:
    std::string m_path;
    std::string m_line; // the line being written, kept for its room
    bool m_failed = false;
};

} // namespace engine
