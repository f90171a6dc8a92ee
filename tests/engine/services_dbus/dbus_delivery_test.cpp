// Runs inside dbus-run-session: starts the stand-in notification service, then lets the desktop
// notifications deliver through it.
#include "engine/services/notifications.h"

#include "engine/core/clock.h"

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

TEST(NotificationsDbus, DeliveryThroughTheSessionBus) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    TempFolder dir;
    std::string received = dir.file("received.txt");
    std::string schedule = dir.file("notifications.json");

    testsupport::NotifyRecorder recorder(NOTIFY_RECORDER, received);
    ASSERT_TRUE(recorder.ready());

    DateTime now{2026, 6, 15, 12, 0, 0, 0};
    DesktopLocalNotifications n(schedule);
    LocalNotification due;
    due.id = 4;
    due.fireTimeUtc = now;
    due.title = "Daily Reward";
    due.text = "Your coins are waiting";
    due.channel = "Daily";
    n.schedule(due);
    LocalNotification later = due;
    later.id = 5;
    later.title = "Later";
    later.fireTimeUtc = now.addSeconds(3600);
    n.schedule(later);
    int heard = 0;
    ScopedConnection c = n.onReceived.connect([&](const LocalNotification&) { ++heard; });

    n.update(now.addSeconds(-1));
    n.update(now);
    n.update(now.addSeconds(1));
    std::string lines;
    for (int i = 0; i < 100 && lines.empty(); ++i) {
        lines = TempFolder::read(received);
        if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_NE(TempFolder::read(received).find("\nclose\t1\n"), std::string::npos)
        << TempFolder::read(received);
}

} // namespace
