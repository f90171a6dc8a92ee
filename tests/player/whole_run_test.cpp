// Whole runs of the game scene, headless: the runner starts, runs, crashes, dies, the offer is declined,
// the run's totals are saved and a new run starts; the same input gives the same run.
#include "player/game_player.h"
#include "player/tutorial_gate.h"

#include "app/main_scene.h"
#include "editor/re_main.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "progression/mission.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/ribbon_trail.h"
#include "engine/testing/headless_harness.h"

#include "support/game_statics.h"
#include "support/recording_runner_menus.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

int s_savedAtPlayGame = -1;

struct Frame {
    float x, y, z;
    int cell;
    PlayerState state;
    bool operator==(const Frame&) const = default;
};

class WholeRunTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHarness> harness;
    std::optional<RecordingRunnerMenus> menus;
    std::vector<std::string> missionsSeen;

    void SetUp() override { resetGameStatics(); }
    void TearDown() override {
        harness.reset();
        menus.reset();
        resetGameStatics();
    }
    bool boot(float frameTime = 1.0f / 60.0f, bool tutorialDone = true) {
        menus.reset();
        menus.emplace(); // after the statics' reset, which takes out whatever menus were installed
        engine::HarnessOptions o;
        o.frameTime = frameTime;
        harness.reset(); // the last run's engine and analytics go before the next ones are made
        harness = std::make_unique<engine::HeadlessHarness>(o);
        engine::SceneManager::registerScene("main", [tutorialDone](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(tutorialDone);
            MainSceneOptions options;
            options.play = true;
            buildMainScene(scene, options);
        });
        if (!harness->boot("main")) return false;
        harness->step(1);
        return GamePlayer::m_GamePlayer && csTibbetRun::Instance;
    }
    GamePlayer& player() { return *GamePlayer::m_GamePlayer; }
    int events(const char* name) const {
        int n = 0;
        for (const auto& e : harness->analytics().events())
            n += e.name == name;
        return n;
    }
    // Past the camera's one-second swing into place.
    void startRunning() { harness->step(70); }
    bool grounded() { return player().IsOnGround(); }
    struct Swipe_ {
        float time;
        Swipe::SwipeDirection direction;
    };
    // Steps until the runner dies, swiping at the given game times.
    std::vector<Frame> trace(int maxFrames, std::vector<Swipe_> script = {}) {
        std::vector<Frame> out;
        size_t next = 0;
        for (int f = 0; f < maxFrames && player().currentPlayerState != PlayerState::Dead; ++f) {
            if (next < script.size() && engine::Time::time() >= script[next].time)
                player().OnSwipeReceived(nullptr, script[next++].direction);
            harness->step(1);
            const engine::Vec3 p =
                player().PlayerTransform ? player().PlayerTransform->position() : engine::Vec3(0);
            out.push_back({p.x, p.y, p.z, TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->id : -1,
                           player().currentPlayerState});
        }
        return out;
    }
    std::string firstText(const char* name, const char* param) const {
        for (const auto& e : harness->analytics().events())
            if (e.name == name) return e.text(param);
        return {};
    }
};

TEST_F(WholeRunTest, ARunCrashesDiesIsDeclinedSavedAndStartsAgain) {
    ASSERT_TRUE(boot());
    // Totals of earlier runs: this run's are added to them (from zero a larger-of-the-two would pass too).
    SaveData::SetTotalDistance(50000);
    SaveData::SetTotalCoins(30000);
    ASSERT_EQ(TempData::GameState, GameState::Playing);
    ASSERT_TRUE(player().PlayerTransform);
    EXPECT_NEAR(player().PlayerTransform->position().z, GamePlayer::StartPosZ, 0.01f);

    ASSERT_TRUE(
        harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Dead; }, 60 * 120));
    EXPECT_EQ(events("Died"), 1);
    EXPECT_FALSE(firstText("Died", "deathtile").empty());
    const int distanceAtCrash = TempData::DistanceThisRun;

    ASSERT_TRUE(harness->stepUntil([&] { return menus->ResurrectionMenusOpened > 0; }, 200));
    ASSERT_TRUE(harness->stepUntil([] { return TempData::GameState == GameState::Death; }, 200));
    EXPECT_EQ(menus->DeathMenusShown, 1);
    EXPECT_GE(TempData::DistanceThisRun, distanceAtCrash);
    EXPECT_EQ(SaveData::TotalDistance(), 50000 + TempData::DistanceThisRun);
    EXPECT_EQ(SaveData::FurthestDistance(), TempData::DistanceThisRun);
    EXPECT_EQ(SaveData::TotalCoins(), 30000 + TempData::CoinsCollectedOnRun);
    EXPECT_FALSE(player().PlayerTransform);

    ASSERT_TRUE(harness->stepUntil([] { return TempData::GameState == GameState::Playing; }, 200));
    EXPECT_TRUE(player().PlayerTransform);
    EXPECT_EQ(player().currentPlayerState, PlayerState::Running);
}

} // namespace

