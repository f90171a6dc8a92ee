// Scripted runs of the whole game, headless, as the team's end-to-end checks use them.
#include "app/command_line.h"
#include "app/game_host.h"

#include "foundation/save_data.h"

#include "engine/prefs/prefs.h"

#include "tests/support/privacy_answered.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// A player's store before the game starts: what an earlier session left in the data folder.
using Seed = std::function<void()>;

// Runs a script file over the whole game, from its first scene, on a fresh data folder (seeded first when
// `seed` is given) with the settings file's text `settings` (none when empty).
int runScriptFile(const std::string& path, int frames = 3000, const Seed& seed = {},
                  const std::string& settings = {}) {
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-script-data-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.frames = frames;
    o.seed = 7;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.settingsFile = (dir / "settings.json").string();
    if (!settings.empty()) std::ofstream(o.settingsFile) << settings;
    if (seed) {
        std::filesystem::create_directories(o.dataDir);
        std::filesystem::permissions(o.dataDir, std::filesystem::perms::owner_all);
        EXPECT_TRUE(engine::Prefs::openSqlite(o.dataDir + "/prefs.db"));
        seed();
        SaveData::SaveAll();
        engine::Prefs::useMemory();
    }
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

// A player past both tutorials and the age gate.
void seedReturningPlayer() {
    SaveData::SetCompletedTutorial(true);
    SaveData::SetCompletedResTutorial(true);
    answerAgeGateAndConsent();
}

TEST(ScriptedRun, FourDeathsWithoutARestartAndTheBackKeyOnTheRatePrompt) {
    EXPECT_EQ(runScriptFile(std::string(TIBBET_SOURCE_DIR) + "/tests/app/scripts/four_deaths_rate_prompt.txt",
                            60 * 60 * 6, seedReturningPlayer, R"({"ads": false})"),
              0);
}

TEST(ScriptedRun, ACoinVideoOnTheDeathScreenAndTheBackKeyOnItsNotice) {
    EXPECT_EQ(runScriptFile(std::string(TIBBET_SOURCE_DIR) + "/tests/app/scripts/death_coin_video_notice.txt",
                            60 * 60 * 4, seedReturningPlayer,
                            R"({"ad_load_delay": 0, "ad_auto_close": 1, "ad_rewarded_seconds": 1})"),
              0);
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
