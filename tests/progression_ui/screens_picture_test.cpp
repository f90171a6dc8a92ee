// The progression screens drawn for real through SDL's offscreen driver, at the phone sizes the game is
// laid out for, saved as pictures to look at; a few pixels say the screens are drawn where the driver
// finds their buttons.
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/mission_complete_menu.h"

#include "tests/progression_ui/offscreen_pictures.h"

namespace {

class ScreensPicture : public OffscreenPictures {};

TEST_P(ScreensPicture, MissionsDailyWordAndMissionComplete) {
    const auto [w, h] = GetParam();
    launch(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SaveData::SetCoins(2500);
    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 230);
    openMissions();
    picture("missions_" + size);
    // The skip button is drawn in its green where the driver would press it.
    const float scale = static_cast<float>(h) / 1136.0f;
    const engine::Color skip =
        pixelAt("MenuMissions//MissionTabs0/SkipMissionGO", engine::Vec2(0, -22 * scale));
    EXPECT_GT(skip.g, skip.r) << size;
    EXPECT_GT(skip.g, skip.b) << size;

    DailyWord& word = DailyTaskManager::Manager->word();
    word.m_WordLetterIndex = std::min<int>(2, static_cast<int>(word.m_CurrentWord.size()) - 1);
    word.CurrentDay = 2;
    word.DaysSinceStarting = 2;
    SaveData::SetUnopenedMegaBoxes(1);
    click("MenuMissions//DailyTask");
    menus().m_MenuMissions->Show();
    harness->step(30);
    picture("daily_" + size);

    menus().PopMenu(false);
    MissionCompleteMenu* complete = missionCompleteMenu();
    ASSERT_TRUE(complete);
    menus().PushMenu(complete);
    harness->step(40);
    picture("mission_complete_" + size);
}

// The pause menu of the whole game scene: the progression's missions panel above the daily word.
TEST_P(ScreensPicture, ThePauseMenuWithTheMissionsPanel) {
    const auto [w, h] = GetParam();
    launchGame(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    harness->step(3);
    ASSERT_TRUE(NMenuManager::Manager);
    menus().DisplayPauseMenu();
    harness->step(30);
    EXPECT_TRUE(active("MenuPause//missionPanel/MissionPanel"));
    picture("pause_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensPicture, TIBBET_PHONE_SIZES);

} // namespace