namespace {

// The death screen banks the run's coins in the one save that holds the run's totals: a game killed on the
// death screen finds both (the coins used to wait in the cache for a later save).
TEST_F(WholeRunTest, ARunsCoinsAndTotalsReachTheFileTogetherAtDeath) {
    TempFolder folder;
    ASSERT_TRUE(boot());
    engine::Prefs::openSqlite(folder.file("prefs.db"));
    SaveData::ResetCaches();
    ASSERT_EQ(SaveData::Coins(), 0);
    ASSERT_TRUE(
        harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Dead; }, 60 * 120));
    TempData::CoinsCollectedOnRun += 25; // a run that picked up coins
    const int runCoins = TempData::CoinsCollectedOnRun;
    ASSERT_TRUE(harness->stepUntil([] { return TempData::GameState == GameState::Death; }, 400));
    engine::Prefs::useMemory(); // killed: the next launch reads the file
    engine::Prefs::openSqlite(folder.file("prefs.db"));
    SaveData::ResetCaches();
    EXPECT_EQ(SaveData::Coins(), runCoins);
    EXPECT_EQ(SaveData::TotalCoins(), runCoins);
    engine::Prefs::useMemory();
    SaveData::ResetCaches();
}

} // namespace

namespace {

TEST_F(WholeRunTest, ALaneChangeTakesAQuarterSecondAndTheEdgeStumbles) {
    ASSERT_TRUE(boot());
    startRunning();
    player().OnSwipeReceived(nullptr, Swipe::SwipeDirection::Left);
    int frames = 0;
    while (player().playerMovement->m_tilt > -1.5f && frames < 60) {
        harness->step(1);
        ++frames;
    }
    // 1.5 units at 6 a second times speed / 0.3, just above 0.3 here.
    EXPECT_EQ(frames, 15);
    EXPECT_NEAR(player().PlayerTransform->position().x, -1.5f, 1e-4f);
    EXPECT_EQ(player().m_Stumble, 0);
    player().OnSwipeReceived(nullptr, Swipe::SwipeDirection::Left);
    harness->step(1);
    EXPECT_GT(player().m_Stumble, 0.9f);
    EXPECT_FLOAT_EQ(player().playerMovement->m_TargetTilt, -1.5f);
    EXPECT_NEAR(player().PlayerTransform->position().x, -1.5f, 1e-4f);
}

TEST_F(WholeRunTest, AScriptedSwipeReachesTheRunnerThroughTheInput) {
    ASSERT_TRUE(boot());
    startRunning();
    harness->input().swipe(harness->frame() + 1, engine::SwipeGesture::Right, harness->screenSize());
    harness->step(10);
    EXPECT_FLOAT_EQ(player().playerMovement->m_TargetTilt, 1.5f);
}

TEST_F(WholeRunTest, AJumpRisesAboutOneUnitAndLandsAfterFiveSixthsOfASecond) {
    ASSERT_TRUE(boot());
    startRunning();
    ASSERT_TRUE(grounded());
    player().OnJump();
    float peak = 0;
    int frames = 0;
    while (player().PlayerTransform->position().y > 0 || frames == 0) {
        harness->step(1);
        ++frames;
        peak = std::max(peak, player().PlayerTransform->position().y);
        ASSERT_LT(frames, 120);
    }
    // About 1.06 high by the formula; the frame-by-frame sum comes out a little higher.
    EXPECT_NEAR(peak, 1.08f, 0.04f);
    EXPECT_NEAR(frames / 60.0f, 0.83f, 0.03f);
}

TEST_F(WholeRunTest, AJumpAskedForJustBeforeLandingHappensOnTouchdown) {
    struct Case {
        float beforeLanding;
        bool jumpsAgain;
    };
    for (Case c : {Case{0.3f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.beforeLanding);
        resetGameStatics();
        ASSERT_TRUE(boot());
        startRunning();
        // A launch of 2.5 times the jump force falls for about a second before it lands, 2.06 s after.
        player().ApplyJumpForce(false, 2.5f);
        harness->step(static_cast<int>((2.06f - c.beforeLanding) * 60));
        ASSERT_LT(player().playerMovement->m_PlayerJumpVelocity, 0);
        player().OnJump();
        EXPECT_EQ(player().m_ActionQueue.size(), 1u);
        bool rose = false;
        for (int f = 0; f < 40; ++f) {
            harness->step(1);
            rose |= player().playerMovement->m_PlayerJumpVelocity > 0;
        }
        EXPECT_EQ(rose, c.jumpsAgain);
        EXPECT_TRUE(player().m_ActionQueue.empty());
    }
}

TEST_F(WholeRunTest, TheShieldPassesObstaclesThatOtherwiseKill) {
    ASSERT_TRUE(boot());
    const std::vector<Frame> unshielded = trace(60 * 60);
    ASSERT_EQ(unshielded.back().state, PlayerState::Dead);
    ASSERT_NE(player().deathAnim, ObstacleAnimationType::SWIM); // a crash, not the water

    resetGameStatics();
    ASSERT_TRUE(boot());
    TempData::InvincibilityTimeRemaining = 1000;
    const std::vector<Frame> shielded = trace(static_cast<int>(unshielded.size()) + 600);
    EXPECT_GT(shielded.back().z, unshielded.back().z + 10);
    // The shield does not keep the character out of the water.
    if (shielded.back().state == PlayerState::Dead) {
        EXPECT_EQ(player().deathAnim, ObstacleAnimationType::SWIM);
    }
}

TEST_F(WholeRunTest, TheSameRunTwiceIsTheSameFrameByFrame) {
    ASSERT_TRUE(boot());
    const std::vector<Frame> first = trace(60 * 60);
    resetGameStatics();
    ASSERT_TRUE(boot());
    const std::vector<Frame> second = trace(60 * 60);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

TEST_F(WholeRunTest, FrameRatesEndTheRunAtTheSamePlaceWithTheSameLaneChanges) {
    using D = Swipe::SwipeDirection;
    const std::vector<Swipe_> script{{2.0f, D::Left}, {3.5f, D::Right}, {5.0f, D::Right}, {6.5f, D::Left}};
    std::vector<engine::Vec3> ends;
    std::vector<float> xAt4s;
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 25.0f}) {
        resetGameStatics();
        ASSERT_TRUE(boot(dt));
        const std::vector<Frame> t = trace(static_cast<int>(60.0f / dt), script);
        ASSERT_EQ(t.back().state, PlayerState::Dead) << dt;
        ends.push_back({t.back().x, t.back().y, t.back().z});
        EXPECT_FLOAT_EQ(player().playerMovement->m_TargetTilt, 0) << dt;
    }
    for (size_t i = 1; i < ends.size(); ++i) {
        EXPECT_NEAR(ends[i].x, ends[0].x, 1e-3f) << i;
        // One collision sample at 1/25 s covers 0.6 units at this speed.
        EXPECT_NEAR(ends[i].z, ends[0].z, 0.6f) << i;
    }
}

TEST_F(WholeRunTest, TheDeathRocketRidesThenFallsAndDies) {
    ASSERT_TRUE(boot());
    TempData::ShouldDeathRocket = true;
    ASSERT_TRUE(
        harness->stepUntil([&] { return player().currentPlayerState == PlayerState::DeathRocket; }, 60 * 60));
    EXPECT_EQ(events("Died"), 0);
    const int64_t armedAt = harness->frame();
    const int armedDistance = TempData::DistanceThisRun;
    EXPECT_EQ(armedDistance % 25, 0); // no partial cell at the arming
    harness->step(static_cast<int>(1.3f * 60));
    EXPECT_GT(player().playerMovement->m_PlayerJumpVelocity, 5); // the lift
    harness->step(static_cast<int>(5 * 60));
    EXPECT_GT(player().PlayerTransform->position().y, 5);
    EXPECT_EQ(player().currentPlayerState, PlayerState::DeathRocket);
    // Lift at 1.25 s, slow-down 11 s later, the fall 1.6 s after, death 2 s after that.
    ASSERT_TRUE(
        harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Dead; }, 60 * 20));
    EXPECT_NEAR(static_cast<float>(harness->frame() - armedAt) / 60.0f, 1.25f + 11 + 1.6f + 2, 0.1f);
    EXPECT_EQ(menus->ResurrectionMenusOpened, 0);
    harness->step(static_cast<int>(1.7f * 60));
    EXPECT_EQ(menus->ResurrectionMenusOpened, 1);
}

