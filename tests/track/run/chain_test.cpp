// The cell chain: the idle track, topping up and advancing by game state, coin sprints, the rebuilds and
// the ownership of released cells.
#include "track_run_support.h"

using namespace track_test;

TEST_F(TrackTest, IdleTrackWithAndWithoutTheTutorial) {
    struct Case {
        bool tutorialDone;
        enCellSubTheme area;
        bool leadingEmptyStraight;
    };
    for (const Case& c :
         {Case{true, enCellSubTheme::Park1, true}, Case{false, enCellSubTheme::Tutorial, false}}) {
        SCOPED_TRACE(c.tutorialDone ? "tutorial done" : "first launch");
        // The order matters: the old harness goes first, then the statics that may still refer to
        // its objects, and only then is a new one made. Two harnesses never exist together, and
        // the second boot starts from launch state.
        harness.reset();
        resetGameStatics();
        harness = std::make_unique<engine::HeadlessHarness>();
        ASSERT_TRUE(bootMain(false, c.tutorialDone));
        EXPECT_EQ(TempData::CurrentSubTheme, c.area);
        const auto& cells = run().m_cells;
        // Fatal when too short, because the checks below index the first cells directly.
        ASSERT_GE(cells.size(), 3u);
        EXPECT_EQ(cells[0]->CellType, enCellType::StartTile);
        EXPECT_FALSE(cells[0]->TileDefinition);
        EXPECT_EQ(cells[1]->TileDefinition == ZXTile::StraightEmpty(), c.leadingEmptyStraight);
        for (size_t i = 0; i < cells.size(); ++i) {
            // Only the first six cells are dressed up front; the ones further along wait until the
            // track advances.
            EXPECT_EQ(cells[i]->HasInitialized, i < 6) << i;
            // The start cell has no tile: obstacles are placed on the cells appended to it.
            EXPECT_EQ(cells[i]->HasInitializedObstacles, i > 0) << i;
        }
        // Each queued tile has been turned into a cell, so nothing is left over for the first
        // top-up.
        EXPECT_TRUE(TempData::TileSpawnList.empty());
        // Starting coins only once the tutorial is done.
        EXPECT_EQ(run().spawnedStartingSet, true);
        // The flag above is set in both cases, even when no starting coins were laid, so the coin
        // count is what tells them apart.
        EXPECT_EQ(cells[0]->m_Coins.size() >= 7u, c.tutorialDone);
    }
}

TEST_F(TrackTest, WhatEachGameStateAdvances) {
    struct Case {
        const char* name;
        GameState state;
        bool paused;
        bool advances;
        bool runnerMoves;
    };
    // A paused run still advances the chain although the runner's timer stands still, whereas the
    // pause menu and death stop both.
    const Case cases[] = {{"playing", GameState::Playing, false, true, true},
                          {"paused run", GameState::Playing, true, true, false},
                          {"pause menu", GameState::Pause, false, false, false},
                          {"death", GameState::Death, false, false, false}};
    ASSERT_TRUE(bootTrack());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each row because an advance uses up the chain. The helper puts one cell in
        // front of the given tiles, so three tiles make four cells.
        handChain({tile(enCellType::Run), tile(enCellType::Run), tile(enCellType::Run)});
        TempData::PlayerCurrentCell = run().m_cells[1];
        // Just past half way through the second cell, the point from which the cell behind may be
        // dropped.
        TempData::PlayerTimer = 0.6f;
        TempData::GameState = c.state;
        TempData::IsPaused = c.paused;
        GameCoinManager* pool = GameCoinManager::GetInstance();
        const float rotBefore = pool->rot;
        harness->step(1);
        // Dropping the first cell moves the player's cell from index 1 to index 0, so the index
        // shows whether the chain advanced.
        EXPECT_EQ(run().PlayerCellIndex() == 0, c.advances);
        EXPECT_EQ(TempData::PlayerTimer > 0.6f, c.runnerMoves);
        // The shared coin spin depends on the game state alone and goes on during a paused run.
        EXPECT_EQ(pool->rot > rotBefore, c.state == GameState::Playing);
    }
}

