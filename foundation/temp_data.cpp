/*
 * Resets the static run state and feeds its tallies. ResetData clears the fields of a run; the Add
 * functions then raise a total and pass the same amount to RunReports, with flags read from the
 * current power-up and tally fields. Each total changes before its report, so code reached by the
 * report already reads the new value.
 */
#include "foundation/temp_data.h"

#include "foundation/run_reports.h"
#include "foundation/save_data.h"
#include "foundation/track_cells.h"

#include <cmath>

void TempData::ResetToLaunch() {
// Reuses the header's field list, so a field added there is reset here without an edit.
#define TIBBET_TEMPDATA_RESET(T, N, V) N = V;
    TIBBET_TEMPDATA_FIELDS(TIBBET_TEMPDATA_RESET)
#undef TIBBET_TEMPDATA_RESET
}

void TempData::LoadSavedData() {
    BestScore = static_cast<int>(std::trunc(SaveData::BestScore()));
}

void TempData::ResetData() {
    WatchingVid = false;
    SuperBoostTime = 0.0f;
    CoinSprintTime = 0.0f;
    InCutscene = false;
    LoadSavedData();

    PlayerRunSpeed = 0.3f;
    tileOffsetY = 0.0f;
    SpawnFlightTiles = false;
    ScoreThisRun = 0.0f;
    DistanceThisRun = 0;
    CoinsCollectedOnRun = 0;
    CoinHUDString.assign(1, '0'); // (not = "0": GCC 12 at -O3 warns falsely on that form)
    CoinsSpawned = 0;
    CoinsMissed = 0;
    PowerupsCollected = 0;
    HitHighscore = false;
    ScratchCardThisRun = false;
    HasSeenDeathScreenThisRun = false;
    HasPostedToFacebook = false;
    HasPostedToTwitter = false;
    ScoreCoinMultiplier = 0;
    CoinSprint = 0;
    CoinSprintValue = 200;
    CoinSprintEnabled = false;
    MagnetTimeRemaining = 0.0f;
    ScoreMultiplierTimeRemaining = 0.0f;
    DoubleJumpTimeRemaining = 0.0f;
    InvincibilityTimeRemaining = 0.0f;
    InvincibilityCooldown = 0.0f;
    SuperBoostLevel = 0;
    ResurrectionsThisRun = 0;
    ResurrectionCooldownLeft = 4.0f;
    ChavsHit = 1;
    ChavsSpawned = 0;
    ChavsBashedOnRun = 0;
    ChavsAboutToSpawn = 0;
}

int TempData::ScoreMultiplier() {
    return InnerScoreMultiplier * RunReports::seam().CurrentRank();
}

void TempData::SetScoreMultiplier(int value) {
    InnerScoreMultiplier = value;
}

void TempData::AddCoinsToRun(int coins, bool isShiny) {
    int amount = coins;
    if (!isShiny) {
        // Every normal coin counts 2, a pot of coins included.
        amount = 2;
        // Progress counts pickups, not their worth, and stands still while the sprint is enabled:
        // ten normal pickups add 90 in Tutorial and 10 elsewhere.
        if (!CoinSprintEnabled) {
            // The track answers for the cell's area; without one a cell counts as not Tutorial.
            bool tutorial = PlayerCurrentCell && engine::Slot<TrackCells>::orDefault().PlayerCellSubTheme() ==
                                                     enCellSubTheme::Tutorial;
            CoinSprint += tutorial ? 9 : 1;
        }
    }
    // With CoinMultiplier 2, a normal pot of 10 gives 2 × 2 = 4, while a shiny 10 gives 20.
    amount *= CoinMultiplier;
    CoinsCollectedOnRun += amount;
    float progress = static_cast<float>(amount);
    RunReports::seam().CoinsCollected(progress, MagnetTimeRemaining > 0.0f);
}

void TempData::AddDistanceToRun(int dist) {
    DistanceThisRun += dist;
    float progress = static_cast<float>(dist);
    // Both flags describe the run up to this call: one coin or power-up taken earlier makes its
    // flag false for the distance added now.
    RunReports::seam().DistanceRun(progress, PowerupsCollected <= 0, CoinsCollectedOnRun <= 0);
}

void TempData::AddScoreToRun(float score) {
    ScoreThisRun += score;
    RunReports::seam().PointsGained(score, ScoreMultiplierTimeRemaining > 0.0f);
}
