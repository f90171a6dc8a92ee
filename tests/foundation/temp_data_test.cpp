/*
 * Checks TempData, the static state of a run: how coins, distance and score are added up, which
 * mission reports follow and what ResetData() clears or keeps. Reports reach a recorder that
 * appends them to g_reports, and the question of which cell the runner is in goes to an installed
 * TrackCells. The fixture sets up both and returns the static state to its launch values, since it
 * would otherwise carry over between tests. Report lists are compared whole, so order and extra
 * entries matter as well as amounts.
 */
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/track_cells.h"
#include "progression/mission.h"
#include "progression/progression_statics.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A minimal body for the type that TempData::PlayerCurrentCell points to. It sits outside the
// unnamed namespace because a class inside it would be a different type.
class stCell {
public:
    enCellSubTheme CellSubTheme = enCellSubTheme::Default;
};

namespace {

std::vector<std::pair<MissionType, float>> g_reports;

struct ReportRecorder : MissionReportObserver {
    void Reported(MissionType t, float a) override { g_reports.emplace_back(t, a); }
};

// The track's answer for the runner's cell, as the run controller gives it.
struct CellsOfTest : TrackCells {
    // A missing cell answers Default, so a runner without a cell is not in the tutorial.
    enCellSubTheme PlayerCellSubTheme() const override {
        return TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellSubTheme
                                           : enCellSubTheme::Default;
    }
};

class TempDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::useMemory();
        // The run state reports to the missions through RunReports, which the progression module installs.
        registerProgressionStatics();
        SaveData::ResetCaches();
        Mission::ResetStatics();
        TempData::ResetToLaunch();
        // Cleared after the resets, so a test starts with an empty list whatever ran before it.
        g_reports.clear();
        m_reports.take(&m_recorder);
        m_cells.take(&m_track);
    }
    void TearDown() override {
        Mission::ResetStatics();
        TempData::ResetToLaunch();
    }

    ReportRecorder m_recorder;
    CellsOfTest m_track;
    // Members are destroyed in reverse order, so the two slots go before the recorder and the
    // track they were given.
    engine::SlotInstall<MissionReportObserver> m_reports;
    engine::SlotInstall<TrackCells> m_cells;
};

using MT = MissionType;