TEST_F(TrackTest, NoAdvanceFromTheFirstCellOrAtHalfWay) {
    ASSERT_TRUE(bootTrack());
    // The cell itself is compared and not the chain's length, since a top-up may append cells
    // without dropping the first.
    const stCell* first = run().m_cells.front().get();
    // In the first pair the player is well past half way but has no cell behind to drop. In the
    // second there is one, but exactly 0.5 does not yet count as past half way.
    for (auto [index, timer] : {std::pair{0, 0.9f}, std::pair{1, 0.5f}}) {
        TempData::PlayerCurrentCell = run().m_cells[static_cast<size_t>(index)];
        TempData::PlayerTimer = timer;
        run().CreateNewCellsIfNeeded(false);
        EXPECT_EQ(run().m_cells.front().get(), first) << index << " " << timer;
    }
}

TEST_F(TrackTest, CoinSprintQueuesOnlyEmptyStraights) {
    ASSERT_TRUE(bootTrack());
    TempData::CoinSprintEnabled = true;
    handChain({tile(enCellType::Run)});
    TempData::TileSpawnList.clear();
    run().CreateNewCellsIfNeeded(false);
    // Seven tiles are still waiting in the queue after the call, and during a coin sprint each is
    // the shared empty straight, not a segment's tile.
    ASSERT_EQ(TempData::TileSpawnList.size(), 7u);
    for (const auto& t : TempData::TileSpawnList)
        EXPECT_EQ(t, ZXTile::StraightEmpty());
}

TEST_F(TrackTest, DestroyAndCreateRebuildTable) {
    struct Case {
        const char* name;
        bool endTutorial, fromCoinSprint;
        enCellType lastType;
        enCellSubTheme expectedArea;
        size_t expectedCells;
    };
    // The first three cells are always kept. A hit adds two empty straights, giving 5 cells, while
    // a sprint adds none and stays at 3. Ending the tutorial sets the area to Default whatever the
    // chain says.
    const Case cases[] = {
        {"hit", false, false, enCellType::Run, enCellSubTheme::City1, 5},
        {"hit ending the tutorial", true, false, enCellType::Run, enCellSubTheme::Default, 5},
        {"sprint onto a transition", false, true, enCellType::AreaTransition, enCellSubTheme::Park2, 3},
        {"sprint corrects the area", false, true, enCellType::Run, enCellSubTheme::City2, 3},
        {"sprint ending the tutorial", true, true, enCellType::Run, enCellSubTheme::Default, 3},
    };
    ASSERT_TRUE(bootTrack());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handChain({tile(enCellType::Run), tile(c.lastType), tile(enCellType::Run), tile(enCellType::Run)});
        TempData::CurrentSubTheme = enCellSubTheme::City1;
        auto& cells = run().m_cells;
        // The destination and the cell's own area differ on purpose, so the resulting area shows
        // which was read. A sprint rebuild takes Park2 from a transition cell and City2 from an
        // ordinary one; a plain hit leaves City1 alone.
        cells[2]->ToTheme = enCellSubTheme::Park2;
        cells[2]->CellSubTheme = enCellSubTheme::City2;
        // The cells beyond it belong to the area it leads into, as a built chain's do.
        for (size_t i = 3; i < cells.size(); ++i)
            cells[i]->CellSubTheme =
                c.lastType == enCellType::AreaTransition ? enCellSubTheme::Park2 : enCellSubTheme::City2;
        stCell* kept[3] = {cells[0].get(), cells[1].get(), cells[2].get()};
        // A counted pointer, unlike the raw ones above, because this cell leaves the chain and is
        // still inspected afterwards.
        auto dropped = cells[3];
        run().DestroyAndCreate(c.endTutorial, c.fromCoinSprint);
        EXPECT_EQ(TempData::CurrentSubTheme, c.expectedArea);
        ASSERT_EQ(cells.size(), c.expectedCells);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cells[static_cast<size_t>(i)].get(), kept[i]);
        for (size_t i = 3; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->TileDefinition, ZXTile::StraightEmpty());
        EXPECT_TRUE(dropped->IsReleased());
        // The last kept cell may link to nothing or to a newly added straight, but not to the cell
        // that was dropped.
        EXPECT_FALSE(kept[2]->NeighbourN && kept[2]->NeighbourN == dropped);
    }
}

