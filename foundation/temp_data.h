// TempData: the static blackboard of the game since launch and of the current run. Fields are plain
// static members read and written directly (`TempData::PlayerTimer`); the one property is
// `ScoreMultiplier()` / `SetScoreMultiplier(v)`. The run's score, distance and coins grow only through
// the three tallies, which also report mission progress.
//
// `ResetToLaunch` puts every field back to its launch value (tests and a fresh game scene in tests).
#pragma once

#include "foundation/cell_types.h"
#include "foundation/game_state.h"

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

// One field list drives both the declarations and ResetToLaunch, so a new entry gets a definition,
// a launch value and a full reset together. ResetData names its fields by hand, so a new per-run
// field has to be added there too. Nothing locks or signals a change; code that cares about a
// field must read it again. Call ResetData before the first tally of a run, since it zeroes what
// the Add functions raise. Entries are macro arguments: a type with a bare comma, such as a
// two-argument template, needs an alias first.
class TempData {
public:
    using CellPtr = std::shared_ptr<stCell>;
    using TileList = std::vector<std::shared_ptr<ZXTile>>;
    using CellTypeList = std::vector<enCellType>;

    // The fields with their launch values: (type, name, value at launch).
#define TIBBET_TEMPDATA_FIELDS(X)                                                                            \
    /* game flow */                                                                                          \
    X(::GameState, GameState, ::GameState::MainMenu)                                                         \
    X(bool, IsPaused, false)                                                                                 \
    X(bool, InCutscene, false)                                                                               \
    X(bool, IsInTutorial, false)                                                                             \
    X(bool, ShowEndTutorial, false)                                                                          \
    X(float, TutorialSpeed, 1.0f)                                                                            \
    X(bool, WatchingVid, false)                                                                              \
    X(bool, NotificationsEnabled, false)                                                                     \
    X(std::string, VersionNumber, "1.0.0")                                                                   \
    X(bool, DebuggingCamera, false)                                                                          \
    X(bool, UsingDistanceCulling, true)                                                                      \
    X(bool, MovingBackBarDown, false)                                                                        \
    X(std::string, DeathReason, "")                                                                          \
    /* player and track */                                                                                   \
    X(float, PlayerTimer, 0.0f)                                                                              \
    X(float, PlayerRunSpeed, 0.3f)                                                                           \
    X(engine::Vec3, PlayerPosition, engine::VEC3_ZERO)                                                       \
    X(CellPtr, PlayerCurrentCell, nullptr)                                                                   \
    X(enCellTheme, CurrentTheme, enCellTheme::NewYork)                                                       \
    X(enCellSubTheme, CurrentSubTheme, enCellSubTheme::Park1)                                                \
    X(float, ThemeChangeTimer, 30.0f)                                                                        \
    X(float, CameraZRotation, 0.0f)                                                                          \
    X(float, HelicopterMod, 1.0f)                                                                            \
    X(float, UpdateTimeMultiplier, 1.0f)                                                                     \
    X(TileList, TileSpawnList, {})                                                                           \
    X(CellTypeList, TileForceSpawnList, {})                                                                  \
    X(float, tileOffsetY, 0.0f)                                                                              \
    X(bool, SpawnFlightTiles, false)                                                                         \
    X(bool, IsInvincible, false)                                                                             \
    /* run tallies and records */                                                                            \
    X(float, ScoreThisRun, 0.0f)                                                                             \
    X(int, DistanceThisRun, 0)                                                                               \
    X(int, CoinsCollectedOnRun, 0)                                                                           \
    X(std::string, CoinHUDString, "")                                                                        \
    X(int, CoinsSpawned, 0)                                                                                  \
    X(int, CoinsMissed, 0)                                                                                   \
    X(int, PowerupsCollected, 0)                                                                             \
    X(int, BestScore, 0)                                                                                     \
    X(bool, HitHighscore, false)                                                                             \
    X(bool, ScratchCardThisRun, false)                                                                       \
    X(bool, HasSeenDeathScreenThisRun, false)                                                                \
    X(bool, HasPostedToFacebook, false)                                                                      \
    X(bool, HasPostedToTwitter, false)                                                                       \
    X(int, CoinsMostCollectedOnRun, 0)                                                                       \
    X(int, DistanceMostRun, 0)                                                                               \
    X(int, DistanceTotalRun, 0)                                                                              \
    /* multipliers and coin sprint */                                                                        \
    X(int, InnerScoreMultiplier, 1)                                                                          \
    X(int, CoinMultiplier, 1)                                                                                \
    X(int, ScoreCoinMultiplier, 0)                                                                           \
    X(bool, HasDoubleCoinsUpgrade, false)                                                                    \
    X(int, CoinSprint, 0)                                                                                    \
    X(int, CoinSprintValue, 200)                                                                             \
    X(float, CoinSprintTime, 0.0f)                                                                           \
    X(bool, CoinSprintEnabled, false)                                                                        \
    /* power-up timers and consumables: a timer above 0 means the power-up is on */                          \
    X(float, MagnetTimeRemaining, -10000.0f)                                                                 \
    X(float, SprintTimeRemaining, -10000.0f)                                                                 \
    X(float, CoinMultiplierTimeRemaining, -10000.0f)                                                         \
    X(float, ScoreMultiplierTimeRemaining, -10000.0f)                                                        \
    X(float, DoubleJumpTimeRemaining, -1000.0f)                                                              \
    X(float, BoostTimeRemaining, 0.0f)                                                                       \
    X(float, InvincibilityTimeRemaining, 0.0f)                                                               \
    X(float, InvincibilityCooldown, 0.0f)                                                                    \
    X(bool, IsSprinting, false)                                                                              \
    X(bool, IsSuperBoosting, false)                                                                          \
    X(float, SuperBoostTime, 0.0f)                                                                           \
    X(int, SuperBoostLevel, 0)                                                                               \
    X(bool, ShouldDeathRocket, false)                                                                        \
    X(float, GliderPower, 0.0f)                                                                              \
    /* resurrection */                                                                                       \
    X(bool, CanUseResurrection, true)                                                                        \
    X(float, ResurrectionTime, 0.0f)                                                                         \
    X(int, ResurrectionsThisRun, 0)                                                                          \
    X(bool, IsResurrectionActive, false)                                                                     \
    X(bool, IsSuperResurrectionActive, false)                                                                \
    X(float, ResurrectionTimeLeft, 0.0f)                                                                     \
    X(float, ResurrectionCooldownLeft, 0.0f)                                                                 \
    X(int, BoughtResurrectionsThisRun, 0)                                                                    \
    X(int, FreeResurrectionsThisRun, 0)                                                                      \
    /* character of the run */                                                                               \
    X(int, CurrentCharacterCostume, 0)                                                                       \
    X(int, CharacterUsedOnRun, 0)                                                                            \
    X(int, CharacterCostumeUsedOnRun, 0)                                                                     \
    X(int, BikeCostumeUsedOnRun, 0)                                                                          \
    /* option mirrors */                                                                                     \
    X(float, OptionSensitivity, 0.0f)                                                                        \
    X(float, OptionMusicVolume, 0.0f)                                                                        \
    X(float, OptionSoundVolume, 0.0f)                                                                        \
    /* pedestrians of the scenery */                                                                         \
    X(int, ChavTilesRemaining, 0)                                                                            \
    X(float, ChavTimeUntilAvailable, 10.0f)                                                                  \
    X(int, ChavsHit, 1)                                                                                      \
    X(int, ChavsSpawned, 0)                                                                                  \
    X(int, ChavsBashedOnRun, 0)                                                                              \
    X(int, ChavsAboutToSpawn, 0)

// Turns each entry into one member; the first becomes static inline ::GameState GameState =
// ::GameState::MainMenu, where the leading :: keeps the type apart from the field of the same
// name. Being inline, the members are defined here and shared by every file that includes the
// header. A value must work both as an initialiser here and on the right of an assignment in
// ResetToLaunch, as {} and nullptr do.
#define TIBBET_TEMPDATA_DECLARE(T, N, V) static inline T N = V;
    // Expands in the public section, so the fields are open to direct writes. The helper macro is
    // undefined right after, but TIBBET_TEMPDATA_FIELDS stays defined because ResetToLaunch
    // expands it again with a helper of its own.
    TIBBET_TEMPDATA_FIELDS(TIBBET_TEMPDATA_DECLARE)
#undef TIBBET_TEMPDATA_DECLARE

