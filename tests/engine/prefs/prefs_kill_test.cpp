// A process killed mid-save must leave a store that opens and holds the whole of its last completed save.
#include "engine/prefs/prefs.h"

#include "engine/core/log.h"
#include "prefs_test_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::Prefs;

namespace {

constexpr int SLOTS = 16;

// Save 17 writes "slot 1" again, over save 1, so the slots hold the last 16 saves.
std::string slotKey(int n) {
    return "slot " + std::to_string(n % SLOTS);
}

// Save number n sets these; a reader that finds counter == n can tell whether all of save n arrived.
void writeSave(int n) {
    Prefs::setInt("counter", n);
    Prefs::setInt(slotKey(n), n);
    Prefs::setFloat("half", static_cast<float>(n) * 0.5f);
    // The run of quotes changes length with n: save 53 ends in 3 of them, save 50 in none.
    Prefs::setString("text", "save #" + std::to_string(n) + std::string(static_cast<size_t>(n % 50), '\''));
    if (n % 2 == 0)
        Prefs::setInt("even", n);
    else
        Prefs::deleteKey("even");
}

// Checks that the store holds save n whole, with nothing missing and nothing left from an earlier
// one.
void expectSave(int n) {
    if (n == 0) { // killed before its first save
        EXPECT_FALSE(Prefs::hasKey("counter"));
        return;
    }
    EXPECT_EQ(Prefs::getInt("counter", -1), n);
    // For n = 20 this checks saves 5 to 20, one per slot; for n = 5 only 1 to 5 exist.
    for (int k = std::max(1, n - SLOTS + 1); k <= n; ++k)
        EXPECT_EQ(Prefs::getInt(slotKey(k), -1), k);
    EXPECT_EQ(Prefs::getFloat("half", -1.0f), static_cast<float>(n) * 0.5f);
    EXPECT_EQ(Prefs::getString("text"),
              "save #" + std::to_string(n) + std::string(static_cast<size_t>(n % 50), '\''));
    EXPECT_EQ(Prefs::hasKey("even"), n % 2 == 0);
}

// Leaves only through _exit, so the forked copy never returns into the test runner or runs its
// exit handlers.
[[noreturn]] void childLoop(const std::string& db, int reportFd) {
    engine::Log::setConsoleEnabled(false);
    if (!Prefs::openSqlite(db)) _exit(3);
    // Goes on from the save found in the store, so numbers keep rising from round to round.
    for (int n = Prefs::getInt("counter") + 1;; ++n) {
        writeSave(n);
        if (!Prefs::save()) _exit(4);
        const int32_t done = n;
        // Sent only after save() succeeded, so a number in the pipe proves that save was
        // completed.
        if (write(reportFd, &done, sizeof done) != sizeof done) _exit(5);
    }
}

} // namespace

TEST(PrefsKill, LastCompletedSaveSurvivesKill9) {
    engine::Log::setConsoleEnabled(false);
    PrefsTestDir dir;
    const std::string db = dir.file("prefs.db");
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> delayUs(2000, 40000);

    int lastReported = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            childLoop(db, fds[1]);
        }
        // With this write end still open, the read loop below would never see the end of the pipe
        // and would hang.
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped its file locks are gone, and what it wrote to the pipe can
        // still be read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << WEXITSTATUS(status);

        int32_t value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value)
            lastReported = value;
        close(fds[0]);

        ASSERT_TRUE(Prefs::openSqlite(db));
        // The save that was being reported when the kill came may have completed too.
        const int found = Prefs::getInt("counter");
        // Killed between committing save 12 and reporting it, the child leaves 11 as last reported
        // and 12 in the store.
        ASSERT_TRUE(found == lastReported || found == lastReported + 1)
            << "found save " << found << ", last reported " << lastReported;
        expectSave(found);
        // The next child starts at found + 1, even if save found was never reported.
        lastReported = found;
        Prefs::close();
    }
    // Without this, a run in which every child died before its first save would pass.
    EXPECT_GT(lastReported, 0);
    Prefs::useMemory();
}
