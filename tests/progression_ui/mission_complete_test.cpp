// The mission-complete screen's main paths and the badges.
#include "progression_ui/mission_complete_menu.h"

#include "progression/mission.h"

#include "tests/progression_ui/progression_screens.h"

namespace {

using MissionComplete = ProgressionScreens;

TEST_F(MissionComplete, ThreeUnfinishedMissionsGoStraightBackToTheDeathScreen) {
    launch();
    MissionCompleteMenu* menu = missionCompleteMenu();
    ASSERT_TRUE(menu);
    menus().PushMenu(menu);
    harness->step(1);
    EXPECT_EQ(text("MissionCompleteMenu/MissionTabs0/Description"), "Collect 500  coins.");
    EXPECT_EQ(text("MissionCompleteMenu/MissionTabs0/Progress"), "0 / 500");
    EXPECT_EQ(text("MissionCompleteMenu/Rank/Rank"), "RANK 1");
    harness->step(60); // the rows slide in, none is complete, the screen slides away
    // The screen counts as gone if its panel is hidden or if another menu is on top; either is
    // enough.
    EXPECT_FALSE(menu->IsPanelShowing() && menus().PeekMenu() == menu);
    EXPECT_EQ(Mission::CurrentRank, 1);
    EXPECT_EQ(Mission::StarsInRank, 0);
}

TEST_F(MissionComplete, ACompletedMissionsStarFliesAndTheRankRisesOnlyWithTheSet) {
    launch();
    MissionCompleteMenu* menu = missionCompleteMenu();
    ASSERT_TRUE(menu);
    // 500 is exactly the first mission's goal, so that one is complete before the screen opens and
    // the other two are not.
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    menus().PushMenu(menu);
    harness->step(60 * 5);
    EXPECT_EQ(Mission::CurrentRank, 1) << "one mission of three: no new rank";
    // The star may be counted on either of the two rank displays, depending on how far the slide
    // has got, so the sum is checked.
    EXPECT_EQ(menu->Rank.starsInRank + menu->SlideInRank.starsInRank, 1);
}

TEST_F(MissionComplete, BadgesByLevelAndMoreComingSoonOtherwise) {
    launch();
    MissionBadges* badges = MissionBadges::Instance;
    ASSERT_TRUE(badges);
    // Badges come in bands of five levels: 1 to 5 share one and 6 starts the next. Levels outside
    // the map, such as 0 and 21, get the placeholder.
    EXPECT_NE(badges->GetBadgeAtLevel(1), badges->MoreComingSoon.get());
    EXPECT_EQ(badges->GetBadgeAtLevel(1), badges->GetBadgeAtLevel(5));
    EXPECT_NE(badges->GetBadgeAtLevel(5), badges->GetBadgeAtLevel(6));
    EXPECT_EQ(badges->GetBadgeAtLevel(21), badges->MoreComingSoon.get());
    EXPECT_EQ(badges->GetBadgeAtLevel(0), badges->MoreComingSoon.get());
    // This instance has only the placeholder set, so a lookup that finds no map must fall back to
    // it.
    MissionBadges fresh;
    fresh.MoreComingSoon = badges->MoreComingSoon;
    EXPECT_EQ(fresh.GetBadgeAtLevel(1), badges->MoreComingSoon.get()) << "before the map is built";
}

} // namespace
