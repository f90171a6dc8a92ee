/*
 * Checks the mission rules: progress, completion, replacement of the current set, rank, skipping,
 * saving and the text shown to the player. Tests push progress in through static calls on Mission,
 * then read back the three current slots, the rank, the recorded notices and the analytics events.
 * Mission's statics, the SaveData caches and the Prefs store are shared by every test, so the
 * fixture rebuilds them around each one. A restart is imitated by fresh(), which clears the
 * statics and loads them again from whichever store is open.
 */
#include "foundation/save_data.h"
#include "progression/mission.h"
#include "progression/mission_hooks.h"

#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using engine::Prefs;

namespace {

// Title and text are joined by a bar so one comparison covers both; shortfalls keeps the coins
// lacking at each refused skip.
struct RecordingHooks : MissionHooks {
    std::vector<std::string> notices;
    std::vector<int> shortfalls;
    void ShowNotification(std::string_view title, std::string_view text) override {
        notices.push_back(std::string(title) + "|" + std::string(text));
    }
    void DisplayNotEnoughCoinsMenu(int shortfall) override { shortfalls.push_back(shortfall); }
};

// Runs on a memory store. A test that needs a file opens one itself and must call fresh() again,
// because the statics loaded in SetUp belong to the store that was replaced.
class MissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::useMemory();
        // Loading comes before the recorders are installed, so nothing from this first load shows
        // up in the notices or the event counts.
        fresh();
        auto h = std::make_unique<RecordingHooks>();
        // Install takes the object over; the raw pointer stays usable until TearDown installs
        // null.
        hooks = h.get();
        MissionHooks::Install(std::move(h));
        auto rec = std::make_unique<engine::RecordingAnalytics>();
        analytics = rec.get();
        engine::Analytics::setBackend(std::move(rec));
    }
    void TearDown() override {
        MissionHooks::Install(nullptr);
        engine::Analytics::setBackend(nullptr);
        Mission::ResetStatics();
        SaveData::ResetCaches();
        Prefs::useMemory();
    }
    // What the game does at launch: the statics as built, then the run controller's load.
    static void fresh() {
        // The order matters: caches are cleared so the load reads the store, the statics return to
        // their built values, LoadAll puts the saved progress on them, and only then is the
        // current set worked out from it.
        SaveData::ResetCaches();
        Mission::ResetStatics();
        Mission::LoadAll();
        Mission::UpdateCurrentMissionSet();
    }
    static std::vector<std::string> current() {
        // The slots hold positions in the mission list, not mission numbers, so each goes through
        // At() to get a name.
        return {Mission::At(Mission::CurrentMissionA)->Name(), Mission::At(Mission::CurrentMissionB)->Name(),
                Mission::At(Mission::CurrentMissionC)->Name()};
    }
    int count(std::string_view event) const {
        int n = 0;
        for (const auto& e : analytics->events())
            n += e.name == event;
        return n;
    }
    // Finishes the first set: 500 coins, 1000 m, a daily word.
    static void finishFirstSet() {
        // Meant for the first set: progress goes by type, and the last of the three calls
        // completes the set and brings in the next one.
        Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
        Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
        Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    }

    RecordingHooks* hooks = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
};

TEST_F(MissionTest, TableHas61EntriesWithTheirCosts) {
    auto list = Mission::MissionList();
    ASSERT_EQ(list.size(), 61u);
    // Names and positions drift apart: position 8 is Mission 10 and position 47 is Mission 50.
    // Code must not work out one from the other.
    EXPECT_EQ(list[8].Name(), "Mission 10");
    EXPECT_EQ(list[8].Cost(), 1750);
    EXPECT_EQ(list[47].Name(), "Mission 50");
    EXPECT_EQ(list[57].Cost(), 5750);
    EXPECT_EQ(list[60].Cost(), 999999999);
    EXPECT_EQ(list[60].Type(), MissionType::NoMoreMissions);
    EXPECT_EQ(Mission::Ranks().size(), 99u);
    // Ranks are stored from zero, so rank n is at n - 1.
    EXPECT_EQ(Mission::Ranks()[98].Name, "RANK 99");
}

TEST_F(MissionTest, FreshInstallShowsTheFirstSetAtRankOne) {
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 1", "Mission 2", "Mission 3"}));
    EXPECT_EQ(Mission::CurrentRank, 1);
    // The multiplier starts one behind the rank and both rise by one with a completed set.
    EXPECT_EQ(Mission::CurrentMultiplier, 0);
}