TEST_F(WholeRunTest, TheTrailFollowsTheRunnerOnTheGround) {
    ASSERT_TRUE(boot());
    startRunning();
    GamePlayer& p = player();
    ASSERT_TRUE(p.trailEmmiter);
    ASSERT_TRUE(harness->stepUntil([&] { return p.IsOnGround(); }, 60));
    p.EmitTrail(2, 0);
    harness->step(20);
    ASSERT_TRUE(p.trailEmmiter->isActive());
    const auto points = p.trailEmmiter->activePoints();
    ASSERT_GE(points.size(), 2u);
    // The head rides with the runner, and the ribbon stretches back along the way it came.
    const float runnerZ = p.PlayerTransform->position().z;
    EXPECT_NEAR(points.back().z, runnerZ, 1.0f);
    EXPECT_LT(points.front().z, points.back().z);
}

TEST_F(WholeRunTest, TheDeathRocketSteersAlikeAtThirtyAndSixtyFramesASecond) {
    float tilt[2] = {0, 0};
    float glider[2] = {0, 0};
    const float frameTimes[2] = {1.0f / 60.0f, 1.0f / 30.0f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(frameTimes[i]);
        resetGameStatics();
        ASSERT_TRUE(boot(frameTimes[i]));
        TempData::ShouldDeathRocket = true;
        ASSERT_TRUE(
            harness->stepUntil([&] { return player().currentPlayerState == PlayerState::DeathRocket; },
                               static_cast<int>(60 / (60 * frameTimes[i])) * 60));
        engine::Input::state().setAcceleration({0.02f, 0, -1});
        // A third of a second of game time: the glider is still turning towards the reading.
        harness->step(static_cast<int>(std::lround(1.0f / 3.0f / frameTimes[i])));
        tilt[i] = player().playerMovement->m_tilt;
        glider[i] = player().playerMovement->m_GliderTilt;
        engine::Input::state().setAcceleration({0, 0, -1});
    }
    EXPECT_GT(glider[0], 0.1f);
    EXPECT_NEAR(glider[1], glider[0], 0.03f);
    EXPECT_NEAR(tilt[1], tilt[0], 0.03f);
}