    static constexpr float CoinSpawnTime = 0.9f;

    // Prepares a new run. Fields it does not name carry over, among them PlayerTimer,
    // PlayerCurrentCell, CoinMultiplier and InnerScoreMultiplier, so a caller that wants those
    // fresh sets them itself. Some start values differ from the launch ones: CoinHUDString goes
    // from empty to "0", ResurrectionCooldownLeft from 0 to 4, and MagnetTimeRemaining from -10000
    // to 0, which still counts as off because the tallies test for above 0. BestScore is read from
    // the save again.
    static void ResetData();
    // Overwrites BestScore with the saved score cut to a whole number, so 1234.9 becomes 1234; the
    // saved value has to fit in an int. The other record fields, such as DistanceMostRun and
    // CoinsMostCollectedOnRun, are not touched.
    static void LoadSavedData();
    // Covers more than a run: game state, option mirrors and multipliers go back too.
    // PlayerCurrentCell becomes null and both spawn lists empty, which releases the references
    // they held. BestScore drops to 0 without a look at the save, so follow with LoadSavedData or
    // ResetData where the saved score is needed.
    static void ResetToLaunch();

    // Worked out on each call and not stored, so a change of rank shows at the next read. An inner
    // value of 2 at rank 3 gives 6.
    static int ScoreMultiplier(); // InnerScoreMultiplier × the missions' rank
    // Stores only the inner factor, so the getter does not hand back what was set. To save and
    // restore the multiplier, keep InnerScoreMultiplier: at rank 3 with an inner value of 2 the
    // getter gives 6, and setting that 6 back would make the next read 18. The value is not
    // range-checked, and 0 makes the product 0.
    static void SetScoreMultiplier(int value);

    // Call once per pickup. The coins argument matters only when isShiny is true; a normal pickup
    // has a fixed worth. CoinMultiplier applies to both kinds, and the report gets the multiplied
    // amount together with whether the magnet is on at that moment. Only normal pickups move
    // CoinSprint.
    static void AddCoinsToRun(int coins, bool isShiny);
    // Takes the step since the last call, not the total so far: calls with 3 and then 4 leave
    // DistanceThisRun at 7 and report 3 and 4. The report also says whether the run is still
    // without power-ups and without coins, so the order of pickups and distance within a frame
    // affects it.
    static void AddDistanceToRun(int dist);
    // Adds the amount exactly as given. ScoreMultiplier() is not applied here: when it is 6,
    // passing 10 adds 10, so a caller that wants the multiplied score passes 60. The timer of the
    // score power-up only sets the flag in the report and does not change the amount.
    static void AddScoreToRun(float score);
};
