// Runs inside dbus-run-session: the game's reminders through the desktop notifications, delivered by the
// stand-in notification service when their time comes, and cancelled when the game returns.
#include "platform/notifications_manager.h"
#include "platform/plugin_interface.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/services/notifications.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/notify_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

TEST(RemindersDbus, MondayRemindersDeliveredAndCancelled) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    const TempFolder dir;
    const std::string received = dir.file("received.txt");
    testsupport::NotifyRecorder recorder(NOTIFY_RECORDER, received);
    ASSERT_TRUE(recorder.ready());

    PluginInterface::registerStatics();
    engine::StaticState::resetAll();
    engine::SceneManager::registerScene("reminders", [](engine::Scene&) {});
    engine::HeadlessHarness h(engine::HarnessOptions{.now = {2026, 6, 15, 15, 0, 0, 0}}); // a Monday
    ASSERT_TRUE(h.boot("reminders"));
    engine::LocalNotifications::setBackend(
        std::make_unique<engine::DesktopLocalNotifications>(dir.file("notifications.json")));
    engine::LocalNotifications& service = engine::LocalNotifications::instance();

    engine::LogCapture log;
    auto* reminders = ZXPlugins::NotificationsManager::Instance();
    reminders->OnApplicationPause(true);
    ASSERT_EQ(service.scheduled().size(), 3u);
    h.step(10);
    EXPECT_EQ(TempFolder::read(received), "") << "nothing is due yet";

    // Thursday 10:00 passes while the game is away: the three-day reminder arrives, the others wait.
    engine::Clock::advanceFake(2 * 86400 + 19 * 3600 + 1);
    std::string lines;
    for (int i = 0; i < 200 && lines.empty(); ++i) {
        h.step();
        lines = TempFolder::read(received);
        if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(lines.empty()) << (log.contains("no desktop notification service") ? "no session bus" : "");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_TRUE(lines.find("Tibbet misses you!") != std::string::npos ||
                lines.find("Coins are piling up") != std::string::npos)
        << lines;
    EXPECT_EQ(service.scheduled().size(), 2u);

    // Back in the game: every reminder goes, also the one on show.
    reminders->OnApplicationPause(false);
    EXPECT_TRUE(service.scheduled().empty());
    EXPECT_TRUE(ZXPlugins::NotificationsManager::NotificationIDS().Items().empty());

    // Muted: going away again leaves nothing.
    ZXPlugins::NotificationsManager::SetNotificationsMute(true);
    reminders->OnApplicationPause(true);
    EXPECT_TRUE(service.scheduled().empty());
    engine::LocalNotifications::setBackend(nullptr);
}