TEST_F(WholeRunTest, ARevivedRunCountsItsLastPartialCellOnceAtTheEnd) {
    ASSERT_TRUE(boot());
    bool revived = false;
    menus->OnOpenResurrectionMenu = [&] {
        if (revived) return; // the second offer is declined by the developer loop
        revived = true;
        player().OnMenuResurrect();
    };
    ASSERT_TRUE(
        harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Dead; }, 60 * 60));
    EXPECT_EQ(TempData::DistanceThisRun % 25, 0);
    ASSERT_TRUE(harness->stepUntil(
        [&] { return revived && player().currentPlayerState == PlayerState::Running; }, 300));
    // A fresh chain from the origin; the old crash point is not tested again.
    ASSERT_FALSE(csTibbetRun::Instance->m_cells.empty());
    EXPECT_NEAR(csTibbetRun::Instance->m_cells.front()->CellPosition.z, 0, 1e-3f);
    harness->step(60);
    EXPECT_EQ(player().currentPlayerState, PlayerState::Running);
    EXPECT_EQ(events("Died"), 1);

    std::vector<int> playGameAt; // the saved total distance when "PlayGame" was reported
    struct : MissionReportObserver {
        void Reported(MissionType type, float) override {
            if (type == MissionType::PlayGame) s_savedAtPlayGame = SaveData::TotalDistance();
        }
    } observer;
    engine::SlotInstall<MissionReportObserver> observing{&observer};
    s_savedAtPlayGame = -1;
    int distanceBeforeEnd = 0;
    float timerBeforeEnd = 0;
    ASSERT_TRUE(harness->stepUntil(
        [&] {
            if (player().m_IsInResurrectionMenu) {
                distanceBeforeEnd = TempData::DistanceThisRun;
                timerBeforeEnd = TempData::PlayerTimer;
            }
            return TempData::GameState == GameState::Death;
        },
        60 * 120));
    observing.release();
    EXPECT_EQ(distanceBeforeEnd % 25, 0);
    EXPECT_EQ(TempData::DistanceThisRun, distanceBeforeEnd + static_cast<int>(timerBeforeEnd * 25));
    EXPECT_EQ(SaveData::TotalDistance(), TempData::DistanceThisRun);
    EXPECT_EQ(s_savedAtPlayGame, 0); // reported before the totals were saved
}

