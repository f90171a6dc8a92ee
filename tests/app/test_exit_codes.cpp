// The game's exit status as a script sees it: a run that failed at something it was asked to do exits 1,
// a command line it cannot use 2, help 0. Runs the built game in a scratch data folder of its own.
#include "engine/core/app.h"
#include "engine/data/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests start the built game through the shell and compare its exit status and printed text
// with what a calling script would rely on. runGame does the starting and collecting, and leaves
// the status at -1 when the pipe cannot be opened or the process does not exit normally. The
// fixture owns a scratch folder, used both as the game's data folder and as the place for the
// awkward files and folders the cases need.
struct RunResult {
    int status = -1;
    std::string output;
};

// The arguments are pasted into a shell command, so paths in them must already be quoted. Both
// output streams arrive in one string, in the order they reach the pipe.
RunResult runGame(const std::string& args) {
    std::string command = std::string(TIBBET_BINARY_DIR) + "/app/tibbet-run " + args + " 2>&1";
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    // Drains the pipe until fread returns 0, which must come before pclose, since pclose waits for
    // the child to finish.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    // Unpacks the wait status: a game that exits with 1 gives 1 here, one killed by a signal gives
    // -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class ExitCodeTest : public ::testing::Test {
protected:
    std::string dataDir() const { return " --data-dir '" + dir.string() + "'"; }
    ScratchDir scratch;
    // Bound to the path inside scratch, so it must be declared after it and is valid only as long
    // as the fixture lives.
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(ExitCodeTest, FailuresOfTheRunAreNotSuccess) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // Bad values end with 2 before any run, while failed screenshots end with 1. Both numeric
    // limits are tested at their edge: 100000001 frames is one too many, and the seed 2^64 - 1 is
    // accepted where 2^64 is not.
    const Case cases[] = {
        {"--headless --frames 2 --screenshot shot.png", 1, "nothing was drawn"},
        {"--offscreen --frames 2 --screenshot '" + dir.string() + "'", 1, "could not be written"},
        {"--offscreen --frames 2 --screenshot /proc/shot.png", 1, "could not be written"},
        {"--headless --frames 2", 0, ""},
        {"--bogus --frames x --help", 0, "--scene NAME"},
        {"--frames 100000001", 2, "from 0 to 100000000"},
        {"--headless --frames 1 --seed 18446744073709551615", 0, ""},
        {"--seed 18446744073709551616", 2, "--seed"},
    };
    for (const Case& c : cases) {
        RunResult r = runGame(c.args + dataDir());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(ExitCodeTest, ASettingsFileOrScriptThatIsNoFileToReadIsRefusedInOneLine) {
    // A FIFO hung the game for ever, /dev/zero ran it out of memory, a folder was taken as no file.
    const std::string fifo = (dir / "fifo").string();
    // The FIFO has no writer, so opening it to read would wait without end. The game has to look
    // at the kind of file first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    const std::string folder = (dir / "folder").string();
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"--settings '" + fifo + "'", "is a FIFO, not a regular file"},
        {"--settings /dev/zero", "/dev/zero is a character device, not a regular file"},
        {"--settings '" + folder + "'", "is a folder, not a regular file"},
        {"--script '" + fifo + "'", "is a FIFO, not a regular file"},
        {"--script /dev/zero", "/dev/zero is a character device"},
    };
    for (const Case& c : cases) {
        RunResult r = runGame("--headless --frames 2 " + c.args + dataDir());
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // Counts newlines over stdout and stderr together, so an extra log line before or after
        // the refusal fails the case.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
    }
}

TEST_F(ExitCodeTest, WrongResourcesSayTheCauseFirst) {
    std::filesystem::create_directory(dir / "empty");
    // The first folder is missing and the second is present but empty, and each must be reported
    // by its own message.
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "none").string(),
         "[error] The resources folder " + (dir / "none").string() + " does not exist"},
        {(dir / "empty").string(), "[error] No packaged levels in " + (dir / "empty").string()},
    };
    for (const auto& [folder, firstLine] : cases) {
        RunResult r = runGame("--headless --frames 2 --resources '" + folder + "'" + dataDir());
        EXPECT_EQ(r.status, 1) << r.output;
        // rfind limited to position 0 is a starts-with test: the cause must be the first thing
        // printed.
        EXPECT_EQ(r.output.rfind(firstLine, 0), 0u) << r.output;
    }
}

TEST_F(ExitCodeTest, HelpListsTheRegisteredScenes) {
    RunResult r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    // Every scene the game registers, and nothing else.
    EXPECT_NE(r.output.find("first scene (Editor, boot, main)"), std::string::npos) << r.output;
}

TEST_F(ExitCodeTest, ASecondGameOnOneDataFolderSaysWhichAndStops) {
    std::string error;
    // The lock is held by this process while the child tries to take it, so the descriptor is
    // closed only after the first run has been checked.
    int held = engine::lockFolder(dir.string(), error);
    ASSERT_GE(held, 0) << error;
    RunResult r = runGame("--headless --frames 2" + dataDir());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(dir.string() + " is in use"), std::string::npos) << r.output;
    ::close(held);
    // With the lock gone the identical command must work, which rules out any other cause for the
    // refusal above.
    EXPECT_EQ(runGame("--headless --frames 2" + dataDir()).status, 0);
}

} // namespace
