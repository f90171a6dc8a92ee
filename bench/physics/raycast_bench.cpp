// Ray casts against a track of six cells dressed as a run dresses them: ground under each lane, obstacles
// in the lanes, scenery beside the track and rows of coin triggers, 2,000 colliders in all. Each ray is
// one of the runner's: straight down onto the ground, or forward along a lane.
#include "engine/core/engine.h"
#include "engine/physics/aabb_tree.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr float CELL_LENGTH = 39.99f;
constexpr int CELLS = 6;
constexpr float LANES[3] = {-1.5f, 0.0f, 1.5f};
constexpr int32_t GROUND_RAY_MASK = -8193;    // every layer but 13
constexpr int32_t FORWARD_RAY_MASK = -420353; // every layer but 9, 11, 13, 14, 17, 18
constexpr int COLLIDERS = 2000;
constexpr int RAYS = 1000;

struct Track {
    std::vector<Vec3> origins, directions;
    std::vector<int32_t> masks;
    GameObject* runner = nullptr;
};

// Colliders are dealt to the cells in turn until there are COLLIDERS of them.
Track buildTrack() {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> along(-CELL_LENGTH * 0.5f, CELL_LENGTH * 0.5f), unit(0, 1);
    int made = 0;
    auto add = [&](GameObject* parent, Vec3 local, Vec3 size, int layer, bool sphere, bool trigger) {
        GameObject* go = GameObject::create("Part", parent->transform());
        go->transform()->setLocalPosition(local);
        go->setLayer(layer);
        if (sphere) {
            auto* s = go->addComponent<SphereCollider>();
            s->setRadius(size.x);
            s->setIsTrigger(trigger);
        } else {
            go->addComponent<BoxCollider>()->setSize(size);
        }
        ++made;
    };
    std::vector<GameObject*> cells;
    for (int i = 0; i < CELLS; ++i) {
        GameObject* cell = GameObject::create("Cell");
        cell->transform()->setPosition({0, 0, i * CELL_LENGTH});
        cells.push_back(cell);
        for (float lane : LANES)
            add(cell, {lane, -0.5f, 0}, {1.5f, 1, CELL_LENGTH}, 14, false, false);
    }
    for (int k = 0; made < COLLIDERS; ++k) {
        GameObject* cell = cells[k % CELLS];
        const float lane = LANES[k % 3];
        switch (k / CELLS % 4) {
        case 0:
            add(cell, {lane, 0.5f, along(rng)}, {1.2f, 1, 0.6f}, 0, false, false);
            break; // obstacle
        case 1:
            add(cell, {(unit(rng) < 0.5f ? -1 : 1) * (4 + 6 * unit(rng)), 1, along(rng)}, {2, 2, 2}, 13,
                false, false);
            break; // scenery
        case 2:
            add(cell, {lane, 0.6f, along(rng)}, {0.3f, 0, 0}, 0, true, true);
            break; // coin
        default:
            add(cell, {lane, 0.1f, along(rng)}, {1.4f, 0.2f, 3}, 17, false, false);
            break; // ramp
        }
    }
    Track t;
    for (int i = 0; i < RAYS; ++i) {
        const Vec3 at(LANES[i % 3], 0.55f, CELL_LENGTH * (CELLS - 1) * unit(rng));
        const bool down = i % 2 == 0;
        t.origins.push_back(at);
        t.directions.push_back(down ? Vec3(0, -1, 0) : Vec3(0, 0, 1));
        t.masks.push_back(down ? GROUND_RAY_MASK : FORWARD_RAY_MASK);
    }
    t.runner = GameObject::create("Runner");
    t.runner->setLayer(9);
    t.runner->addComponent<BoxCollider>()->setSize({0.5f, 1, 0.5f});
    return t;
}

void BM_RaycastTrack(benchmark::State& state) {
    Engine engine;
    Track track = buildTrack();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i)
            hits += Physics::raycast(track.origins[i], track.directions[i], 1000, track.masks[i], hit);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
    state.counters["ns_per_ray"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RAYS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastTrack)->Unit(benchmark::kMicrosecond);

// The runner moves before every ray, as in its sub-steps: each query first finds what moved.
void BM_RaycastTrackRunnerMovingBetweenRays(benchmark::State& state) {
    Engine engine;
    Track track = buildTrack();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i) {
            track.runner->transform()->setPosition(track.origins[i]);
            hits += Physics::raycast(track.origins[i], track.directions[i], 1000, track.masks[i], hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}
BENCHMARK(BM_RaycastTrackRunnerMovingBetweenRays)->Unit(benchmark::kMicrosecond);

void BM_CollisionProbeTrack(benchmark::State& state) {
    Engine engine;
    Track track = buildTrack();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RAYS; ++i)
            hits += Physics::checkSphere(track.origins[i], 0.001f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * RAYS);
}
BENCHMARK(BM_CollisionProbeTrack)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// What a query pays once after a cell's worth of colliders has come and gone: the tree built again.
void BM_TreeRebuildTrack(benchmark::State& state) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> z(0, CELL_LENGTH * CELLS), x(-10, 10), s(0.3f, 3);
    AabbTree tree;
    for (int i = 0; i < COLLIDERS; ++i) {
        const Vec3 c(x(rng), s(rng), z(rng));
        tree.insert(Bounds::fromCenterSize(c, Vec3(s(rng), s(rng), s(rng))), static_cast<uint32_t>(i));
    }
    for (auto _ : state) {
        tree.rebuild();
        benchmark::DoNotOptimize(tree.height());
    }
}
BENCHMARK(BM_TreeRebuildTrack)->Unit(benchmark::kMicrosecond);

} // namespace
