// Runs inside dbus-run-session: starts the stand-in notification service, then lets the desktop
// notifications deliver through it, and plays the player's click on one.
#include "engine/services/notifications.h"

#include "engine/core/clock.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "tests/support/notify_recorder.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace engine;

namespace {

// Sets only what the checks read back; every other field keeps its default. The strings come by
// value and are moved in.
LocalNotification reminder(int id, const DateTime& when, std::string title, std::string text,
                           std::string channel) {
    LocalNotification n;
    n.id = id;
    n.fireTimeUtc = when;
    n.title = std::move(title);
    n.text = std::move(text);
    n.channel = std::move(channel);
    return n;
}

TEST(NotificationsDbus, DeliveryThroughTheSessionBus) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    TempFolder dir;
    std::string received = dir.file("received.txt");
    std::string schedule = dir.file("notifications.json");

    // The recorder has to be on the bus before the first delivery, so the test stops here if it is
    // not ready.
    testsupport::NotifyRecorder recorder(NOTIFY_RECORDER, received);
    ASSERT_TRUE(recorder.ready());

    DateTime now{2026, 6, 15, 12, 0, 0, 0};
    DesktopLocalNotifications n(schedule);
    const LocalNotification due = reminder(4, now, "Daily Reward", "Your coins are waiting", "Daily");
    n.schedule(due);
    // A copy under its own id, so the two entries stay apart in the schedule. Its new title lets
    // the file check below look for the delivered one alone.
    LocalNotification later = due;
    later.id = 5;
    later.title = "Later";
    later.fireTimeUtc = now.addSeconds(3600);
    n.schedule(later);
    // Declared before the connection whose handler refers to it, so it is destroyed after the
    // handler is disconnected.
    int heard = 0;
    ScopedConnection c = n.onReceived.connect([&](const LocalNotification&) { ++heard; });

    // One second early, exactly due, one second past. The last step must not deliver the same
    // entry again: one line and one signal are expected in all.
    n.update(now.addSeconds(-1));
    n.update(now);
    n.update(now.addSeconds(1));
    std::string lines;
    // The recorder's line may arrive a little after the update, so the file is read up to 100
    // times, 20 ms apart, until it holds something.
    for (int i = 0; i < 100 && lines.empty(); ++i) {
        lines = TempFolder::read(received);
        if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The nested finds walk from the first tab to the third, so the text before it is the first
    // three fields.
    EXPECT_EQ(lines.substr(0, lines.find("\t", lines.find("\t", lines.find("\t") + 1) + 1)),
              "Tibbet Run\tDaily Reward\tYour coins are waiting");
    EXPECT_NE(lines.find("desktop-entry='tibbet-run'"), std::string::npos) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << "sent once, and the later one not yet";
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].id, 5);
    EXPECT_EQ(TempFolder::read(schedule).find("Daily Reward"), std::string::npos)
        << "delivered entries leave the file";
    // Cancelling everything also takes down the one on show.
    n.cancelAll();
    // The file is read once, without waiting, so the close must already be recorded when cancelAll
    // returns.
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_NE(TempFolder::read(received).find("\nclose\t1\n"), std::string::npos)
        << TempFolder::read(received);
}

// Runs the game's frames (the backend's per-frame step) until `done`, for at most two seconds.
template <class Done> bool pumpUntil(DesktopLocalNotifications& n, const DateTime& now, Done done) {
    // The time passed in stays the same, so repeated steps make nothing new due; only the bus
    // traffic moves on. The condition is checked before the sleep, so one that already holds costs
    // no wait.
    for (int i = 0; i < 100; ++i) {
        n.update(now);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(NotificationsDbus, AClickOnADeliveredReminderIsWhatTheGameWasOpenedFrom) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    TempFolder dir;
    std::string received = dir.file("received.txt");
    testsupport::NotifyRecorder recorder(NOTIFY_RECORDER, received);
    ASSERT_TRUE(recorder.ready());

    const DateTime now{2026, 6, 15, 12, 0, 0, 0};
    DesktopLocalNotifications n(dir.file("notifications.json"));
    n.schedule(reminder(7, now, "Weekly Reward", "Spin the wheel", "Weekly"));
    ASSERT_TRUE(pumpUntil(n, now, [&] { return !TempFolder::read(received).empty(); }));
    EXPECT_NE(TempFolder::read(received).find("actions=default,"), std::string::npos) << "clickable";
    EXPECT_FALSE(n.openedFrom());

    // Another program on the bus claiming a click on it is not the notification service: ignored.
    GError* error = nullptr;
    // A connection of its own, not the shared one, so the bus gives it a different unique name
    // from the recorder's. That sender name is what can tell the two apart.
    GDBusConnection* other = g_dbus_connection_new_for_address_sync(
        std::getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_TRUE(other) << (error ? error->message : "");
    // With no destination the signal goes to every listener that subscribed to it. The arguments
    // are the notification's number, 1, and the key of the action.
    g_dbus_connection_emit_signal(other, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", 1u, "default"), nullptr);
    // Emitting only queues the message. The flush waits until it is written, so the wait below
    // really tests a signal that was sent.
    g_dbus_connection_flush_sync(other, nullptr, nullptr);
    // Nothing should happen here, so a passing run spends the full two seconds.
    EXPECT_FALSE(pumpUntil(n, now, [&] { return n.openedFrom().has_value(); }));
    g_object_unref(other);

    recorder.click();
    ASSERT_TRUE(pumpUntil(n, now, [&] { return n.openedFrom().has_value(); }));
    // The click names the notification by its bus number, 1, yet the reminder's own id 7 must come
    // back, so the backend has to map one to the other.
    EXPECT_EQ(n.openedFrom()->id, 7);
    EXPECT_EQ(n.openedFrom()->channel, "Weekly");
    EXPECT_EQ(n.openedFrom()->title, "Weekly Reward");
}

} // namespace
