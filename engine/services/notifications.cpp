#include "engine/services/notifications.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/data/files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

std::unique_ptr<LocalNotifications>& backend() {
    static std::unique_ptr<LocalNotifications> b = std::make_unique<NullLocalNotifications>();
    return b;
}

void replaceOrAdd(std::vector<LocalNotification>& list, const LocalNotification& n) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const LocalNotification& e) { return e.id == n.id; });
    if (it != list.end())
        *it = n;
    else
        list.push_back(n);
}

int nextFreeId(const std::vector<LocalNotification>& list, int& next) {
    for (;;) {
        int id = next++;
        if (next <= 0) next = 1;
        if (std::none_of(list.begin(), list.end(), [&](const LocalNotification& e) { return e.id == id; }))
            return id;
    }
}

} // namespace

LocalNotifications& LocalNotifications::instance() {
    return *backend();
}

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
    n.channel = channel.id;
    m_calls.push_back({"channel", n});
}

int RecordingLocalNotifications::schedule(const LocalNotification& notification) {
    LocalNotification n = notification;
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
    LocalNotification n = *it;
    m_scheduled.erase(it);
    onReceived.emit(n);
    return true;
}

// --- Desktop -----------------------------------------------------------------------------------------

DesktopLocalNotifications::DesktopLocalNotifications(std::string path, std::unique_ptr<NotificationSink> sink)
    : m_path(std::move(path)), m_sink(sink ? std::move(sink) : makeDbusNotificationSink()) {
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
    if (!Files::fileExists(m_path)) return;
    std::optional<std::string> text = Files::readText(m_path);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        // Kept as it is: the next schedule writes a fresh one, but a damaged file is not lost before then.
        Log::warningf("Notifications: {} is not a schedule file; starting with none", m_path);
        return;
    }
    for (const auto& e : doc["scheduled"]) {
        if (!e.is_object()) continue;
        LocalNotification n;
        n.id = e.value("id", 0);
        DateTime when;
        if (n.id == 0 || !DateTime::parse(e.value("fireTimeUtc", std::string()), when)) continue;
        n.fireTimeUtc = when;
        n.title = e.value("title", std::string());
        n.text = e.value("text", std::string());
        n.channel = e.value("channel", std::string());
        n.colour = e.value("colour", std::string());
        n.smallIcon = e.value("smallIcon", std::string());
        n.largeIcon = e.value("largeIcon", std::string());
        n.style = e.value("style", 0);
        replaceOrAdd(m_scheduled, n);
        m_nextId = std::max(m_nextId, n.id + 1);
    }
    refreshNextDue();
}

void DesktopLocalNotifications::saveFile() {
    nlohmann::ordered_json doc;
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
    std::string text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    if (!Files::writeText(m_path, text + "\n", WriteMode::Atomic))
        Log::errorf("Notifications: cannot write {}", m_path);
    refreshNextDue();
}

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
    if (m_scheduled.size() != before) saveFile();
}

void DesktopLocalNotifications::cancelAll() {
    bool had = !m_scheduled.empty();
    m_scheduled.clear();
    if (m_sink) m_sink->closeAll();
    if (had || Files::fileExists(m_path)) saveFile();
}

void DesktopLocalNotifications::update(const DateTime& utcNow) {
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
    std::vector<LocalNotification> due;
    for (const auto& n : m_scheduled)
        if (!(utcNow < n.fireTimeUtc)) due.push_back(n);
    bool changed = false;
    for (const auto& n : due) {
        if (!m_sink->send(n)) continue;
        std::erase_if(m_scheduled, [&](const LocalNotification& e) { return e.id == n.id; });
        changed = true;
        onReceived.emit(n);
    }
    if (changed)
        saveFile();
    else
        m_nextDue = utcNow.addSeconds(60);
}

} // namespace engine