TEST_F(MissionTest, CompletingASetReplacesAllThreeAndRaisesTheRankOnce) {
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    EXPECT_EQ(hooks->notices, (std::vector<std::string>{"Mission Complete|Collect 500  coins."}));
    EXPECT_EQ(count("award_complete"), 1);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 50); // already done: nothing more
    EXPECT_EQ(count("award_complete"), 1);
    // Progress stays at the goal of 500; the extra 50 is not added.
    EXPECT_FLOAT_EQ(Mission::At(0)->Progress(), 500);

    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 4", "Mission 5", "Mission 6"}));
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    // One event for the set, not one for each of its three missions. It carries level number 1
    // although CurrentRank is already 2.
    EXPECT_EQ(count("level_up"), 1);
    EXPECT_EQ(analytics->events().back().number("level_number"), 1);

    // The replacement was stored with the rank, so a restart without the end-of-run save keeps both.
    fresh();
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 4", "Mission 5", "Mission 6"}));
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(Mission::At(0)->Goal(), 500); // its one row, although it has been completed once
}

TEST_F(MissionTest, RankSurvivesSkipThenQuitOnANewStore) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("progression_skip_" + std::to_string(::getpid()) + ".db"))
            .string();
    std::filesystem::remove(path);
    ASSERT_TRUE(Prefs::openSqlite(path));
    fresh();
    // Written straight to the store after fresh() has emptied the caches, so the coins are read
    // from here.
    Prefs::setInt("Coins", 5000);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 500);
    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    // Two missions are done, so skipping the third costs its 1000 coins and also completes the
    // set. The rank therefore rises inside SkipMission.
    ASSERT_TRUE(Mission::SkipMission(*Mission::At(Mission::CurrentMissionC)));
    EXPECT_EQ(SaveData::Coins(), 4000);
    EXPECT_EQ(Mission::CurrentRank, 2);
    Prefs::close(); // quit

    ASSERT_TRUE(Prefs::openSqlite(path));
    fresh();
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 4", "Mission 5", "Mission 6"}));
    EXPECT_EQ(SaveData::Coins(), 4000);
    Prefs::close();
    std::filesystem::remove(path);
}

TEST_F(MissionTest, SkipWithoutEnoughCoinsShowsTheShortfallAndChangesNothing) {
    Prefs::setInt("Coins", 300);
    Mission* m = Mission::At(Mission::CurrentMissionA);
    EXPECT_FALSE(Mission::SkipMission(*m));
    // The skip costs 1000 and the player has 300, so the menu is told 700.
    EXPECT_EQ(hooks->shortfalls, std::vector<int>{700});
    EXPECT_FLOAT_EQ(m->Progress(), 0);
    EXPECT_EQ(SaveData::Coins(), 300);
}

TEST_F(MissionTest, ProgressIsSavedTruncatedAndOneRunMissionsReset) {
    // 999.6 is below the goal of 1000, so the mission stays open, and the fraction is lost in the
    // save: 999 comes back.
    Mission::AddProgressToMissions(MissionType::RunDistance, 999.6f);
    Mission::At(1)->SetTimesCompleted(2);
    Mission::SaveAll();
    fresh();
    EXPECT_FLOAT_EQ(Mission::At(1)->Progress(), 999);
    EXPECT_EQ(Mission::At(1)->TimesCompleted(), 2) << "saved, and read back after a restart";

    Mission* oneRun = Mission::At(3); // "Mission 4": 20 jumps in one run
    oneRun->SetProgress(12);
    Mission* done = Mission::At(6);
    done->SetProgress(20000); // completes at its goal
    // A one-run mission still under way goes back to 0, while a completed one keeps its progress.
    // The 20000 given to the other was cut to its goal of 10000.
    Mission::ResetOneRunMissions();
    EXPECT_FLOAT_EQ(oneRun->Progress(), 0);
    EXPECT_FLOAT_EQ(done->Progress(), 10000);
    EXPECT_TRUE(done->IsComplete());
}

TEST_F(MissionTest, StoredSlotsThatAreNoValidSetFallBackToTheDefaults) {
    struct Case {
        int a, b, c;
    };
    // A negative position, a position one past the last of 61 entries, and the same mission in two
    // slots. One bad slot discards all three.
    for (const Case& c : {Case{-4, 1, 2}, Case{0, 61, 2}, Case{5, 5, 7}}) {
        SaveData::SetIntSecure("CurrentMissionA", c.a);
        SaveData::SetIntSecure("CurrentMissionB", c.b);
        SaveData::SetIntSecure("CurrentMissionC", c.c);
        Mission::UpdateCurrentMissionSet();
        EXPECT_EQ(current(), (std::vector<std::string>{"Mission 1", "Mission 2", "Mission 3"}));
    }
    // Three different positions inside the list are taken as they stand, so the fallback is not
    // simply used every time.
    SaveData::SetIntSecure("CurrentMissionA", 3);
    SaveData::SetIntSecure("CurrentMissionB", 4);
    SaveData::SetIntSecure("CurrentMissionC", 5);
    Mission::UpdateCurrentMissionSet();
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 4", "Mission 5", "Mission 6"}));
}