TEST_F(TrackTest, ASprintRebuildKeepsTheAreaTheChainHadReachedBeyondTheKeptCells) {
    ASSERT_TRUE(bootTrack());
    // Opened before the rebuild so that both messages counted at the end fall within the capture.
    engine::LogCapture log;
    handChain({tile(enCellType::Run), tile(enCellType::Run), tile(enCellType::AreaTransition)});
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    auto& cells = run().m_cells;
    ASSERT_EQ(cells[3]->CellType, enCellType::AreaTransition); // beyond the three kept cells
    cells[3]->ToTheme = enCellSubTheme::Park2;
    // With each cell marked City1, the destination of the dropped transition is the only place
    // Park2 can come from.
    for (auto& c : cells)
        c->CellSubTheme = enCellSubTheme::City1;
    run().DestroyAndCreate(false, true);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Park2);
    // One transition message and no correction show that the area was reached through the
    // transition cell, not by comparing the area of the kept cells.
    EXPECT_EQ(logCount(log, "Area Transition"), 1);
    EXPECT_EQ(logCount(log, "correcting area Transition"), 0);
}

TEST_F(TrackTest, ReviveChainStartsAtTheOrigin) {
    ASSERT_TRUE(bootTrack());
    YBSegmentManager::ResetToLaunch(); // no segments: the revive chain alone
    // The player starts at the far end of the old chain, so the last check proves that the revive
    // moves the player's cell to the new chain's first.
    TempData::PlayerCurrentCell = run().m_cells.back();
    run().CreateResurrectionCells();
    const auto& cells = run().m_cells;
    ASSERT_EQ(cells.size(), 3u); // the run cell and two empty straights
    EXPECT_EQ(cells[0]->CellType, enCellType::Run);
    EXPECT_EQ(cells[0]->CellPosition, engine::Vec3(0));
    EXPECT_EQ(TempData::PlayerCurrentCell, cells[0]);
}

TEST_F(TrackTest, ReleasedCellsStayReadableWhileHeldAndAreNotReused) {
    ASSERT_TRUE(bootTrack());
    // Holding the pointer keeps the cell readable after the chain lets it go, but it must come
    // back with no links and no coins.
    stCell::Ptr held = run().m_cells[1];
    TempData::PlayerCurrentCell = held;
    run().DestroyAllCells();
    EXPECT_TRUE(run().m_cells.empty());
    EXPECT_TRUE(held->IsReleased());
    EXPECT_FALSE(held->NeighbourN);
    EXPECT_FALSE(held->Previous());
    EXPECT_TRUE(held->m_Coins.empty());
    // A new track never hands out a cell someone still holds.
    run().CreateCells();
    // Several rebuilds give the pool repeated chances to hand out released cells. One that ignored
    // outside holders would sooner or later return this one.
    for (int round = 0; round < 4; ++round) {
        for (const auto& c : run().m_cells)
            EXPECT_NE(c, held);
        run().DestroyAllCells();
        run().CreateCells();
    }
    // Putting the cell back into use would have ended its released state.
    EXPECT_TRUE(held->IsReleased());
}

