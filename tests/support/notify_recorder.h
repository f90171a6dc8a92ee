// For the tests that run inside dbus-run-session: the stand-in notification service (tools/notify_recorder)
// as a child process that owns the notification name from "ready" until the helper goes.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

// The service writes what it receives to out; it is ready once it owns the name.
class NotifyRecorder {
public:
    NotifyRecorder(std::string program, std::string out)
        : m_program(std::move(program)), m_out(std::move(out)) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char* argv[] = {m_program.data(), m_out.data(), nullptr};
        if (posix_spawn(&m_pid, m_program.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buf[5] = {};
        m_ready = m_pid && read(fds[0], buf, 5) == 5 && std::string_view(buf, 5) == "ready";
        close(fds[0]);
    }
    ~NotifyRecorder() {
        if (!m_pid) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    NotifyRecorder(const NotifyRecorder&) = delete;
    NotifyRecorder& operator=(const NotifyRecorder&) = delete;
    bool ready() const { return m_ready; }
    // The player clicks the notification the service showed last.
    void click() const {
        if (m_pid) kill(m_pid, SIGUSR1);
    }

private:
    std::string m_program;
    std::string m_out;
    pid_t m_pid = 0;
    bool m_ready = false;
};

} // namespace testsupport