TEST_F(MissionTest, AFallbackSetIsNoCompletedSet) {
    finishFirstSet();
    ASSERT_EQ(Mission::CurrentRank, 2);
    const int levelUps = count("level_up");
    // The fallback brings back missions finished a moment ago. Were they still marked complete,
    // loading would count the set as finished again and raise the rank at each launch.
    SaveData::SetIntSecure("CurrentMissionA", 99); // a damaged store
    fresh();
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(count("level_up"), levelUps);
    for (int slot : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC})
        EXPECT_FALSE(Mission::At(slot)->IsComplete()) << slot;
    // A second launch must find a valid set in the store and leave the rank alone once more.
    fresh(); // the mended set was stored
    EXPECT_EQ(Mission::CurrentRank, 2);
    EXPECT_EQ(count("level_up"), levelUps);
}

TEST_F(MissionTest, TheRankStopsAtTwentyWithThePlaceholdersCurrent) {
    // Nineteen sets use up 57 missions and lift the rank from 1 to 20.
    for (int set = 0; set < 19; ++set) {
        // The braces copy the three positions before the loop body runs. When the third mission
        // completes the set and the slots change, the loop still ends with the old set.
        for (int pos : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC}) {
            Mission* m = Mission::At(pos);
            Mission::AddProgressToMissions(m->Type(), static_cast<float>(m->Goal()));
        }
    }
    EXPECT_EQ(Mission::CurrentRank, 20);
    EXPECT_EQ(current(), (std::vector<std::string>{"Mission 60", "Mission 61", "Mission 62"}));
    EXPECT_EQ(Mission::GenerateDescriptionFromMission(*Mission::At(Mission::CurrentMissionB)),
              "More Missions Coming Soon.");
}

TEST(MissionDescription, TextsOfTheKinds) {
    struct Case {
        MissionType type;
        int goal;
        bool oneRun;
        const char* text;
    };
    // Goals in the worded kinds are grouped by thousands, and a one-run mission gets a suffix. A
    // type without wording falls back to its name, or to its number if it has none, with the goal
    // left ungrouped. Some texts ignore the goal: MultPowerUps with 1 reads as 2 powers.
    const Case cases[] = {
        {MissionType::GainPoints, 10000, true, "Score 10,000  points in one run."},
        {MissionType::DailyTask, 1, false, "Complete a daily word."},
        {MissionType::CollectCoins, 500, false, "Collect 500  coins."},
        {MissionType::RunDistance, 25000, false, "Swim 25,000  meters."},
        {MissionType::PlayGame, 3, false, "Play the game3 times."},
        {MissionType::SpendCoins, 1000, false, "Spend 1,000 coins."},
        {MissionType::UseSlides, 50, false, "Slide down 50 slides."},
        {MissionType::JumpSlide, 4, false, "."},
        {MissionType::JumpsRabbit, 5000, true, "JumpsRabbit: 5000 units in one run."},
        {static_cast<MissionType>(77), 2, false, "77: 2 units."},
        {MissionType::MultPowerUps, 1, false, "Have 2 powers active at once."},
        {MissionType::DieBefore100, 1, true, "Crash in the first 100m in one run."},
    };
    for (const auto& c : cases) {
        Mission m("Mission X", c.type, c.goal, c.oneRun, 0);
        EXPECT_EQ(Mission::GenerateDescriptionFromMission(m), c.text);
    }
}

} // namespace

namespace {

TEST_F(MissionTest, CompleteScreenPathAwardsTheRankRewardAtItsStarCount) {
    Prefs::setInt("Coins", 0);
    // Two stars are already held, so the one taken below is the third and fills the rank.
    Mission::StarsInRank = 2;
    Mission* a = Mission::At(Mission::CurrentMissionA);
    a->SetIsComplete(true);
    // The argument is the slot, 0 for A. Taking the star empties the count, raises the multiplier
    // and pays 200 coins, separately from the route through AddProgressToMissions.
    Mission::UpdateIndividualMission(0);
    EXPECT_FLOAT_EQ(a->Progress(), 0); // its star is taken; it stays complete
    EXPECT_TRUE(a->IsComplete());
    EXPECT_EQ(Mission::StarsInRank, 0);
    EXPECT_EQ(Mission::CurrentMultiplier, 1);
    EXPECT_EQ(Prefs::getInt("Coins"), 200);
    EXPECT_EQ(count("level_up"), 1);
    EXPECT_EQ(Mission::CurrentRank, 1);  // B and C are not done: no new set
    Mission::UpdateIndividualMission(1); // nothing complete there: no star
    EXPECT_EQ(Mission::StarsInRank, 0);
}

} // namespace
