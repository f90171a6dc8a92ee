// Local notifications: reminders scheduled for a time, delivered by the system while the game is away.
//
//     engine::LocalNotifications& n = engine::LocalNotifications::instance();
//     n.registerChannel({"Daily", "Daily", "Daily", 4});
//     int id = n.schedule({0, fireUtc, "Come back!", "Your coins are waiting", "Daily"});
//     n.cancel(id);
//
// Backends: DesktopLocalNotifications keeps the schedule in notifications.json in the data folder (written
// atomically) and, while the game runs (minimised included), hands due entries to the desktop's
// notification service over D-Bus (org.freedesktop.Notifications); with no session bus they stay in the
// file and one line says so. A click on a delivered reminder while the game runs (the notification's
// default action) becomes openedFrom(); with the game closed the desktop has nothing to open. The file is
// read only when it is a regular file of at most MAX_FILE_BYTES; an entry it cannot read is skipped with
// one line and written back as it was. RecordingLocalNotifications keeps them in memory for tests and can
// deliver one. The default keeps nothing.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // 4: high
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int id = 0;           // 0: the service picks one
    DateTime fireTimeUtc; // UTC
    std::string title;
    std::string text;
    std::string channel;
    // How a phone would draw it; kept and passed on where the service can use them.
    std::string colour;    // "4A8AFF"
    std::string smallIcon; // "notif_icon_sml"
    std::string largeIcon;
    int style = 0; // 2: big text
    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    static LocalNotifications& instance();
    static void setBackend(std::unique_ptr<LocalNotifications> backend);

    virtual void registerChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& channels() const { return m_channels; }

    // Returns the id it is scheduled under (the given one, or a new one when 0); replaces an entry with
    // the same id.
    virtual int schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;
    // Cancels every scheduled one and takes down those on show.
    virtual void cancelAll() = 0;
    virtual std::vector<LocalNotification> scheduled() const = 0;

    // The notification the game was opened from, if any.
    virtual std::optional<LocalNotification> openedFrom() const { return std::nullopt; }
    // A notification delivered while the game runs; a backend raises it through receive().
    OwnedSignal<LocalNotifications, const LocalNotification&> onReceived;

    // Called once a frame (ServicesSystem) with the current UTC time.
    virtual void update(const DateTime&) {}

protected:
    void receive(const LocalNotification& notification) { onReceived.emit(notification); }

private:
    std::vector<NotificationChannel> m_channels;
};

class NullLocalNotifications final : public LocalNotifications {
public:
    int schedule(const LocalNotification& n) override { return n.id; }
    void cancel(int) override {}
    void cancelAll() override {}
    std::vector<LocalNotification> scheduled() const override { return {}; }
};

class RecordingLocalNotifications final : public LocalNotifications {
public:
    struct Call {
        std::string what;               // "schedule", "cancel", "cancelAll", "channel"
        LocalNotification notification; // schedule; cancel carries the id
    };
    void registerChannel(const NotificationChannel& channel) override;
    int schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<LocalNotification> scheduled() const override { return m_scheduled; }
    std::optional<LocalNotification> openedFrom() const override { return m_openedFrom; }

    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    void setOpenedFrom(std::optional<LocalNotification> n) { m_openedFrom = std::move(n); }
    // Sends onReceived for the scheduled entry (false when there is none) and takes it off the schedule.
    bool deliver(int id);

private:
    std::vector<Call> m_calls;
    std::vector<LocalNotification> m_scheduled;
    std::optional<LocalNotification> m_openedFrom;
    int m_nextId = 1;
};

// Where the desktop backend hands a due notification: the desktop's notification service.
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    // False when the service cannot be reached (the entry stays scheduled).
    virtual bool available() = 0;
    virtual bool send(const LocalNotification& notification) = 0;
    // Takes down what this sink has put on show.
    virtual void closeAll() {}
    // Once a frame: takes in the service's answers (a click on one on show calls `clicked`).
    virtual void update() {}

    // The player clicked a notification this sink put on show (its default action).
    std::function<void(const LocalNotification&)> clicked;
};

// org.freedesktop.Notifications on the session bus, through GDBus. Connects on first use.
std::unique_ptr<NotificationSink> makeDbusNotificationSink(std::string appName = "Tibbet Run");

class DesktopLocalNotifications final : public LocalNotifications {
public:
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    // Entries that cannot be read, named one by one in the warnings; the rest are counted in one line.
    static constexpr int UNREADABLE_NAMED = 5;

    // path: the schedule file; sink: where due entries go (null: D-Bus).
    explicit DesktopLocalNotifications(std::string path, std::unique_ptr<NotificationSink> sink = nullptr);
    ~DesktopLocalNotifications() override;
    // notifications.json in App::persistentDataPath().
    static std::unique_ptr<DesktopLocalNotifications> inDataFolder();

    int schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    void cancelAll() override;
    std::vector<LocalNotification> scheduled() const override { return m_scheduled; }
    void update(const DateTime& utcNow) override;
    // The reminder last clicked while the game ran.
    std::optional<LocalNotification> openedFrom() const override { return m_openedFrom; }
    const std::string& path() const { return m_path; }

private:
    void loadFile();
    void saveFile();
    void refreshNextDue();

    std::string m_path;
    std::unique_ptr<NotificationSink> m_sink;
    std::vector<LocalNotification> m_scheduled;
    // The entries of the file that could not be read, as JSON text: not ours to drop, so every save
    // writes them back after the schedule.
    std::vector<std::string> m_unreadable;
    std::optional<DateTime> m_nextDue;
    std::optional<LocalNotification> m_openedFrom;
    int m_nextId = 1;
    bool m_noBusLogged = false;
};

} // namespace engine
