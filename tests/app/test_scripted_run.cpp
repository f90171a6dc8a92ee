// Scripted runs of the whole game, headless, as the team's end-to-end checks use them.
#include "app/command_line.h"
#include "app/game_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Runs a script file over the whole game, from its first scene, on a fresh data folder.
int runScriptFile(const std::string& path, int frames = 3000) {
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-script-data-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.seed = 7;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.settingsFile = (dir / "no-settings.json").string();
    o.script = path;
    int code = 0;
    {
        app::GameHost host(o);
        code = host.run();
    }
    std::filesystem::remove_all(dir);
    return code;
}

int runScript(const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-script-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "run.txt").string();
    std::ofstream(path) << text;
    int code = runScriptFile(path);
    std::filesystem::remove_all(dir);
    return code;
}

// The team's whole-game flows, kept as scripts a player's path can be read from (tests/app/scripts).
TEST(ScriptedRun, FirstLaunchThroughTheAgeGateTheOptionsAndTheFirstRun) {
    EXPECT_EQ(runScriptFile(std::string(TIBBET_SOURCE_DIR) + "/tests/app/scripts/first_launch.txt", 6000), 0);
}

TEST(ScriptedRun, TheEditorsRoundTripFromTheGameThroughATestRunAndBack) {
    EXPECT_EQ(
        runScriptFile(std::string(TIBBET_SOURCE_DIR) + "/tests/app/scripts/editor_round_trip.txt", 6000), 0);
}

TEST(ScriptedRun, AShortScriptOverTheGameScenePasses) {
    EXPECT_EQ(runScript("# the idle game scene takes keys and swipes\n"
                        "wait 30\n"
                        "key space\n"
                        "swipe left\n"
                        "wait 0.5s\n"
                        "expect-save Coins \"^[0-9]+$\"\n"
                        "quit\n"),
              0);
}

TEST(ScriptedRun, AFailedExpectationExitsWithThree) {
    EXPECT_EQ(runScript("wait 5\nexpect-save Coins \"^-1$\"\n"), 3);
}

TEST(ScriptedRun, AnUnreadableScriptExitsWithTwo) {
    EXPECT_EQ(runScript("wait 5\nexpect-save Coins\n"), 2);
}

} // namespace
