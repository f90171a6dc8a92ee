/*
 * Holds the process-wide notification backend and implements two working ones: a recorder that
 * logs its calls in memory, and a desktop one that keeps its schedule in a JSON file. In the
 * desktop one a change to the schedule ends in saveFile, which rewrites the whole file and
 * recomputes m_nextDue, the time that update compares with the clock every frame. Once that time
 * has come, due entries go to the sink, and those it accepts leave the schedule and are raised
 * through receive. Nothing here takes a lock, so calls on a backend belong on one thread.
 */
#include "engine/services/notifications.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/data/files.h"
#include "engine/data/regular_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

namespace engine {
namespace {

// Starts as the null backend and setBackend never stores a null pointer, so instance() can
// dereference it without a check. Being a function static, it is built on first use, whatever the
// order of static initialisation.
std::unique_ptr<LocalNotifications>& backend() {
    static std::unique_ptr<LocalNotifications> b = std::make_unique<NullLocalNotifications>();
    return b;
}

// Keeps ids unique within the list. A replaced entry stays at its old position, a new one goes
// last.
void replaceOrAdd(std::vector<LocalNotification>& list, const LocalNotification& n) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const LocalNotification& e) { return e.id == n.id; });
    if (it != list.end())
        *it = n;
    else
        list.push_back(n);
}

// The id after `id`, from 1 again after the largest int (an id read from the file may be that one).
int idAfter(int id) {
    // The limit is tested before the addition because overflowing a signed int is undefined. So 7
    // gives 8, while the largest int, 0 and negatives give 1.
    return id >= std::numeric_limits<int>::max() || id < 1 ? 1 : id + 1;
}

// Tries `next` and moves it on before the test, so an id handed out is not tried again until the
// numbers wrap round. With ids 3 and 4 taken and next at 3, it returns 5 and leaves next at 6. The
// loop ends because a list in memory cannot hold every positive int.
int nextFreeId(const std::vector<LocalNotification>& list, int& next) {
    for (;;) {
        int id = next;
        next = idAfter(next);
        if (std::none_of(list.begin(), list.end(), [&](const LocalNotification& e) { return e.id == id; }))
            return id;
    }
}

// "yyyy-MM-dd HH:mm:ss" exactly, as the file is written: a longer number would overflow the reader.
bool isTimeText(const std::string& text) {
    constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 'd' in the shape stands for one ASCII digit, and other characters must match exactly.
        // The ranges are not looked at here: month 13 passes and is left to DateTime::parse.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

// A JSON whole number from `least` to the largest int, taken without the silent conversions of get<int>()
// (a number past int, or a fraction, would be cut down to some other id).
std::optional<int> wholeNumber(const nlohmann::ordered_json& v, int least) {
    constexpr int64_t most = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        // The upper bound is compared as unsigned first, since a value past the int64_t range
        // would turn negative in the cast. 2147483648 is refused here.
        if (u > static_cast<uint64_t>(most) || static_cast<int64_t>(u) < least) return std::nullopt;
        return static_cast<int>(u);
    }
    // The parser stores negative whole numbers as signed, so they arrive here. 3.0 is held as a
    // float and is refused, although its value is whole.
    if (!v.is_number_integer()) return std::nullopt;
    const auto i = v.get<int64_t>();
    if (i < least || i > most) return std::nullopt;
    return static_cast<int>(i);
}

