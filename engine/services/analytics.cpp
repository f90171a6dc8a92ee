#include "engine/services/analytics.h"

#include "engine/core/app.h"
#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

#include <cerrno>
#include <charconv>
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

// Parameters a report has at most before its event needs more room, and the room of an event's name.
constexpr size_t EVENT_PARAMS = 8;
constexpr size_t EVENT_NAME_ROOM = 32;
// Room for a line of the desktop file; a longer one grows the kept line once.
constexpr size_t LINE_ROOM = 512;

// A parameter of the kept event set to a text, in the room of the one there before.
void setText(AnalyticsParam& p, std::string_view name, std::string_view value) {
    p.name.assign(name);
    if (auto* s = std::get_if<std::string>(&p.value))
        s->assign(value);
    else
        p.value.emplace<std::string>(value);
}

// ---- The desktop file's JSON ------------------------------------------------------------------------------

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD

void appendByte(std::string& out, unsigned char b) {
    switch (b) {
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    if (b <= 0x1F) {
        constexpr char HEX[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', HEX[b >> 4], HEX[b & 0xF]};
        out.append(escape, sizeof escape);
        return;
    }
    out += static_cast<char>(b);
}

// A JSON string of `text`. UTF-8 is checked as it goes: a character passes whole; a sequence that breaks
// (a byte no character starts with, a byte that cannot come next, an overlong form, a surrogate, past
// U+10FFFF) leaves one U+FFFD for the bytes read so far, and the byte that broke it is read again as the
// start of what follows; a sequence cut off at the end becomes one U+FFFD.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    size_t whole = out.size(); // the end of the last whole character written
    int pending = 0;           // continuation bytes still to come
    unsigned char low = 0x80, high = 0xBF;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (pending == 0) {
            if (b < 0x80) {
                appendByte(out, b);
                whole = out.size();
                continue;
            }
            low = 0x80;
            high = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                pending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                pending = 2;
                if (b == 0xE0) low = 0xA0;
                if (b == 0xED) high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                pending = 3;
                if (b == 0xF0) low = 0x90;
                if (b == 0xF4) high = 0x8F;
            } else {
                out += REPLACEMENT;
                whole = out.size();
                continue;
            }
            out += static_cast<char>(b);
            continue;
        }
        if (b >= low && b <= high) {
            out += static_cast<char>(b);
            low = 0x80;
            high = 0xBF;
            if (--pending == 0) whole = out.size();
            continue;
        }
        out.resize(whole);
        out += REPLACEMENT;
        whole = out.size();
        pending = 0;
        --i;
    }
    if (pending > 0) {
        out.resize(whole);
        out += REPLACEMENT;
    }
    out += '"';
}

void appendNumber(std::string& out, int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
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

Analytics::Analytics() {
    m_event.name.reserve(EVENT_NAME_ROOM);
    m_event.params.reserve(EVENT_PARAMS);
    m_spareParams.reserve(EVENT_PARAMS);
}

AnalyticsEvent* Analytics::begin(AnalyticsKind kind, std::string_view name, size_t params) {
    if (!TIBBET_CHECK(!m_recording, "an analytics backend reported while recording a report")) return nullptr;
    m_event.kind = kind;
    m_event.name.assign(name);
    // The event gets exactly `params` parameters; ones it no longer needs wait with their room for a
    // report with more.
    std::vector<AnalyticsParam>& list = m_event.params;
    while (list.size() > params) {
        m_spareParams.push_back(std::move(list.back()));
        list.pop_back();
    }
    while (list.size() < params) {
        if (m_spareParams.empty()) {
            list.emplace_back(std::string_view(), std::string_view());
            continue;
        }
        list.push_back(std::move(m_spareParams.back()));
        m_spareParams.pop_back();
    }
    return &m_event;
}

void Analytics::send(AnalyticsEvent& event) {
    struct Recording {
        bool& flag;
        ~Recording() { flag = false; }
    } recording{m_recording = true};
    record(event);
}

void Analytics::logEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    AnalyticsEvent* e = begin(AnalyticsKind::Event, name, params.size());
    if (!e) return;
    for (size_t i = 0; i < params.size(); ++i)
        e->params[i] = params[i];
    send(*e);
}

void Analytics::logEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    logEvent(name, std::span<const AnalyticsParam>(params.begin(), params.size()));
}

void Analytics::setCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    m_screenName = screenName;
    m_screenClass = screenClass;
    AnalyticsEvent* e = begin(AnalyticsKind::Screen, "screen_view", 2);
    if (!e) return;
    setText(e->params[0], "screen_name", screenName);
    setText(e->params[1], "screen_class", screenClass);
    send(*e);
}

void Analytics::earnVirtualCurrency(std::string_view currency, std::string_view value) {
    AnalyticsEvent* e = begin(AnalyticsKind::EarnCurrency, "earn_virtual_currency", 2);
    if (!e) return;
    setText(e->params[0], "virtual_currency_name", currency);
    setText(e->params[1], "value", value);
    send(*e);
}

void Analytics::spendVirtualCurrency(std::string_view currency, std::string_view item,
                                     std::string_view value) {
    AnalyticsEvent* e = begin(AnalyticsKind::SpendCurrency, "spend_virtual_currency", 3);
    if (!e) return;
    setText(e->params[0], "virtual_currency_name", currency);
    setText(e->params[1], "item_name", item);
    setText(e->params[2], "value", value);
    send(*e);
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

DesktopAnalytics::DesktopAnalytics(std::string path) : m_path(std::move(path)) {
    m_line.reserve(LINE_ROOM);
}

std::unique_ptr<DesktopAnalytics> DesktopAnalytics::inDataFolder() {
    return std::make_unique<DesktopAnalytics>(
        (std::filesystem::path(App::persistentDataPath()) / "analytics.jsonl").string());
}

std::string DesktopAnalytics::encode(const AnalyticsEvent& event, std::string_view time) {
    std::string line;
    encodeInto(event, time, line);
    return line;
}

void DesktopAnalytics::encodeInto(const AnalyticsEvent& event, std::string_view time, std::string& out) {
    out.clear();
    out += "{\"time\":";
    appendString(out, time);
    out += ",\"kind\":";
    appendString(out, kindName(event.kind));
    out += ",\"name\":";
    appendString(out, event.name);
    out += ",\"params\":{";
    const std::vector<AnalyticsParam>& params = event.params;
    bool first = true;
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string& name = params[i].name;
        const auto sameName = [&](const AnalyticsParam& p) { return p.name == name; };
        if (std::any_of(params.begin(), params.begin() + static_cast<std::ptrdiff_t>(i), sameName)) continue;
        // A name given twice is one member, in its first place with its last value.
        const AnalyticsParam& last = *std::find_if(params.rbegin(), params.rend(), sameName);
        if (!first) out += ',';
        first = false;
        appendString(out, name);
        out += ':';
        if (const auto* s = std::get_if<std::string>(&last.value))
            appendString(out, *s);
        else
            appendNumber(out, std::get<int64_t>(last.value));
    }
    out += "}}";
}

void DesktopAnalytics::record(const AnalyticsEvent& event) {
    if (m_failed) return;
    char time[DateTime::TEXT_ROOM];
    encodeInto(event, Clock::utcNow().toChars(time), m_line);
    m_line += '\n';
    const std::string& line = m_line;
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
