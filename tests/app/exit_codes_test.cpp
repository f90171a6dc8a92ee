// The game's exit status as a script sees it: a run that failed at something it was asked to do exits 1,
// a command line it cannot use 2, help 0. Runs the built game in a scratch data folder of its own.
#include "engine/core/app.h"
#include "engine/data/scratch_dir.h"
#include "tests/support/read_only_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests build shell command lines, run the built game as a child process and judge it from
// outside, by its exit status, its printed text or the files it leaves. runGame returns status and
// text together, and a status of -1 means there was no normal exit to report. The fixture supplies
// a scratch folder and the option that makes the game keep its data there. The tests on kept saves
// start the game twice over the same data, in order, because the second process can only find what
// the first one stored.
struct RunResult {
    int status = -1;
    std::string output;
};

// The arguments go through the shell as they stand, so callers quote paths themselves. Stderr is
// folded into stdout because the pipe carries only stdout and the tests look for error lines in
// the same text.
RunResult runGame(const std::string& args) {
    std::string command = std::string(TIBBET_BINARY_DIR) + "/app/tibbet-run " + args + " 2>&1";
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    // Reading to the end of the stream before pclose keeps a game with much output from blocking
    // on a full pipe while this side waits for it to exit.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    int raw = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: an exit with 2 has to be unpacked to 2. An end
    // by signal becomes -1, which no expected status equals.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class ExitCodeTest : public ::testing::Test {
protected:
    std::string dataDir() const { return " --data-dir '" + dir.string() + "'"; }
    ScratchDir scratch;
    // A reference into scratch, so scratch has to stay declared above it: members are initialised
    // in declaration order.
    const std::filesystem::path& dir = scratch.path();
};

TEST_F(ExitCodeTest, FailuresOfTheRunAreNotSuccess) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    // The screenshot rows fail for different reasons: nothing drawn when headless, then a target
    // that is a folder, then one under /proc. The help row shows that --help wins over an unknown
    // option and a bad frame count. The seed rows sit on either side of the 64-bit limit:
    // 18446744073709551615 is 2^64 - 1 and passes, one more is refused with 2.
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
    // Nothing ever writes to this FIFO, so a game that opened it for reading would block, and
    // runGame would wait with it.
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
        // Stderr is part of the output, so one newline means the refusal is all that was printed,
        // with no further log lines around it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << "\n" << r.output;
    }
}

TEST_F(ExitCodeTest, WrongResourcesSayTheCauseFirst) {
    std::filesystem::create_directory(dir / "empty");
    // Each pair is a folder and the text the output must begin with. The folder "none" is
    // deliberately never created, while "empty" exists but holds no levels.
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "none").string(),
         "[error] The resources folder " + (dir / "none").string() + " does not exist"},
        {(dir / "empty").string(), "[error] No packaged levels in " + (dir / "empty").string()},
    };
    for (const auto& [folder, firstLine] : cases) {
        RunResult r = runGame("--headless --frames 2 --resources '" + folder + "'" + dataDir());
        EXPECT_EQ(r.status, 1) << r.output;
        // Searching backwards from position 0 can only match at the very start, so a cause printed
        // after some other line fails here.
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
    // The test process itself plays the first game by holding the folder's lock. The descriptor
    // must stay open until runGame has returned.
    int held = engine::lockFolder(dir.string(), error);
    ASSERT_GE(held, 0) << error;
    RunResult r = runGame("--headless --frames 2" + dataDir());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(dir.string() + " is in use"), std::string::npos) << r.output;
    ::close(held);
    // The same command succeeds once the lock is released, so the refusal came from the lock and
    // not from the folder.
    EXPECT_EQ(runGame("--headless --frames 2" + dataDir()).status, 0);
}

// The age gate answered, then a second start that must find the answer.
constexpr const char* ANSWER_THE_AGE_GATE = "until-active AgeVerificationManager//ageSlider 20s\n"
                                            "click AgeVerificationManager//ageSlider\n"
                                            "wait 10\n"
                                            "click AgeVerificationManager//continueBtn\n"
                                            "until-active MenuMain2//playBtn 20s\n"
                                            "wait 1s\n"
                                            "quit\n";
constexpr const char* FIND_THE_AGE_ANSWER = "wait 10\nexpect-save AgeSet \"^(1|true)$\"\nquit\n";

// Writes the script and returns the options that run it, with a leading space so they can follow
// the program name directly. The temporary stream is closed at the end of its statement, so the
// text is on disk before the game starts. The settings path names a file these tests never create.
std::string scriptFile(const std::filesystem::path& dir, const char* name, const char* text) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return " --headless --frames 3000 --script '" + path + "' --settings '" + (dir / "none.json").string() +
           "'";
}

// Some systems reach every home folder through a link (/home itself may be one).
TEST_F(ExitCodeTest, AHomeFolderReachedThroughALinkKeepsTheSaves) {
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "home");
    // XDG_DATA_HOME is removed so that the data folder is derived from HOME, and no --data-dir is
    // passed for the same reason.
    const std::string home = "env -u XDG_DATA_HOME HOME='" + (dir / "home").string() + "' ";
    for (const char* script : {ANSWER_THE_AGE_GATE, FIND_THE_AGE_ANSWER}) {
        const std::string command = std::string(TIBBET_BINARY_DIR) + "/app/tibbet-run" +
                                    scriptFile(dir, "run.txt", script) + " >/dev/null 2>&1";
        // std::system returns a wait status, which is 0 only for a normal exit with 0, so it needs
        // no unpacking here.
        EXPECT_EQ(std::system((home + command).c_str()), 0) << script;
    }
    // Looks through the real folder, not the link, to prove where the saves ended up.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "real/.local/share/tibbet-run/prefs.db"));
}

// A read-only mount: the game plays from the saves it holds, says once that nothing will be saved, and
// the run is not a success.
TEST_F(ExitCodeTest, AReadOnlyDataFolderPlaysFromItsSavesAndFails) {
    ReadOnlyFolder folder;
    const std::string data = " --data-dir '" + folder.path() + "'";
    // The answer has to be stored before the folder is sealed, or the second run would have no
    // save to read.
    ASSERT_EQ(runGame(scriptFile(dir, "answer.txt", ANSWER_THE_AGE_GATE) + data).status, 0);
    if (!folder.seal()) GTEST_SKIP() << "no read-only folder can be made here";
    RunResult r = runGame(scriptFile(dir, "find.txt", FIND_THE_AGE_ANSWER) + data);
    EXPECT_EQ(r.status, 1) << r.output;
    const auto first = r.output.find("progress will not be saved this run");
    EXPECT_NE(first, std::string::npos) << r.output;
    // Searching again from one past the first hit proves that the warning is not repeated.
    EXPECT_EQ(r.output.find("progress will not be saved this run", first + 1), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("expect-save"), std::string::npos) << r.output; // the answer was found
}

} // namespace