// A missing field is fine and leaves `out` at its default. A field that is present but not a
// string, null included, fails and fills `why`.
bool readText(const nlohmann::ordered_json& e, const char* name, std::string& out, std::string& why) {
    if (!e.contains(name)) return true;
    const auto& v = e[name];
    if (!v.is_string()) {
        why = fmt::format("\"{}\" is not a text", name);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// One entry as it was written by saveFile, or why not (each field of the wrong type is a reason, not an
// exception: the file is outside input).
std::optional<LocalNotification> readEntry(const nlohmann::ordered_json& e, std::string& why) {
    if (!e.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    LocalNotification n;
    const auto id = e.find("id");
    // The least id is 1 because 0 means "pick one" in schedule, so a stored 0 could not name an
    // entry.
    const std::optional<int> idValue = id == e.end() ? std::nullopt : wholeNumber(*id, 1);
    if (!idValue) {
        why = "\"id\" is not a whole number from 1 to 2147483647";
        return std::nullopt;
    }
    n.id = *idValue;
    const auto when = e.find("fireTimeUtc");
    // The order matters: get<std::string>() throws on another type, so is_string() comes first,
    // and the shape is checked before parse sees the text.
    if (when == e.end() || !when->is_string() || !isTimeText(when->get<std::string>()) ||
        !DateTime::parse(when->get<std::string>(), n.fireTimeUtc)) {
        why = "\"fireTimeUtc\" is not a time (yyyy-MM-dd HH:mm:ss)";
        return std::nullopt;
    }
    if (!readText(e, "title", n.title, why) || !readText(e, "text", n.text, why) ||
        !readText(e, "channel", n.channel, why) || !readText(e, "colour", n.colour, why) ||
        !readText(e, "smallIcon", n.smallIcon, why) || !readText(e, "largeIcon", n.largeIcon, why))
        return std::nullopt;
    if (const auto style = e.find("style"); style != e.end()) {
        const std::optional<int> styleValue = wholeNumber(*style, std::numeric_limits<int>::min());
        if (!styleValue) {
            why = "\"style\" is not a whole number";
            return std::nullopt;
        }
        n.style = *styleValue;
    }
    return n;
}

} // namespace

LocalNotifications& LocalNotifications::instance() {
    return *backend();
}

// The old backend is destroyed here together with its channels and its onReceived signal, so a
// reference taken earlier from instance() dangles. Passing null goes back to the null backend.
void LocalNotifications::setBackend(std::unique_ptr<LocalNotifications> next) {
    backend() = next ? std::move(next) : std::make_unique<NullLocalNotifications>();
}

void LocalNotifications::registerChannel(const NotificationChannel& channel) {
    auto it = std::find_if(m_channels.begin(), m_channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != m_channels.end())
        *it = channel;
    else
        m_channels.push_back(channel);
}

// --- Recording ---------------------------------------------------------------------------------------

void RecordingLocalNotifications::registerChannel(const NotificationChannel& channel) {
    LocalNotifications::registerChannel(channel);
    LocalNotification n;
    // The recorded call carries just the channel's id; the full channel is in channels().
    n.channel = channel.id;
    m_calls.push_back({"channel", n});
}

int RecordingLocalNotifications::schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
    // An id given by the caller does not move m_nextId. After an explicit 1, the first automatic
    // id finds 1 taken and becomes 2. The call is recorded with the id chosen, not with 0.
    if (n.id == 0) n.id = nextFreeId(m_scheduled, m_nextId);
    replaceOrAdd(m_scheduled, n);
    m_calls.push_back({"schedule", n});
    return n.id;
}

void RecordingLocalNotifications::cancel(int id) {
    std::erase_if(m_scheduled, [&](const LocalNotification& e) { return e.id == id; });
    LocalNotification n;
    n.id = id;
    m_calls.push_back({"cancel", n});
}

void RecordingLocalNotifications::cancelAll() {
    m_scheduled.clear();
    m_calls.push_back({"cancelAll", {}});
}

bool RecordingLocalNotifications::deliver(int id) {
    auto it = std::find_if(m_scheduled.begin(), m_scheduled.end(),
                           [&](const LocalNotification& e) { return e.id == id; });
    if (it == m_scheduled.end()) return false;
    // Copied before the erase, which ends the iterator's life. The entry is off the schedule
    // before receive runs, so a handler can schedule the same id again without it being erased
    // afterwards.
    LocalNotification n = *it;
    m_scheduled.erase(it);
    receive(n);
    return true;
}

// --- Desktop -----------------------------------------------------------------------------------------

DesktopLocalNotifications::DesktopLocalNotifications(std::string path, std::unique_ptr<NotificationSink> sink)
    : m_path(std::move(path)), m_sink(sink ? std::move(sink) : makeDbusNotificationSink()) {
    // Capturing `this` holds because this object owns the sink and can be neither copied nor
    // moved.
    m_sink->clicked = [this](const LocalNotification& n) {
        Log::infof("Notifications: reminder {} clicked", n.id);
        m_openedFrom = n;
    };
    loadFile();
}

DesktopLocalNotifications::~DesktopLocalNotifications() = default;

std::unique_ptr<DesktopLocalNotifications> DesktopLocalNotifications::inDataFolder() {
    return std::make_unique<DesktopLocalNotifications>(
        (std::filesystem::path(App::persistentDataPath()) / "notifications.json").string());
}

void DesktopLocalNotifications::loadFile() {
    m_scheduled.clear();
    m_unreadable.clear();
    RegularFile file = readRegularFile(m_path, MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Missing) return;
    if (file.status != RegularFile::Status::Ok) {
        Log::warningf("Notifications: {}; starting with none", file.error);
        return;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so falls into the check below.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(file.text, nullptr, false);
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        // Kept as it is until the next write (cancelling at start is one): nothing in it can be used.
        Log::warningf("Notifications: {} is not a schedule file; starting with none", m_path);
        return;
    }
    size_t index = 0;
    for (const auto& e : doc["scheduled"]) {
        ++index;
        std::string why;
        std::optional<LocalNotification> n = readEntry(e, why);
        if (!n) {
            if (m_unreadable.size() < static_cast<size_t>(UNREADABLE_NAMED))
                Log::warningf("Notifications: {}: entry {} skipped and kept: {}", m_path, index, why);
            m_unreadable.push_back(e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
            // An id of its own stays its own, so a new reminder does not take it.
            if (e.is_object() && e.contains("id"))
                if (std::optional<int> id = wholeNumber(e["id"], 1))
                    m_nextId = std::max(m_nextId, idAfter(*id));
            continue;
        }
        // When two entries in the file share an id, the later one wins.
        replaceOrAdd(m_scheduled, *n);
        // The counter is not stored in the file but rebuilt from the ids found: 4 and 9 make it
        // 10. The largest int gives 1 here, and max then leaves the counter as it was.
        m_nextId = std::max(m_nextId, idAfter(n->id));
    }
    // With 8 unreadable entries, five have been named above and this line reports 3 more.
    if (m_unreadable.size() > static_cast<size_t>(UNREADABLE_NAMED))
        Log::warningf("Notifications: {}: {} more entries skipped and kept", m_path,
                      m_unreadable.size() - static_cast<size_t>(UNREADABLE_NAMED));
    refreshNextDue();
}

void DesktopLocalNotifications::saveFile() {
    nlohmann::ordered_json doc;
    // `list` refers into doc, whose ordered members sit in a vector, so adding another key to doc
    // while it is in use could leave it dangling. The field names below must match those in
    // readEntry.
    auto& list = doc["scheduled"] = nlohmann::ordered_json::array();
    for (const auto& n : m_scheduled) {
        list.push_back({{"id", n.id},
                        {"fireTimeUtc", n.fireTimeUtc.toString()},
                        {"title", n.title},
                        {"text", n.text},
                        {"channel", n.channel},
                        {"colour", n.colour},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"style", n.style}});
    }
    for (const auto& text : m_unreadable) {
        nlohmann::ordered_json kept = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!kept.is_discarded()) list.push_back(std::move(kept));
    }
    // Titles and texts come from callers and may hold invalid UTF-8, on which dump throws by
    // default. The replace handler writes a substitute character instead.
    std::string text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::error_code ec;
    // The error code is ignored because a folder that could not be made shows up as a failed write
    // below. After such a failure the schedule in memory still stands and the next save tries
    // again.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    if (!Files::writeText(m_path, text + "\n", WriteMode::Atomic))
        Log::errorf("Notifications: cannot write {}", m_path);
    refreshNextDue();
}

