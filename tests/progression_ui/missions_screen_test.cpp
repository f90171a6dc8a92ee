// The missions screen through the UI driver: a fresh store, skipping with and without the coins (the
// not-enough overlay and the back key), a completed set replaced at once and after a restart, the tabs,
// and the placeholder row.
#include "progression_ui/menu_missions.h"
#include "progression_ui/mission_panel.h"

#include "progression/daily_word.h"
#include "progression/mission.h"
#include "progression/mission_panel_seam.h"

#include "engine/ui/label.h"

#include "tests/progression_ui/progression_screens.h"

namespace {

using MissionsScreen = ProgressionScreens;

// The descriptions are compared in full, including the double space after the number, and amounts
// from a thousand up carry a comma.
TEST_F(MissionsScreen, AFreshStoreShowsTheFirstSetAtSetOne) {
    launch();
    openMissions();
    ASSERT_EQ(menus().PeekMenu(), menus().m_MenuMissions.get());
    EXPECT_EQ(text("MenuMissions//MissionSetText"), "Set 1 - Complete:");
    EXPECT_EQ(text("MenuMissions//ProgressToNext"), "0/3");
    EXPECT_EQ(text("MenuMissions//CurrentMultiplier"), "x0");
    EXPECT_EQ(text("MenuMissions//MissionTabs0/Description"), "Collect 500  coins.");
    EXPECT_EQ(text("MenuMissions//MissionTabs1/Description"), "Swim 1,000  meters.");
    EXPECT_EQ(text("MenuMissions//MissionTabs2/Description"), "Complete a daily word.");
    EXPECT_EQ(text("MenuMissions//MissionTabs0/barHolder/Progress"), "0 / 500");
    EXPECT_EQ(text("MenuMissions//MissionTabs0/SkipMissionGO/costTxt"), "1000");
    EXPECT_TRUE(reachable("MenuMissions//MissionTabs0/SkipMissionGO"));
    EXPECT_FALSE(active("MenuMissions//MissionTabs0/completeTick"));
}

TEST_F(MissionsScreen, SkippingPaysTheCostAndAFinishedSetIsReplacedAtOnceAndAfterARestart) {
    launch();
    // Three skips at 1000 each come out of this, so the balance goes 4000, 3000, then 1000 after
    // the last two.
    SaveData::SetCoins(4000);
    SaveData::SaveCoins();
    openMissions();
    click("MenuMissions//MissionTabs1/SkipMissionGO");
    EXPECT_EQ(SaveData::Coins(), 3000);
    EXPECT_TRUE(active("MenuMissions//MissionTabs1/completeTick"));
    EXPECT_FALSE(active("MenuMissions//MissionTabs1/SkipMissionGO"));
    EXPECT_EQ(text("MenuMissions//MissionTabs1/barHolder/Progress"), "1,000 / 1,000");
    EXPECT_EQ(text("MenuMissions//ProgressToNext"), "1/3");
    // The second and third skips complete the set. The new one takes its place at once, so the
    // counter below reads 0/3 and never stays at 3/3.
    click("MenuMissions//MissionTabs0/SkipMissionGO");
    click("MenuMissions//MissionTabs2/SkipMissionGO");
    EXPECT_EQ(SaveData::Coins(), 1000);
    EXPECT_EQ(text("MenuMissions//MissionSetText"), "Set 2 - Complete:");
    EXPECT_EQ(text("MenuMissions//MissionTabs0/Description"), "Jump 20  times in one run.");
    EXPECT_EQ(text("MenuMissions//ProgressToNext"), "0/3");

    // Killed at once and launched again: the new set, the rank and the coins were stored with the skip.
    launch();
    // The test itself saved nothing after the skips, so the set and the coins read here show what
    // the skips stored.
    openMissions();
    EXPECT_EQ(text("MenuMissions//MissionSetText"), "Set 2 - Complete:");
    EXPECT_EQ(text("MenuMissions//MissionTabs1/Description"), "Pick Up 5 Powerups.");
    EXPECT_EQ(SaveData::Coins(), 1000);
}

TEST_F(MissionsScreen, TooFewCoinsOpenTheOverlayWithTheShortfallAndBackClosesOnlyIt) {
    launch();
    // The skip costs 1000, so 300 coins leave a shortfall of 700, and that is the amount the
    // overlay is given instead of the full price.
    SaveData::SetCoins(300);
    openMissions();
    click("MenuMissions//MissionTabs0/SkipMissionGO");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->shows, 1);
    EXPECT_EQ(overlay->shownCost, 700);
    EXPECT_TRUE(menus().morePopupOpen);
    // A refused skip must change nothing: the coins stay and the mission is still open.
    EXPECT_EQ(SaveData::Coins(), 300);
    EXPECT_FALSE(Mission::At(0)->IsComplete());

