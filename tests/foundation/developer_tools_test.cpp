/*
 * Checks the developer helpers: picking a free screenshot name, finding tagged comments in source
 * text, and running shortcuts that change the game. The file tests use relative paths, so their
 * fixture moves the process into a scratch folder and back. The shortcut test works on
 * process-wide state instead: prefs, the time scale and an installed targets object.
 */
#include "foundation/developer_tools.h"
#include "foundation/save_data.h"
#include "foundation/todo_parser.h"

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        old = fs::current_path();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("foundation_dev_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so the process is not left in a directory that is
        // gone.
        fs::current_path(old);
        fs::remove_all(dir);
    }
    fs::path old, dir;
};

TEST_F(InTempDir, ScreenshotIndexMovesPastExistingFiles) {
    fs::create_directories("Screenshots");
    for (int i : {0, 1, 2})
        std::ofstream("Screenshots/Screenshot-" + std::to_string(i) + ".png") << "old";
    ScreenShotUtility shots;
    EXPECT_EQ(shots.NextScreenshotPath(), "Screenshots/Screenshot-3.png");
    EXPECT_EQ(shots.index, 3);
}

TEST_F(InTempDir, CommentScannerFindsTaggedCommentsWithTheirLines) {
    std::ofstream("a.cpp") << "int x; // TODO fix this\nfoo();\n//todo: lower case\nurl = \"http://x\";\n";
    Todo::ScriptsParser parser("a.cpp", {"TODO"});
    auto entries = parser.Parse();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, " fix this");
    EXPECT_EQ(entries[0].Line, 1);
    EXPECT_EQ(entries[1].Text, ": lower case");
    EXPECT_EQ(entries[1].Line, 3);
    EXPECT_TRUE(Todo::ScriptsParser("missing.cpp", {"TODO"}).Parse().empty());
}

TEST(ShortcutManager, ShortcutsChangeTheGame) {
    // Must come before the Highscore shortcut, which saves a best score through the prefs.
    engine::Prefs::useMemory();
    using T = ShortcutManager::Shortcuts::ShortcutType;
    ShortcutManager::Shortcuts s;
    s.type = T::Highscore;
    s.HighscoreAmount = 4200;
    ShortcutManager::RunShortcut(s);
    EXPECT_FLOAT_EQ(SaveData::BestScore(), 4200);
    s.type = T::TimeScale;
    s.TimeScaleAmount = 0.25f;
    ShortcutManager::RunShortcut(s);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::setTimeScale(1.0f);
    struct Targets : DeveloperToolTargets {
        int toggles = 0;
        void ToggleInvincibility() override { ++toggles; }
    } targets;
    engine::SlotInstall<DeveloperToolTargets> installed{&targets};
    s.type = T::Invincibility;
    ShortcutManager::RunShortcut(s);
    s.type = T::InstaDeath; // no player yet: nothing happens
    ShortcutManager::RunShortcut(s);
    EXPECT_EQ(targets.toggles, 1);
}

} // namespace
