// Cell dressing: power-up slots under scripted draws, the area-transition draw, missing templates and the
// rainbow wall's place.
#include "track_run_support.h"

#include "engine/core/random.h"

#include <set>

using namespace track_test;

namespace {

// The first seed whose next two draws are a chance roll r and a kind roll k that satisfy the test.
template <typename Want> uint64_t seedWhere(Want want) {
    // Each try reseeds, so r and k are the first two draws after that seed. The search leaves the
    // generator moved on, so a caller must seed again with the returned value before running the
    // code under test. If no seed below 100000 fits, the failure is recorded and 1 is returned so
    // the test can still finish.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        engine::Random::seed(seed);
        const int r = engine::Random::range(0, 100);
        const int k = engine::Random::range(0, 4);
        if (want(r, k)) return seed;
    }
    ADD_FAILURE() << "no seed gives those draws";
    return 1;
}

std::shared_ptr<ZXTile> slotsTile(std::initializer_list<ZXPowerupDefinition> slots) {
    auto t = tile(enCellType::Run);
    t->Powerups = slots;
    return t;
}

ZXPowerupDefinition slot(float chance, bool global = false) {
    ZXPowerupDefinition d;
    d.Chance = chance;
    d.UseGlobalPowerupChance = global;
    return d;
}

} // namespace

// The script only holds while CreatePowerups makes its chance roll and then its kind roll with the
// same ranges as seedWhere. A change in the order or number of its draws shifts every case here.
TEST_F(TrackTest, PowerUpSlotsUnderScriptedDraws) {
    ASSERT_TRUE(bootTrack());
    auto magnet = boxObstacleTemplate(0, "Magnet");
    auto card = boxObstacleTemplate(0, "Card");
    run().PowerupTemplates.MagnetTemplate = magnet;
    run().PowerupTemplates.ScratchTemplate = card;
    // With Magnet as the only entry, a slot that picks a random kind can give just one answer,
    // which is why the k 2 and k 3 cases can both name Magnet.
    run().randomPowerupsForSpawn = {PowerUpType::Magnet};

    struct Case {
        const char* name;
        float chance;
        bool (*draws)(int r, int k);
        bool cardOnTrack;
        size_t expected;
        // Compared only when a power-up is expected; the cases that expect none carry Random as a
        // filler.
        PowerUpType kind;
    };
    // The chance test includes its bound: with chance 0 a roll of 0 passes and a roll of 1 fails,
    // so r <= chance fits the rows. Chance 100 is tried with r = 99, the highest roll these cases
    // use.
    const Case cases[] = {
        {"chance 100 always passes", 100, [](int r, int k) { return r == 99 && k == 2; }, false, 1,
         PowerUpType::Magnet},
        {"chance 0 passes on a draw of 0", 0, [](int r, int k) { return r == 0 && k == 3; }, false, 1,
         PowerUpType::Magnet},
        {"chance 0 fails on 1", 0, [](int r, int) { return r == 1; }, false, 0, PowerUpType::Random},
        {"k 0 stops the cell", 100, [](int, int k) { return k == 0; }, false, 0, PowerUpType::Random},
        {"k 1 places the scratch card", 100, [](int, int k) { return k == 1; }, false, 1,
         PowerUpType::ScratchCard},
        {"one scratch card at a time", 100, [](int, int k) { return k == 1; }, true, 0, PowerUpType::Random},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stCell cell(engine::Vec3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr);
        cell.TileDefinition = slotsTile({slot(c.chance)});
        // The last two cases share the same draws and differ only here: a card already held by the
        // run makes the k 1 draw place nothing.
        run().scratchCard = c.cardOnTrack ? PoolingManager::Create(card) : nullptr;
        // Seeding comes last before the call, because the search itself draws, and a draw made in
        // between would shift r and k.
        engine::Random::seed(seedWhere(c.draws));
        run().CreatePowerups(cell);
        ASSERT_EQ(cell.PowerUps.size(), c.expected);
        if (c.expected) {
            EXPECT_EQ(cell.PowerUps[0].Type, c.kind);
        }
        // The run and the cell must hold the same pooled object, since the run's pointer is what
        // blocks a second card.
        if (c.kind == PowerUpType::ScratchCard) {
            EXPECT_TRUE(run().scratchCard == cell.PowerUps[0].Model);
        }
        cell.Release();
        EXPECT_FALSE(c.kind == PowerUpType::ScratchCard && run().scratchCard) << "release clears the card";
        // In the last case the card was put on the run by hand and no cell holds it, so releasing
        // the cell is not relied on to drop it.
        run().scratchCard.reset();
    }
}