    // The overlay takes the first back key. Its popup flag must drop with it, while the missions
    // screen stays both on top of the stack and showing.
    pressBack();
    EXPECT_FALSE(menus().morePopupOpen);
    EXPECT_FALSE(overlay->IsPanelShowing());
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMissions.get()) << "the screen stays";
    EXPECT_TRUE(menus().m_MenuMissions->IsPanelShowing());

    // The next back leaves for the main menu after the slide.
    pressBack();
    // The screen slides out before it leaves the stack, so the top menu is checked only after
    // these frames.
    harness->step(30);
    EXPECT_NE(menus().PeekMenu(), menus().m_MenuMissions.get());
}

TEST_F(MissionsScreen, TheTabsSwapTheirContents) {
    launch();
    openMissions();
    EXPECT_TRUE(active("MenuMissions//MissionTab"));
    EXPECT_FALSE(active("MenuMissions//DailyTaskTab"));
    click("MenuMissions//DailyTask");
    EXPECT_FALSE(active("MenuMissions//MissionTab"));
    EXPECT_TRUE(active("MenuMissions//DailyTaskTab"));
    // missionGO and dailyGO run opposite to the open tab: with the daily tab open, missionGO is on
    // and dailyGO is off.
    EXPECT_TRUE(active("MenuMissions//missionGO"));
    EXPECT_FALSE(active("MenuMissions//dailyGO"));
    click("MenuMissions//Missions");
    EXPECT_TRUE(active("MenuMissions//MissionTab"));
}

TEST_F(MissionsScreen, APlaceholderRowShowsOnlyItsDescription) {
    launch();
    openMissions();
    auto* panel = menus().m_MenuMissions->getComponentInChildren<MissionPanel>(true);
    ASSERT_TRUE(panel);
    // A reference, so the updates below act on the row in the live panel, the same one that the UI
    // paths read.
    MissionTabObject& row = panel->MissionTabs[0];
    // Filling the row with a real mission gives the placeholder something to clear; on an empty
    // row, leftovers would go unnoticed.
    row.UpdateWithMission(Mission::At(7), true); // a real mission first: progress, stars, cost
    EXPECT_FALSE(text("MenuMissions//MissionTabs0/barHolder/Progress").empty());
    row.UpdateWithMission(Mission::At(59), true);
    EXPECT_EQ(text("MenuMissions//MissionTabs0/Description"), "More Missions Coming Soon.");
    // The progress label has to be emptied as well, not just hidden along with barHolder.
    EXPECT_EQ(row.Progress->text(), "");
    EXPECT_FALSE(active("MenuMissions//MissionTabs0/Stars0"));
    EXPECT_FALSE(active("MenuMissions//MissionTabs0/SkipMissionGO"));
    EXPECT_FALSE(active("MenuMissions//MissionTabs0/barHolder"));
    EXPECT_FALSE(active("MenuMissions//MissionTabs0/completeTick"));
}

TEST_F(MissionsScreen, ThePauseMenuBuildsItsOwnPanelThroughTheSeam) {
    launch();
    // The holder is created beside the missions screen, under the same parent, so the UI paths
    // below can start from its name.
    engine::GameObject* holder =
        engine::GameObject::create("PausePanelHolder", menus().m_MenuMissions->transform()->parent());
    engine::GameObject* panel = MissionPanelSeam::seam().BuildMissionPanel(holder->transform());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->name(), "MissionPanel");
    // The progress is added after the panel is built, so the 120 appears only if the panel is
    // brought up to date when it is shown.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 120);
    MissionPanelSeam::seam().ShowMissionPanel(panel);
    EXPECT_EQ(text("PausePanelHolder/MissionPanel/MissionTabs0/barHolder/Progress"), "120 / 500");
    EXPECT_EQ(text("PausePanelHolder/MissionPanel/SetLine/MissionSetText"), "Set 1 - Complete:");
    ASSERT_TRUE(DailyWord::Manager);
    // No letter has been collected yet, so the word's progress is an empty string.
    EXPECT_EQ(DailyWord::Manager->GetCurrentProgress(), "");
}

} // namespace
