// Once a run is warm, a frame of play (runner, track, coins, obstacles, camera) makes no heap allocation.
// The game does allocate on purpose on a few frames: when an area change loads the next area's models and
// when the periodic clean-up drops unused resources; those stay rare.
#include "player/game_player.h"
#include "player/tutorial_gate.h"

#include "app/main_scene.h"
#include "editor/re_main.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "progression/mission.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/coin_pool.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "menus/in_run/menu_play.h"
#include "menus/menu_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/services/analytics.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/label.h"

#include "support/game_statics.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

namespace {

// "main" with the tutorial done, in play at once or behind the main menu, with or without the screens.
void registerMain(bool play, bool menus) {
    engine::SceneManager::registerScene("main", [play, menus](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        MainSceneOptions options;
        options.play = play;
        options.menus = menus;
        buildMainScene(scene, options);
    });
}

TEST(RunFrameAllocations, AWarmRunFrameAllocatesNothing) {
    for (const bool menus : {false, true}) {
        SCOPED_TRACE(menus ? "with the game's screens (HUD)" : "track and runner");
        resetGameStatics();
        {
            engine::HeadlessHarness harness;
            registerMain(true, menus);
            ASSERT_TRUE(harness.boot("main"));
            // Warm up: the camera's swing, the first cells, coins and pooled models.
            harness.step(240);
            ASSERT_TRUE(GamePlayer::m_GamePlayer);
            int measured = 0;
            int allocatingFrames = 0;
            // Count frame by frame while the runner is running; the frames of a death and a new run make
            // their objects and are not counted.
            for (int f = 0; f < 600; ++f) {
                bool running = GamePlayer::m_GamePlayer->currentPlayerState == PlayerState::Running &&
                               TempData::GameState == GameState::Playing;
                long before = g_allocations.load();
                harness.step(1);
                bool stillRunning = GamePlayer::m_GamePlayer->currentPlayerState == PlayerState::Running &&
                                    TempData::GameState == GameState::Playing;
                if (running && stillRunning) {
                    if (g_allocations.load() != before) ++allocatingFrames;
                    ++measured;
                }
            }
            EXPECT_GT(measured, 100);
            EXPECT_LE(allocatingFrames, 3) << "of " << measured << " running frames";
        }
        resetGameStatics();
    }
}

// A coin sprint in a warm run (its rainbow wall and the wall's routines, the rings and their holders, the
// cells it lets go at its end) and the runner's first clean-up of unused resources, ten seconds into the
// scene, allocate nothing: what they need was made at load.
TEST(RunFrameAllocations, ACoinSprintAndTheFirstCleanUpAllocateNothing) {
    resetGameStatics();
    {
        engine::HeadlessHarness harness;
        registerMain(true, false);
        ASSERT_TRUE(harness.boot("main"));
        TempData::IsInvincible = true;
        harness.step(240);
        GameCoinManager* coins = GameCoinManager::GetInstance();
        ASSERT_TRUE(coins);
        const size_t rings = coins->TotalRings();
        const size_t cached = engine::Resources::cachedCount();
        TempData::CoinSprint = TempData::CoinSprintValue;
        bool sprinted = false;
        int allocatingFrames = 0;
        long made = 0;
        // Past the clean-up at 600 frames and the sprint's end.
        for (int f = 0; f < 60 * 60 && (f < 720 || TempData::CoinSprintEnabled); ++f) {
            const long before = g_allocations.load();
            harness.step(1);
            const long n = g_allocations.load() - before;
            made += n;
            allocatingFrames += n > 0 ? 1 : 0;
            sprinted = sprinted || TempData::CoinSprintTime > 0;
        }
        ASSERT_EQ(TempData::GameState, GameState::Playing);
        EXPECT_TRUE(sprinted);
        EXPECT_FALSE(TempData::CoinSprintEnabled) << "the sprint has ended";
        EXPECT_EQ(made, 0) << "in " << allocatingFrames << " frames";
        EXPECT_EQ(coins->TotalRings(), rings) << "the rings came from the pool";
        EXPECT_EQ(engine::Resources::cachedCount(), cached) << "the load left nothing for the clean-up";
    }
    resetGameStatics();
}

// A mission completed in a warm run with the game's screens: its drop-down comes down with the mission's
// description and goes back up, and the report reaches the game's analytics file, in frames that allocate
// nothing.
TEST(RunFrameAllocations, AMissionCompletedInPlayDropsItsNoticeWithoutAllocating) {
    resetGameStatics();
    {
        engine::HeadlessHarness harness;
        TempFolder folder;
        const std::string reports = folder.file("analytics.jsonl");
        engine::Analytics::setBackend(std::make_unique<engine::DesktopAnalytics>(reports));
        registerMain(true, true);
        ASSERT_TRUE(harness.boot("main"));
        harness.step(1);
        ASSERT_TRUE(csTibbetRun::Instance);
        csTibbetRun::Instance->IsInvincible = true; // the run the menus' Play started
        TempData::IsInvincible = true;
        harness.step(240);
        ASSERT_EQ(TempData::GameState, GameState::Playing);
        auto* hud = dynamic_cast<MenuPlay*>(NMenuManager::Manager->m_MenuPlay.get());
        ASSERT_TRUE(hud && hud->NotificationDescription && hud->NotificationObject);
        engine::Transform* notice = hud->NotificationObject->transform();
        const float restingY = notice->localPosition().y;
        // The distance mission a few metres short of its goal: the run's next reports complete it.
        Mission* distance = nullptr;
        for (int slot : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC})
            if (Mission* m = Mission::At(slot);
                m && m->Type() == MissionType::RunDistance && !m->IsComplete())
                distance = m;
        ASSERT_TRUE(distance);
        distance->SetProgress(static_cast<float>(distance->Goal()) - 3.0f);
        long made = 0;
        int allocatingFrames = 0, completedAt = -1;
        float farthest = 0.0f; // from its resting place
        std::string shown;
        for (int f = 0; f < 60 * 8 && (completedAt < 0 || f < completedAt + 60 * 4); ++f) {
            const long before = g_allocations.load();
            harness.step(1);
            const long n = g_allocations.load() - before;
            made += n;
            allocatingFrames += n > 0 ? 1 : 0;
            if (completedAt < 0 && distance->IsComplete()) completedAt = f;
            if (completedAt >= 0 && hud->currentlyShowingNotification && shown.empty())
                shown = hud->NotificationDescription->text();
            farthest = std::max(farthest, std::fabs(notice->localPosition().y - restingY));
        }
        ASSERT_GE(completedAt, 0) << "the mission never completed";
        EXPECT_EQ(made, 0) << "in " << allocatingFrames << " frames";
        EXPECT_EQ(shown, distance->Description());
        EXPECT_EQ(shown, Mission::GenerateDescriptionFromMission(*distance));
        EXPECT_GT(farthest, 100.0f) << "the notice came down";
        EXPECT_FLOAT_EQ(notice->localPosition().y, restingY) << "and went back up";
        EXPECT_FALSE(hud->currentlyShowingNotification);
        ASSERT_EQ(TempData::GameState, GameState::Playing);
        engine::Analytics::setBackend(nullptr);
        const std::string lines = TempFolder::read(reports);
        EXPECT_NE(lines.find(R"("name":"award_complete","params":{"award":")" + distance->Name() + "\"}}"),
                  std::string::npos)
            << lines;
    }
    resetGameStatics();
}

// The main menu standing still (its top bar reads the coins and gems every frame) allocates nothing.
TEST(RunFrameAllocations, ASteadyMainMenuFrameAllocatesNothing) {
    resetGameStatics();
    {
        engine::HeadlessHarness harness;
        registerMain(false, true);
        ASSERT_TRUE(harness.boot("main"));
        harness.step(240);
        ASSERT_EQ(TempData::GameState, GameState::MainMenu);
        int allocatingFrames = 0;
        for (int f = 0; f < 240; ++f) {
            const long before = g_allocations.load();
            harness.step(1);
            if (g_allocations.load() != before) ++allocatingFrames;
        }
        EXPECT_EQ(allocatingFrames, 0) << "of 240 main-menu frames";
        // The balance read by the bar and the HUD is decoded once.
        SaveData::SetGems(42);
        const long before = g_allocations.load();
        int gems = 0;
        for (int i = 0; i < 100; ++i)
            gems += SaveData::Gems();
        EXPECT_EQ(g_allocations.load() - before, 0);
        EXPECT_EQ(gems, 4200);
    }
    resetGameStatics();
}

} // namespace
