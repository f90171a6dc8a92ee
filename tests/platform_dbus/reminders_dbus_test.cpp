// Runs inside dbus-run-session: the game's reminders through the desktop notifications, delivered by the
// stand-in notification service when their time comes, and cancelled when the game returns.
#include "platform/notifications_manager.h"
#include "platform/plugin_interface.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/services/notifications.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stand-in service, from "ready" until the test ends.
class Recorder {
public:
    explicit Recorder(std::string out) : m_out(std::move(out)) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string program = NOTIFY_RECORDER;
        char* argv[] = {program.data(), m_out.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buf[5] = {};
        m_ready = m_pid && read(fds[0], buf, 5) == 5 && std::string_view(buf, 5) == "ready";
        close(fds[0]);
    }
    ~Recorder() {
        if (!m_pid) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    bool ready() const { return m_ready; }

private:
    std::string m_out;
    pid_t m_pid = 0;
    bool m_ready = false;
};

} // namespace

TEST(RemindersDbus, MondayRemindersDeliveredAndCancelled) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    const auto dir =
        std::filesystem::temp_directory_path() / ("tibbet-reminders-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string received = (dir / "received.txt").string();
    Recorder recorder(received);
    ASSERT_TRUE(recorder.ready());

    PluginInterface::registerStatics();
    engine::StaticState::resetAll();
    engine::SceneManager::registerScene("reminders", [](engine::Scene&) {});
    engine::HeadlessHarness h(engine::HarnessOptions{.now = {2026, 6, 15, 15, 0, 0, 0}}); // a Monday
    ASSERT_TRUE(h.boot("reminders"));
    engine::LocalNotifications::setBackend(
        std::make_unique<engine::DesktopLocalNotifications>((dir / "notifications.json").string()));
    engine::LocalNotifications& service = engine::LocalNotifications::instance();

    engine::LogCapture log;
    auto* reminders = ZXPlugins::NotificationsManager::Instance();
    reminders->OnApplicationPause(true);
    ASSERT_EQ(service.scheduled().size(), 3u);
    h.step(10);
    EXPECT_EQ(ReadAll(received), "") << "nothing is due yet";

    // Thursday 10:00 passes while the game is away: the three-day reminder arrives, the others wait.
    engine::Clock::advanceFake(2 * 86400 + 19 * 3600 + 1);
    std::string lines;
    for (int i = 0; i < 200 && lines.empty(); ++i) {
        h.step();
        lines = ReadAll(received);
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
    std::filesystem::remove_all(dir);
}
