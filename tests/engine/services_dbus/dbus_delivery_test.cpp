// Runs inside dbus-run-session: starts the stand-in notification service, then lets the desktop
// notifications deliver through it.
#include "engine/services/notifications.h"

#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace engine;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The service, running until the test ends.
class Recorder {
public:
    explicit Recorder(std::string out) : m_out(std::move(out)) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::string program = NOTIFY_RECORDER;
        char* argv[] = {program.data(), m_out.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        char buf[16] = {};
        // "ready" once it owns the name.
        m_ready = m_pid && read(pipeFds[0], buf, 5) == 5 && std::string(buf, 5) == "ready";
        close(pipeFds[0]);
    }
    ~Recorder() {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    bool ready() const { return m_ready; }

private:
    std::string m_out;
    pid_t m_pid = 0;
    bool m_ready = false;
};

TEST(NotificationsDbus, DeliveryThroughTheSessionBus) {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run me under dbus-run-session";
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-dbus-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string received = (dir / "received.txt").string();
    std::string schedule = (dir / "notifications.json").string();

    Recorder recorder(received);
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
        lines = readAll(received);
        if (lines.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lines.substr(0, lines.find("\t", lines.find("\t", lines.find("\t") + 1) + 1)),
              "Tibbet Run\tDaily Reward\tYour coins are waiting");
    EXPECT_NE(lines.find("desktop-entry='tibbet-run'"), std::string::npos) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << "sent once, and the later one not yet";
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(n.scheduled().size(), 1u);
    EXPECT_EQ(n.scheduled()[0].id, 5);
    EXPECT_EQ(readAll(schedule).find("Daily Reward"), std::string::npos)
        << "delivered entries leave the file";
    // Cancelling everything also takes down the one on show.
    n.cancelAll();
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_NE(readAll(received).find("\nclose\t1\n"), std::string::npos) << readAll(received);
    std::filesystem::remove_all(dir);
}

} // namespace