TEST_F(TrackTest, AreaTransitionNeverRepeatsTheCurrentArea) {
    using S = enCellSubTheme;
    struct Case {
        S current;
        S never;
        bool canReachCity1;
    };
    // Each row expects exactly three reachable areas. From Default and from Tutorial the barred
    // area is not the current one: Default never leads to City1, and Tutorial never leads to
    // Park2.
    for (const Case& c : {Case{S::Default, S::City1, false}, Case{S::City1, S::City1, false},
                          Case{S::Park1, S::Park1, true}, Case{S::City2, S::City2, true},
                          Case{S::Park2, S::Park2, true}, Case{S::Tutorial, S::Park2, true}}) {
        std::set<S> seen;
        // Enough draws to make a missed area practically impossible: with three equally likely
        // areas, the chance of missing one is about 3 * (2/3)^300.
        for (int i = 0; i < 300; ++i)
            seen.insert(csTibbetRun::DrawAreaTransition(c.current));
        EXPECT_EQ(seen.size(), 3u) << static_cast<int>(c.current);
        EXPECT_FALSE(seen.count(c.never)) << static_cast<int>(c.current);
        EXPECT_EQ(seen.count(S::City1) == 1, c.canReachCity1) << static_cast<int>(c.current);
    }
}

TEST_F(TrackTest, MissingTemplatesAreSkippedAndLoggedOnce) {
    TrackSceneOptions options;
    options.obstacleTemplates = false;
    // From the start: the idle track of the packaged levels may meet a bench first.
    engine::LogCapture log;
    ASSERT_TRUE(bootTrack(options));
    auto t = tile(enCellType::Run);
    YBObstacleDefinition bench;
    bench.Type = YBObstacleType::BENCH;
    bench.PositionNodes = {engine::Vec3(0)};
    // The coin is there so that an empty coin list below shows that a skipped obstacle brings no
    // coins either.
    bench.CoinLocations = {engine::Vec3(0, 1, 0)};
    t->Obstacles = {bench, bench};
    for (int i = 0; i < 3; ++i) {
        stCell cell(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
        cell.TileDefinition = t;
        run().CreateObstacles(cell);
        EXPECT_TRUE(cell.m_ObstacleList.empty());
        EXPECT_TRUE(cell.m_Coins.empty());
    }
    // Two benches on each of three cells ask for the missing template six times, yet one line is
    // logged. The capture also spans the boot, so a bench met by the idle track counts towards the
    // same single line.
    EXPECT_EQ(logCount(log, "BENCH"), 1);
}

TEST_F(TrackTest, TransitionWithoutAnIslandStillChangesTheArea) {
    ASSERT_TRUE(bootTrack());
    handChain({tile(enCellType::AreaTransition)});
    engine::LogCapture log;
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial; // Tutorial has no island toward City1
    auto cell = run().m_cells[1];
    // handChain marks its cells as already dressed, so the flag is cleared to let InitializeTile
    // work on this one.
    cell->HasInitialized = false;
    uint64_t seed = 1;
    for (;; ++seed) { // the draw's third choice from Tutorial is City1
        engine::Random::seed(seed);
        if (engine::Random::range(0, 3) == 2) break;
    }
    // The search loop has used up the draw it was looking for, so the same seed is set again for
    // InitializeTile to meet it first.
    engine::Random::seed(seed);
    run().InitializeTile(cell);
    EXPECT_EQ(TempData::CurrentSubTheme, cell->ToTheme);
    EXPECT_EQ(cell->ToTheme, enCellSubTheme::City1);
    EXPECT_FALSE(cell->CellModel());
    EXPECT_EQ(logCount(log, "no transition island"), 1);
}

TEST_F(TrackTest, RainbowWallOnACellWithoutAModel) {
    ASSERT_TRUE(bootTrack());
    handChain({tile(enCellType::CoinBurst)});
    TempData::PlayerCurrentCell = run().m_cells[1];
    ASSERT_FALSE(run().m_cells[1]->CellModel());
    run().ShowRainbow();
    RainbowWall* wall = run().RainbowObject.get();
    EXPECT_TRUE(wall->gameObject()->activeSelf());
    EXPECT_TRUE(wall->Running());
    // The wall is placed from the cell's own position, so it needs no model to stand on. The scene
    // registers the wall switched off, which makes the active check above proof that ShowRainbow
    // turned it on.
    const engine::Vec3 expected = run().m_cells[1]->CellPosition + engine::Vec3(0, 0, 59.985f);
    EXPECT_LT(glm::length(wall->transform()->position() - expected), 1e-4f);
}
