// Placing a letter on the track, taking it away with its cell and picking it up allocate nothing once the
// pool holds the letter's model: the daily word adds no allocation to a warm run frame.
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/progression_scene.h"

#include "foundation/pooling_manager.h"
#include "progression/mission.h"
#include "track/run/cell.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

namespace {

TEST(LetterAllocations, PlacingKillingAndPickingUpALetterAllocateNothingWhenWarm) {
    resetGameStatics();
    engine::StaticState::resetAll();
    {
        engine::HeadlessHarness harness;
        engine::SceneManager::registerScene("letters", [](engine::Scene&) {
            engine::GameObject::create("PoolingManager")->addComponent<PoolingManager>();
            buildDailyWord();
        });
        ASSERT_TRUE(harness.boot("letters"));
        harness.step(1);
        DailyTaskManager* manager = DailyTaskManager::Manager;
        ASSERT_TRUE(manager);
        ASSERT_GE(manager->word().m_CurrentWord.size(), 3u);
        // What the run controller does when the scene starts.
        Mission::LoadAll();
        Mission::UpdateCurrentMissionSet();
        stCell cell(engine::Vec3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
        cell.PowerUps.reserve(8);
        // Warm: the pool makes the letter's model once.
        manager->SpawnLetter(cell, engine::Vec3(0, 0.5f, 45));
        manager->KillLetter(cell, DailyTaskManager::LetterObject.get());
        cell.PowerUps.clear();

        long before = counting::allocations.load();
        manager->SpawnLetter(cell, engine::Vec3(0, 0.5f, 45));
        EXPECT_EQ(counting::allocations.load() - before, 0) << "placing";
        before = counting::allocations.load();
        manager->KillLetter(cell, DailyTaskManager::LetterObject.get()); // the cell released
        cell.PowerUps.clear();
        EXPECT_EQ(counting::allocations.load() - before, 0) << "taking away";
        manager->SpawnLetter(cell, engine::Vec3(0, 0.5f, 45));
        before = counting::allocations.load();
        manager->AwardLetter(); // picked up; letters remain
        cell.PowerUps.clear();
        EXPECT_EQ(counting::allocations.load() - before, 0) << "picking up";
        harness.step(5);
        before = counting::allocations.load();
        harness.step(30); // the day check every frame
        EXPECT_EQ(counting::allocations.load() - before, 0) << "frames";
        EXPECT_EQ(manager->word().m_WordLetterIndex, 1);
    }
    resetGameStatics();
    engine::StaticState::resetAll();
}

} // namespace
