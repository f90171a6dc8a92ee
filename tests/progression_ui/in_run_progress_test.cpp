// The pause menu of the whole game scene shows the progression's missions panel and the scene's daily
// word, which the progression screens hand the in-run menus.
#include "progression_screens.h"

#include "menus/in_run/menu_pause.h"
#include "progression/daily_word.h"
#include "progression/mission_panel_seam.h"

#include <cctype>

namespace {

using InRunProgressTest = ProgressionScreens;

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(InRunProgressTest, ThePauseMenuShowsTheMissionPanelAndTheScenesDailyWord) {
    launchGame();
    harness->step(3);
    ASSERT_TRUE(NMenuManager::Manager);
    ASSERT_TRUE(engine::Slot<InRunProgress>::installed());
    ASSERT_TRUE(DailyWord::Manager);
    DailyWord& word = *DailyWord::Manager;
    ASSERT_GE(word.m_CurrentWord.size(), 3u);
    word.m_WordLetterIndex = 2;
    DailyWord::SpawningLetters = true;
    InRunProgress& progress = InRunProgress::get();
    EXPECT_EQ(progress.CurrentWord(), word.m_CurrentWord);
    EXPECT_EQ(progress.LettersCollected(), 2);
    EXPECT_EQ(progress.CurrentProgress(), std::string(word.GetCurrentProgress()));
    EXPECT_TRUE(progress.SpawningLetters());

    menus().DisplayPauseMenu();
    harness->step(30);
    ASSERT_TRUE(active("MenuPause//missionPanel/MissionPanel"));
    EXPECT_FALSE(text("MenuPause//missionPanel/MissionPanel/MissionTabs0/Description").empty());
    EXPECT_FALSE(active("MenuPause//missionPanel/Mission1")); // the plain rows give way to the panel
    EXPECT_EQ(text("MenuPause//wordBack"), upper(word.m_CurrentWord));
    EXPECT_EQ(text("MenuPause//wordFront"), upper(std::string(word.GetCurrentProgress())));
    EXPECT_FALSE(active("MenuPause//wordComplete"));

    // The word done: the completion mark in its place.
    menus().PopMenu();
    harness->step(30);
    DailyWord::SpawningLetters = false;
    menus().DisplayPauseMenu();
    harness->step(30);
    EXPECT_TRUE(active("MenuPause//wordComplete"));
    EXPECT_FALSE(active("MenuPause//wordBack"));
}

} // namespace
