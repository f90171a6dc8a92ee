// The "main" scene played headless with a test runner for several simulated minutes: the chain's
// invariants hold frame by frame and nothing on the track leaks.
#include "track_run_support.h"

#include <set>

using namespace track_test;

namespace {

// A failed ASSERT leaves only this helper, not the test that called it, so the frame loop goes on
// after a broken chain is reported.
void expectChainSound(const csTibbetRun& run) {
    const auto& cells = run.m_cells;
    ASSERT_FALSE(cells.empty());
    // Starting at 1 lets each step compare a cell with the one before it. Both directions are
    // checked because the links are stored separately: a cell could point forward to a neighbour
    // that does not point back.
    for (size_t i = 1; i < cells.size(); ++i) {
        ASSERT_EQ(cells[i - 1]->NeighbourN, cells[i]) << "cell " << i;
        ASSERT_EQ(cells[i]->NeighbourS, cells[i - 1]) << "cell " << i;
        ASSERT_EQ(cells[i]->Previous(), cells[i - 1]) << "cell " << i;
        ASSERT_NEAR(cells[i]->CellPosition.z - cells[i - 1]->CellPosition.z, stCell::CELL_LENGTH, 0.01f);
        ASSERT_FALSE(cells[i]->IsReleased());
    }
}

// Every lent coin stands in exactly one cell of the chain (or its player's previous cell).
void expectCoinsAccounted(const csTibbetRun& run, const GameCoinManager& pool) {
    // The set drops repeats while the counter does not, so ten list entries with one coin named
    // twice give 9 against 10.
    std::set<const Coin*> onTrack;
    size_t listed = 0;
    for (const auto& cell : run.m_cells)
        for (const auto& c : cell->m_Coins) {
            ASSERT_TRUE(c.get());
            ASSERT_TRUE(c->IsActive);
            onTrack.insert(c.get());
            ++listed;
        }
    ASSERT_EQ(onTrack.size(), listed) << "a coin stands in two lists";
    // The lists hold no repeats by this point, so equal totals mean that no coin is lent without a
    // place. Only cells in m_cells are counted: a coin still held by a cell that has left the
    // chain makes the pool's side larger and fails here.
    ASSERT_EQ(pool.Coins.size() + pool.SpecialCoins.size(), listed) << "lent coins that no cell holds";
    for (const auto& c : pool.InactiveCoins)
        ASSERT_FALSE(c->IsActive);
}

size_t liveTrackObjects(const csTibbetRun& run) {
    size_t n = 0;
    for (const auto& cell : run.m_cells) {
        n += cell->CellModel() ? 1 : 0;
        n += cell->m_ObstacleList.size() + cell->PowerUps.size() + cell->m_Clouds.size();
    }
    return n;
}

} // namespace

TEST_F(TrackTest, MainSceneRunsMinutesWithASoundChain) {
    ASSERT_TRUE(bootMain(true));
    ASSERT_EQ(TempData::GameState, GameState::Playing);
    GameCoinManager* pool = GameCoinManager::GetInstance();
    ASSERT_TRUE(pool);

    // 14400 frames, which is four minutes at 60 frames a second.
    const int frames = 60 * 60 * 4;
    int advances = 0;
    // Kept only to compare addresses and never dereferenced, as the cell may have been released
    // since. Several advances within one frame count as one.
    stCell* lastFirst = run().m_cells.front().get();
    size_t maxCells = 0;
    for (int f = 0; f < frames; ++f) {
        harness->step(1);
        const csTibbetRun& r = run();
        maxCells = std::max(maxCells, r.m_cells.size());
        if (r.m_cells.front().get() != lastFirst) {
            ++advances;
            lastFirst = r.m_cells.front().get();
        }
        const int at = r.PlayerCellIndex();
        // The chain must let go of cells as the runner passes them, so at most one cell stays
        // behind the runner's own. A negative index fails too.
        ASSERT_GE(at, 0) << "frame " << f;
        ASSERT_LE(at, 1) << "frame " << f;
        if (f % 120 == 0) {
            expectChainSound(r);
            expectCoinsAccounted(r, *pool);
        }
    }
    EXPECT_GT(advances, 50);
    EXPECT_LE(maxCells, 40u);
    // Every pooled object switched on is held by a cell: releases hand everything back.
    size_t switchedOn = 0;
    ASSERT_TRUE(PoolingManager::Manager);
    // A null template, or one for which the manager has no pool, adds nothing to the count.
    auto countPool = [&](const std::shared_ptr<engine::Template>& t) {
        if (const auto* p = t ? PoolingManager::Manager->PoolOf(t) : nullptr)
            for (const auto& w : p->Objects)
                switchedOn += w->activeInScene() ? 1 : 0;
    };
    // Several obstacle types may share one template and so one pool. Without this set, such a pool
    // would be counted once per type and the total would exceed what the cells hold. The power-up
    // loop uses the same set for the same reason.
    std::set<const engine::Template*> seen;
    for (const auto& t : run().Obstacles.Templates)
        if (t && seen.insert(t.get()).second) countPool(t);
    const auto& pt = run().PowerupTemplates;
    for (const auto& t : {pt.MagnetTemplate, pt.CoinMultiplierTemplate, pt.ScoreMultiplierTemplate,
                          pt.DoubleJump, pt.ScratchTemplate})
        if (t && seen.insert(t.get()).second) countPool(t);
    size_t held = 0;
    for (const auto& cell : run().m_cells)
        held += cell->m_ObstacleList.size() + cell->PowerUps.size();
    // An object that stayed switched on after its cell let it go raises the left side; one that a
    // cell lists but that is switched off lowers it.
    EXPECT_EQ(switchedOn, held);
    EXPECT_GT(liveTrackObjects(run()), 0u);
}

// The pools are filled with the idle track: a run of every area takes from them and never instantiates.
TEST_F(TrackTest, ARunTakesItsObjectsFromPoolsFilledAtLoad) {
    ASSERT_TRUE(bootMain(true));
    ASSERT_TRUE(PoolingManager::Manager);
    // Taken after the boot has stepped a frame, so the idle track and the pools filled with it are
    // already in the baseline.
    const size_t pooled = PoolingManager::Manager->ObjectCount();
    const size_t cells = run().CellPoolSize();
    EXPECT_GT(pooled, 100u);
    std::set<enCellSubTheme> areas;
    for (int f = 0; f < 60 * 60 * 3; ++f) {
        harness->step(1);
        areas.insert(TempData::CurrentSubTheme);
        // Checked on each frame so that a failure names the moment an object was instantiated, not
        // just the fact.
        ASSERT_EQ(PoolingManager::Manager->ObjectCount(), pooled) << "frame " << f;
    }
    // Without enough areas visited, a steady pool count would say little, since each area may
    // bring objects of its own.
    EXPECT_GE(areas.size(), 3u);
    EXPECT_EQ(run().CellPoolSize(), cells);
}

TEST_F(TrackTest, MainSceneStandsStillBehindTheMenu) {
    ASSERT_TRUE(bootMain(false));
    ASSERT_EQ(TempData::GameState, GameState::MainMenu);
    const stCell* first = run().m_cells.front().get();
    const size_t count = run().m_cells.size();
    harness->step(300);
    // The same first cell and the same length together show that the chain neither dropped a cell
    // nor added one.
    EXPECT_EQ(run().m_cells.front().get(), first);
    EXPECT_EQ(run().m_cells.size(), count);
    expectChainSound(run());
}