// Works from the schedule alone, so it also drops a one-minute wait set by update: after any save
// an overdue entry is tried again on the next frame.
void DesktopLocalNotifications::refreshNextDue() {
    m_nextDue.reset();
    for (const auto& n : m_scheduled)
        if (!m_nextDue || n.fireTimeUtc < *m_nextDue) m_nextDue = n.fireTimeUtc;
}

int DesktopLocalNotifications::schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
    if (n.id == 0) n.id = nextFreeId(m_scheduled, m_nextId);
    replaceOrAdd(m_scheduled, n);
    saveFile();
    return n.id;
}

void DesktopLocalNotifications::cancel(int id) {
    auto before = m_scheduled.size();
    std::erase_if(m_scheduled, [&](const LocalNotification& e) { return e.id == id; });
    // An unknown id leaves the file untouched.
    if (m_scheduled.size() != before) saveFile();
}

void DesktopLocalNotifications::cancelAll() {
    bool had = !m_scheduled.empty();
    m_scheduled.clear();
    if (m_sink) m_sink->closeAll();
    // An existing file is rewritten even when nothing was scheduled. Entries kept in m_unreadable
    // survive, as saveFile writes them back.
    if (had || Files::fileExists(m_path)) saveFile();
}

void DesktopLocalNotifications::update(const DateTime& utcNow) {
    // Runs before the early return so that clicks are taken in while nothing is due.
    if (m_sink) m_sink->update();
    // The common frame: nothing scheduled, or nothing due yet. No allocation, no bus traffic.
    if (!m_nextDue || utcNow < *m_nextDue) return;
    if (!m_sink || !m_sink->available()) {
        if (!m_noBusLogged) {
            m_noBusLogged = true;
            Log::warning(
                "Notifications: no desktop notification service (no session bus); reminders stay in " +
                m_path);
        }
        // Looked at again a minute later rather than every frame.
        m_nextDue = utcNow.addSeconds(60);
        return;
    }
    // Sending works on a copy because receive runs handlers that may schedule or cancel, which
    // would upset a loop over m_scheduled. An entry whose time equals utcNow counts as due, as do
    // those that passed while the game was closed.
    std::vector<LocalNotification> due;
    for (const auto& n : m_scheduled)
        if (!(utcNow < n.fireTimeUtc)) due.push_back(n);
    bool changed = false;
    for (const auto& n : due) {
        // A refused entry stays scheduled and the others are still tried.
        if (!m_sink->send(n)) continue;
        std::erase_if(m_scheduled, [&](const LocalNotification& e) { return e.id == n.id; });
        changed = true;
        receive(n);
    }
    // One write covers all the entries sent. If some were refused, the save makes m_nextDue
    // overdue again and they are retried next frame; if all were, the file is unchanged and the
    // retry waits a minute.
    if (changed)
        saveFile();
    else
        m_nextDue = utcNow.addSeconds(60);
}

} // namespace engine