TEST_F(TrackTest, AreaTransitionRebuildsUndressedCellsSafely) {
    ASSERT_TRUE(bootTrack());
    // An empty list leaves one cell in the chain, so the second tile queued below becomes the cell
    // at index 2.
    handChain({});
    // Queue: a transition at index 2, then plain cells; none dressed yet.
    for (auto& c : run().m_cells)
        c->HasInitialized = c->HasInitializedObstacles = c->HasInitializedPowerups = false;
    TempData::TileSpawnList = {tile(enCellType::Run), tile(enCellType::AreaTransition), tile(enCellType::Run),
                               tile(enCellType::Run), tile(enCellType::Run)};
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    // The five tiles would bring the chain to six cells. The transition at index 2 changes the
    // area, so the cells after it, laid out for the old area, are dropped and three remain.
    run().CreateNewCellsIfNeeded(true);
    const auto& cells = run().m_cells;
    ASSERT_EQ(cells.size(), 3u); // the undressed cells beyond the transition went; no segments refill
    EXPECT_EQ(cells[2]->CellType, enCellType::AreaTransition);
    EXPECT_NE(cells[2]->ToTheme, enCellSubTheme::Park1);
    EXPECT_EQ(TempData::CurrentSubTheme, cells[2]->ToTheme);
    // The rebuild must also dress the cells it keeps, since none of them had been when it struck.
    for (const auto& c : cells)
        EXPECT_TRUE(c->HasInitialized);
}

TEST_F(TrackTest, ReleasingACellBehindThePlayerClearsTheLinksToIt) {
    ASSERT_TRUE(bootTrack());
    handChain({tile(enCellType::Run), tile(enCellType::Run), tile(enCellType::Run)});
    // Both cells are held here so that their links can still be read after the first one leaves
    // the chain.
    stCell::Ptr behind = run().m_cells[0];
    stCell::Ptr player = run().m_cells[1];
    TempData::PlayerCurrentCell = player;
    TempData::PlayerTimer = 0.6f;
    run().CreateNewCellsIfNeeded(false);
    ASSERT_TRUE(behind->IsReleased());
    EXPECT_FALSE(player->NeighbourS);
    EXPECT_FALSE(player->Previous()) << "the player's cell no longer leads back into a released cell";
    // The player's cell is now at index 0, so its next cell is the one at index 1. Only the link
    // backwards was cut.
    EXPECT_EQ(player->GetNextCell(), run().m_cells[1]);
}

// The links between cells own nothing: a cell dropped without anyone unlinking it is freed, and a link
// made before the pool hands a cell out again never leads into the new one.
TEST(CellLinks, ALinkKeepsNoCellAliveAndNeverLeadsIntoAReusedCell) {
    const engine::Vec3 ahead(0, 0, stCell::CELL_LENGTH);
    auto older = std::make_shared<stCell>(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
    auto newer = std::make_shared<stCell>(ahead, enCellDir::North, enCellType::Run, nullptr);
    // Linking works in both directions: the older cell points north to the newer, which points
    // back south and remembers it as its previous cell.
    csTibbetRun::LinkCells({newer}, older, enCellDir::North);
    ASSERT_EQ(older->NeighbourN, newer);
    ASSERT_EQ(newer->NeighbourS, older);
    ASSERT_EQ(newer->Previous(), older);

    // Reset puts the same object to a new use. Its address does not change, so comparing addresses
    // could not tell the old cell from the new one, yet the earlier links must stop resolving.
    older->Reset(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
    EXPECT_FALSE(newer->NeighbourS) << "a reused cell is a different cell";
    EXPECT_FALSE(newer->Previous());

    // The reset cut the earlier links, so they are made again to give the second half live ones to
    // test.
    csTibbetRun::LinkCells({newer}, older, enCellDir::North);
    // Watches without owning, which leaves the local pointer as the only owner. If the object
    // survives the release below, a link must be holding it.
    std::weak_ptr<stCell> watch = older;
    older.reset();
    EXPECT_TRUE(watch.expired()) << "the newer cell's links kept the older one alive";
    EXPECT_FALSE(newer->NeighbourS);
    EXPECT_FALSE(newer->Previous());
}
