// Once warm, topping up, advancing and releasing cells (with their obstacles, coins and power-ups) makes
// no heap allocation: cells, coins and pooled models are all reused.
#include "tests/track/run/track_run_support.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global allocation functions with ones that count, then runs a live track chain and
// compares the count before and after 200 steps. Scalar and array new both end in the one counter,
// and the deletes hand the memory back with free. The test feeds two busy tiles to the chain in
// turn, warms it for 400 steps so that pools and lists can reach their size, and only then takes
// its first reading.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_trap{false};
} // namespace

extern "C" void trackAllocTrap() {}

// The replacements below pair malloc with free on purpose; once inlined, GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    // Gives a debugger a place to stop inside the very call that allocates, with the caller still
    // on the stack.
    if (g_trap) trackAllocTrap();
    // malloc(0) may return null, which here would read as out of memory and throw, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace track_test;

namespace {

std::shared_ptr<ZXTile> busyTile() {
    auto t = tile(enCellType::Run, "Busy");
    t->CoinLocations = {engine::Vec3(-1.5f, 0.5f, 5), engine::Vec3(0, 0.5f, 10),
                        engine::Vec3(1.5f, 0.5f, 15)};
    ZXCoinCurveDefinition arc;
    arc.Position = engine::Vec3(0, 0.5f, 20);
    t->CoinCurves = {arc};
    ZXPowerupDefinition slot;
    slot.Chance = 100;
    slot.UseGlobalPowerupChance = false;
    t->Powerups = {slot};
    YBObstacleDefinition mover;
    mover.Type = YBObstacleType::BENCH;
    mover.NodeWrapMode = PathWrapMode::PingPong;
    mover.PositionNodes = {engine::Vec3(-1.5f, 0, 0), engine::Vec3(1.5f, 0, 0)};
    mover.MovementSpeed = 2;
    mover.MovementActivationDistance = 100;
    mover.CoinLocations = {engine::Vec3(0, 1.5f, 0)};
    t->Obstacles = {mover, mover};
    return t;
}

} // namespace

TEST_F(TrackTest, WarmChainTopsUpAdvancesAndReleasesWithoutAllocating) {
    ASSERT_TRUE(bootTrack());
    run().PowerupTemplates.MagnetTemplate = boxObstacleTemplate(0, "Magnet");
    run().randomPowerupsForSpawn = {PowerUpType::Magnet}; // so the pool's size settles within the warm-up
    run().PowerupTemplates.ScratchTemplate = boxObstacleTemplate(0, "Card");
    const std::shared_ptr<ZXTile> tiles[2] = {busyTile(), busyTile()};
    TempData::GameState = GameState::Playing;

    auto advance = [&](int times) {
        for (int i = 0; i < times; ++i) {
            if (run().m_cells.size() < 8) TempData::TileSpawnList.push_back(tiles[i % 2]);
            if (run().m_cells.size() > 1) {
                // Putting the runner on index 1 leaves the cell at index 0 behind it, which gives
                // the chain something to release.
                TempData::PlayerCurrentCell = run().m_cells[1];
                TempData::PlayerTimer = 0.6f;
            }
            harness->step(1);
        }
    };
    for (int i = 0; i < 6; ++i)
        TempData::TileSpawnList.push_back(tiles[i % 2]);
    run().CreateNewCellsIfNeeded(true);
    advance(400);
    const long before = g_allocations.load();
    g_trap = std::getenv("TRACK_ALLOC_TRAP") != nullptr;
    advance(200);
    // Taken before the EXPECT lines, since a test message may itself allocate and would then be
    // counted.
    const long made = g_allocations.load() - before;
    g_trap = false;
    EXPECT_EQ(made, 0) << "run with TRACK_ALLOC_TRAP set under gdb, breaking on trackAllocTrap, to see where";
    EXPECT_GE(run().m_cells.size(), 6u);
    EXPECT_LE(run().m_cells.size(), 9u);
}
