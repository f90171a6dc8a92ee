// Starting and ending runs: the tutorial's first run, the idle area after a run, the starting coins once
// per idle track, and the developer switch reaching the run state.
#include "track_run_support.h"

#include "foundation/test_run_switches.h"

#include <set>

using namespace track_test;

TEST_F(TrackTest, FirstRunOfTheTutorial) {
    TrackSceneOptions options;
    options.tutorialDone = false;
    ASSERT_TRUE(bootTrack(options));
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
    // Events from the boot are dropped, so that the first one left was sent by StartNewGame.
    harness->analytics().clear();
    run().StartNewGame();
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Tutorial);
    const auto& events = harness->analytics().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "tutorial_begin");
    EXPECT_EQ(events.front().text("step"), "began");
}

TEST_F(TrackTest, EndGameBuildsAFreshIdleTrack) {
    ASSERT_TRUE(bootTrack());
    std::set<enCellSubTheme> areas;
    for (int round = 0; round < 40; ++round) {
        run().StartNewGame();
        harness->step(5);
        // The shared pointer keeps the old first cell alive through EndGame, so its release can
        // still be asked about after the chain has been replaced.
        stCell::Ptr before = run().m_cells.front();
        run().EndGame();
        EXPECT_TRUE(before->IsReleased());
        EXPECT_EQ(run().m_cells.front()->CellType, enCellType::StartTile);
        EXPECT_TRUE(run().spawnedStartingSet) << "the new idle track got its starting coins";
        EXPECT_GE(run().m_cells.front()->m_Coins.size(), 7u);
        areas.insert(TempData::CurrentSubTheme);
        // Put back by hand so that the next round starts from the menu state.
        TempData::GameState = GameState::MainMenu;
    }
    // The idle area varies between rounds, and 40 rounds are enough to see both: with two equally
    // likely areas, the chance of missing one is about 2 * (1/2)^40. Equality also rules out a
    // third area.
    EXPECT_EQ(areas, (std::set<enCellSubTheme>{enCellSubTheme::Park1, enCellSubTheme::Default}));
}

TEST_F(TrackTest, InvincibleSwitchReachesTheRunStateEachFrame) {
    ASSERT_TRUE(bootTrack());
    // Going back to false shows that the value is copied each frame and not merely latched once
    // set.
    for (bool on : {true, false}) {
        run().IsInvincible = on;
        harness->step(1);
        EXPECT_EQ(TempData::IsInvincible, on);
    }
}

TEST_F(TrackTest, ScratchCardOnlyWhileOneIsOnTheTrack) {
    ASSERT_TRUE(bootTrack());
    run().DestroyScratchCard(); // none on the track: nothing happens
    run().scratchCard = PoolingManager::Create(boxObstacleTemplate(0, "Card"));
    ASSERT_TRUE(run().scratchCard);
    // DestroyScratchCard clears the run's handle, so the raw pointer is taken first. The object
    // itself goes on existing, switched off, which is why it can still be asked for its state
    // afterwards.
    ZXManagedObject* card = run().scratchCard.get();
    run().DestroyScratchCard();
    EXPECT_FALSE(run().scratchCard);
    EXPECT_FALSE(card->activeInScene());
}

TEST_F(TrackTest, ShiftPOpensTheEditorFromAnyState) {
    bool editorBuilt = false;
    engine::SceneManager::registerScene("Editor", [&editorBuilt](engine::Scene&) { editorBuilt = true; });
    ASSERT_TRUE(bootTrack());
    TestRunSwitches::IsInTestingMode = true;
    TempData::GameState = GameState::Death;
    // Key events are set for absolute frames. The first six steps cover now + 2, and the next six
    // cover now + 8 and now + 9, so Shift is already down when P is pressed the second time.
    const int64_t now = harness->frame();
    harness->input().keyPress(now + 2, engine::Key::P); // P alone does nothing here
    harness->step(6);
    EXPECT_FALSE(editorBuilt);
    EXPECT_TRUE(TestRunSwitches::IsInTestingMode);
    harness->input().keyDown(now + 8, engine::Key::LeftShift).keyPress(now + 9, engine::Key::P);
    harness->step(6);
    EXPECT_TRUE(editorBuilt);
    // Opening the editor also ends testing mode, whereas P alone left it on.
    EXPECT_FALSE(TestRunSwitches::IsInTestingMode);
}