// The death clip takes 1.6 s and the revive's smoke 0.5 s. A revive made with at least 0.3 of the cell
// behind the runner protects the rest of that cell (a death there is revived at once, without the offer)
// and is counted on entering the next; one made earlier in the cell protects nothing.
TEST_F(WholeRunTest, ARevivesProtectionLastsTheRestOfItsCellOnlyFromThreeTenthsOn) {
    for (const float timer : {0.2f, 0.5f}) {
        SCOPED_TRACE(timer);
        resetGameStatics();
        ASSERT_TRUE(boot());
        int64_t offerFrame = -1;
        menus->OnOpenResurrectionMenu = [&] { offerFrame = harness->frame(); };
        ASSERT_TRUE(
            harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Dead; }, 60 * 60));
        const int64_t died = harness->frame();
        ASSERT_TRUE(harness->stepUntil([&] { return offerFrame >= 0; }, 300));
        EXPECT_NEAR(static_cast<double>(offerFrame - died), 96, 2);

        player().OnMenuResurrect();
        const int64_t asked = harness->frame();
        ASSERT_TRUE(
            harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Running; }, 300));
        EXPECT_NEAR(static_cast<double>(harness->frame() - asked), 30, 2);
        ASSERT_TRUE(TempData::IsResurrectionActive);
        TempData::PlayerTimer = timer; // how much of the revive's cell is behind the runner
        harness->step(1);
        const bool protectedCell = timer >= 0.3f;
        EXPECT_EQ(TempData::IsResurrectionActive, protectedCell);
        ASSERT_TRUE(TempData::PlayerCurrentCell);
        EXPECT_EQ(TempData::PlayerCurrentCell->RezUsedOnCell, protectedCell);

        // A second death in the same cell.
        const int offers = menus->ResurrectionMenusOpened;
        player().KillPlayer(false, nullptr, false);
        ASSERT_EQ(player().currentPlayerState, PlayerState::Dead);
        if (!protectedCell) {
            EXPECT_TRUE(harness->stepUntil([&] { return menus->ResurrectionMenusOpened > offers; }, 300));
            continue;
        }
        const int64_t secondDeath = harness->frame();
        ASSERT_TRUE(
            harness->stepUntil([&] { return player().currentPlayerState == PlayerState::Running; }, 300));
        EXPECT_NEAR(static_cast<double>(harness->frame() - secondDeath), 96 + 30, 3);
        EXPECT_EQ(menus->ResurrectionMenusOpened, offers);
        EXPECT_EQ(TempData::ResurrectionsThisRun, 0);

        // Into the next cell: the revive is counted and the protection is over.
        ASSERT_TRUE(harness->stepUntil([] { return TempData::ResurrectionsThisRun > 0; }, 300));
        EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
        EXPECT_FALSE(TempData::IsResurrectionActive);
        player().KillPlayer(false, nullptr, false);
        EXPECT_TRUE(harness->stepUntil([&] { return menus->ResurrectionMenusOpened > offers; }, 300));
    }
}

// The first head start lasts 15 s of running time; a second press during it adds 5 s.
TEST_F(WholeRunTest, AHeadStartLastsFifteenSecondsAndASecondPressAddsFive) {
    for (const bool secondPress : {false, true}) {
        SCOPED_TRACE(secondPress);
        resetGameStatics();
        ASSERT_TRUE(boot());
        startRunning();
        TempData::SuperBoostLevel = 1;
        TempData::IsSuperBoosting = true;
        ASSERT_TRUE(
            harness->stepUntil([&] { return player().currentPlayerState == PlayerState::SuperBoost; }, 10));
        const int64_t started = harness->frame();
        if (secondPress) {
            harness->step(5 * 60);
            TempData::SuperBoostLevel = 2;
            TempData::IsSuperBoosting = true;
        }
        ASSERT_TRUE(harness->stepUntil([&] { return player().currentPlayerState != PlayerState::SuperBoost; },
                                       60 * 40));
        EXPECT_NEAR(static_cast<double>(harness->frame() - started), (secondPress ? 20 : 15) * 60, 3);
    }
}

