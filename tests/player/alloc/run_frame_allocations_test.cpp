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
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "engine/testing/headless_harness.h"

#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

namespace {

TEST(RunFrameAllocations, AWarmRunFrameAllocatesNothing) {
    for (const bool menus : {false, true}) {
        SCOPED_TRACE(menus ? "with the game's screens (HUD)" : "track and runner");
        resetGameStatics();
        {
            engine::HeadlessHarness harness;
            engine::SceneManager::registerScene("main", [menus](engine::Scene& scene) {
                SaveData::SetCompletedTutorial(true);
                MainSceneOptions options;
                options.play = true;
                options.menus = menus;
                buildMainScene(scene, options);
            });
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

// The main menu standing still (its top bar reads the coins and gems every frame) allocates nothing.
TEST(RunFrameAllocations, ASteadyMainMenuFrameAllocatesNothing) {
    resetGameStatics();
    {
        engine::HeadlessHarness harness;
        engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            MainSceneOptions options;
            options.menus = true;
            buildMainScene(scene, options);
        });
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