TEST_F(TempDataTest, CoinTallies) {
    struct Case {
        const char* name;
        int coins;
        bool shiny;
        int multiplier;
        bool sprintRunning;
        bool tutorialCell; // the player's cell is a Tutorial one (else none at all)
        bool magnet;
        int wantCoins;
        int wantSprint;
        std::vector<std::pair<MT, float>> wantReports;
    };
    // A normal coin adds 2 whatever amount is passed, so a pot of 10 also gives 2, or 4 when
    // doubled. A shiny one keeps its amount, 10 * 2 = 20, and adds nothing to the sprint count.
    // That count otherwise goes up by 1, by 9 in a tutorial cell, and not at all while a sprint is
    // running.
    const Case cases[] = {
        {"normal", 1, false, 1, false, false, false, 2, 1, {{MT::CollectCoins, 2}}},
        {"pot counts as a normal coin", 10, false, 1, false, false, false, 2, 1, {{MT::CollectCoins, 2}}},
        {"normal doubled", 1, false, 2, false, false, false, 4, 1, {{MT::CollectCoins, 4}}},
        {"special keeps its value", 10, true, 2, false, false, false, 20, 0, {{MT::CollectCoins, 20}}},
        {"sprint running counts nothing", 1, false, 1, true, false, false, 2, 0, {{MT::CollectCoins, 2}}},
        {"tutorial cell counts 9", 1, false, 1, false, true, false, 2, 9, {{MT::CollectCoins, 2}}},
        {"magnet",
         1,
         false,
         1,
         false,
         false,
         true,
         2,
         1,
         {{MT::CollectCoins, 2}, {MT::MagnetCoins, 2}, {MT::PickupWithMagnet, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole table, so each row has to clear the tallies and the cell
        // left by the one before.
        TempData::ResetToLaunch();
        g_reports.clear();
        TempData::CoinMultiplier = c.multiplier;
        TempData::CoinSprintEnabled = c.sprintRunning;
        // Time left above zero means that the magnet is on; the large negative value keeps it off.
        TempData::MagnetTimeRemaining = c.magnet ? 5.0f : -10000.0f;
        if (c.tutorialCell) {
            auto cell = std::make_shared<stCell>();
            cell->CellSubTheme = enCellSubTheme::Tutorial;
            // The local pointer ends with this block, and the copy stored here keeps the cell
            // alive for the call below.
            TempData::PlayerCurrentCell = cell;
        }
        TempData::AddCoinsToRun(c.coins, c.shiny);
        EXPECT_EQ(TempData::CoinsCollectedOnRun, c.wantCoins);
        EXPECT_EQ(TempData::CoinSprint, c.wantSprint);
        EXPECT_EQ(g_reports, c.wantReports);
    }
}

TEST_F(TempDataTest, CoinWithoutCellOrWithoutTheTrackCountsAsNotTutorial) {
    TempData::PlayerCurrentCell = nullptr;
    TempData::AddCoinsToRun(1, false);
    EXPECT_EQ(TempData::CoinSprint, 1);
    auto cell = std::make_shared<stCell>();
    cell->CellSubTheme = enCellSubTheme::Tutorial;
    TempData::PlayerCurrentCell = cell;
    // The cell is still a tutorial one, but with the track released there is nobody to ask. The
    // count goes from 1 to 2, not to 10, which shows that TempData doesn't read the cell itself.
    m_cells.release();
    TempData::AddCoinsToRun(1, false);
    EXPECT_EQ(TempData::CoinSprint, 2);
}

TEST_F(TempDataTest, DistanceAndScoreTallies) {
    // No power-up or coin has been collected yet, so the same 25 is reported three times, once for
    // each kind of distance.
    TempData::AddDistanceToRun(25);
    EXPECT_EQ(g_reports,
              (std::vector<std::pair<MT, float>>{
                  {MT::RunDistance, 25}, {MT::DistanceWithoutPowerup, 25}, {MT::DistanceWithoutCoins, 25}}));
    g_reports.clear();
    // One power-up and some coins end both "without" reports, leaving RunDistance with the 10 just
    // added, not the total of 35.
    TempData::PowerupsCollected = 1;
    TempData::CoinsCollectedOnRun = 3;
    TempData::AddDistanceToRun(10);
    EXPECT_EQ(TempData::DistanceThisRun, 35);
    EXPECT_EQ(g_reports, (std::vector<std::pair<MT, float>>{{MT::RunDistance, 10}}));

    g_reports.clear();
    TempData::AddScoreToRun(1.5f);
    // With multiplier time left, the second gain is reported twice, but it enters the score once
    // and unscaled: 1.5 + 2.0 = 3.5.
    TempData::ScoreMultiplierTimeRemaining = 3.0f;
    TempData::AddScoreToRun(2.0f);
    EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 3.5f);
    EXPECT_EQ(g_reports,
              (std::vector<std::pair<MT, float>>{
                  {MT::GainPoints, 1.5f}, {MT::GainPoints, 2.0f}, {MT::GainPointsWithMultiplier, 2.0f}}));
}

TEST_F(TempDataTest, ScoreMultiplierIsPowerUpTimesRank) {
    // The power-up factor is 1 at launch, so rank 4 gives 4. Setting the factor to 2 leaves the
    // rank alone and gives 2 * 4 = 8.
    Mission::CurrentRank = 4;
    EXPECT_EQ(TempData::ScoreMultiplier(), 4);
    TempData::SetScoreMultiplier(2);
    EXPECT_EQ(TempData::InnerScoreMultiplier, 2);
    EXPECT_EQ(TempData::ScoreMultiplier(), 8);
}

TEST_F(TempDataTest, ResetDataResetsTheRunAndKeepsTheSurvivors) {
    // Stored without its fraction, so ResetData() brings it back into TempData::BestScore as 1234.
    SaveData::SetBestScore(1234.9f);
    // The fields are set to values that a reset would visibly change, so that those kept can be
    // told from those cleared.
    TempData::GameState = GameState::Playing;
    TempData::IsPaused = true;
    TempData::InnerScoreMultiplier = 2;
    TempData::CoinMultiplier = 2;
    TempData::HasDoubleCoinsUpgrade = true;
    TempData::CurrentSubTheme = enCellSubTheme::City2;
    TempData::SprintTimeRemaining = 3;
    TempData::CoinMultiplierTimeRemaining = 4;
    TempData::BoostTimeRemaining = 5;
    // Of the four timers set here, the magnet's is the one that ResetData() clears; the other
    // three carry on.
    TempData::MagnetTimeRemaining = 6;
    TempData::ScoreThisRun = 99;
    TempData::CoinSprintValue = 800;
    TempData::InCutscene = true;
    TempData::ChavsHit = 7;

    TempData::ResetData();

    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_TRUE(TempData::IsPaused);
    EXPECT_EQ(TempData::InnerScoreMultiplier, 2);
    EXPECT_EQ(TempData::CoinMultiplier, 2);
    EXPECT_TRUE(TempData::HasDoubleCoinsUpgrade);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::City2);
    EXPECT_FLOAT_EQ(TempData::SprintTimeRemaining, 3);
    EXPECT_FLOAT_EQ(TempData::CoinMultiplierTimeRemaining, 4);
    EXPECT_FLOAT_EQ(TempData::BoostTimeRemaining, 5);

    EXPECT_FLOAT_EQ(TempData::MagnetTimeRemaining, 0);
    EXPECT_FLOAT_EQ(TempData::ScoreThisRun, 0);
    // Not all fields go back to zero: the sprint value returns from 800 to 200, and ChavsHit from
    // 7 to 1.
    EXPECT_EQ(TempData::CoinSprintValue, 200);
    EXPECT_FALSE(TempData::InCutscene);
    EXPECT_EQ(TempData::ChavsHit, 1);
    EXPECT_EQ(TempData::CoinHUDString, "0");
    EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, 0.3f);
    EXPECT_FLOAT_EQ(TempData::ResurrectionCooldownLeft, 4);
    EXPECT_EQ(TempData::BestScore, 1234);
}

} // namespace