TEST_F(WholeRunTest, LeavingFromThePauseMenuCountsNothing) {
    ASSERT_TRUE(boot());
    harness->step(60 * 5);
    const int distance = TempData::DistanceThisRun;
    ASSERT_GT(TempData::PlayerTimer, 0.05f);
    static int reports = 0;
    reports = 0;
    struct : MissionReportObserver {
        void Reported(MissionType type, float) override {
            if (type == MissionType::DieBefore100 || type == MissionType::RunDistance) ++reports;
        }
    } observer;
    engine::SlotInstall<MissionReportObserver> observing{&observer};
    player().KillPlayer(true, nullptr, false);
    observing.release();
    EXPECT_EQ(TempData::DistanceThisRun, distance);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(player().PlayerTransform);
}

} // namespace

namespace {

int s_dieBefore100 = 0;

TEST_F(WholeRunTest, DieBefore100CountsTheRunsFinalDistanceAndTheDeathTileIsOneName) {
    struct Case {
        int distance;
        int reported;
    };
    for (Case c : {Case{90, 1}, Case{110, 0}}) {
        SCOPED_TRACE(c.distance);
        resetGameStatics();
        ASSERT_TRUE(boot());
        s_dieBefore100 = 0;
        struct : MissionReportObserver {
            void Reported(MissionType type, float) override {
                s_dieBefore100 += type == MissionType::DieBefore100;
            }
        } observer;
        engine::SlotInstall<MissionReportObserver> observing{&observer};
        menus->OnOpenResurrectionMenu = [c] {
            TempData::DistanceThisRun = c.distance;
            TempData::PlayerTimer = 0;
        };
        ASSERT_TRUE(harness->stepUntil([] { return TempData::GameState == GameState::Death; }, 60 * 120));
        observing.release();
        EXPECT_EQ(s_dieBefore100, c.reported);

        const std::string tile = firstText("Died", "deathtile");
        EXPECT_EQ(tile.find_first_of(" :-"), std::string::npos) << tile;
        EXPECT_EQ(tile.rfind("Park_", 0), 0u) << tile; // the packaged run dies on a park tile
    }
}

} // namespace

namespace {

// What a player does on each tutorial step, once the runner has slowed to a stop there.
engine::GestureKind answerFor(std::string_view step) {
    if (step.ends_with("Swipe Left") || step.ends_with("Swipe Left 2")) return engine::GestureKind::SwipeLeft;
    if (step.ends_with("Swipe Right")) return engine::GestureKind::SwipeRight;
    if (step.ends_with("Jumping") || step.ends_with("Jumping 2")) return engine::GestureKind::SwipeUp;
    if (step.ends_with("Sliding") || step.ends_with("Sliding 2")) return engine::GestureKind::SwipeDown;
    return engine::GestureKind::DoubleTap;
}

} // namespace

TEST_F(WholeRunTest, TheTutorialPlaysThroughToItsFirstCoinSprint) {
    ASSERT_TRUE(boot(1.0f / 60.0f, false));
    ASSERT_FALSE(SaveData::CompletedTutorial());
    int answered = 0, stalls = 0;
    std::string lastStep;
    // Play it as a player would: through the keyboard's gestures, answering each step when it waits.
    for (int f = 0; f < 60 * 240 && !SaveData::CompletedTutorial(); ++f) {
        harness->step(1);
        if (player().currentPlayerState == PlayerState::Dead) break;
        std::string step(TutorialGate::CurrentStepName());
        // The runner eases to a stop: the factor only nears 0.
        if (player().tutorialMult > 0.05f || step.empty()) {
            stalls = 0;
            continue;
        }
        // Stopped on a step: answer once, then give the gesture time to play out.
        if (++stalls == 10) {
            engine::Input::state().queueGesture(answerFor(step));
            ++answered;
            lastStep = step;
        }
        ASSERT_LT(stalls, 600) << "the runner waits for ever on '" << step << "'";
    }
    EXPECT_NE(player().currentPlayerState, PlayerState::Dead)
        << "died in the tutorial after '" << lastStep << "'";
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_GE(answered, 5) << "left, right, jump, slide and shield";
    EXPECT_EQ(events("tutorial_complete"), 1);
}
