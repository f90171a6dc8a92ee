// The effect player on a warm pool: starting sounds with every source busy (the search and the drop), with
// the pool freed each round, and the rising coin pitch. Each case reports heap allocations per iteration,
// which should stay at zero.
#include "player/sound/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_harness.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace {
// A reference, not a copy, so each read sees the current count.
auto& g_allocations = counting::allocations;
}

namespace {

// Has to be constructed before a benchmark dereferences AudioManager::Manager, since booting this
// scene is what creates the manager, and has to outlive the reference taken from it.
struct Board {
    Board() {
        engine::SceneManager::registerScene("sound bench", [](engine::Scene&) {
            engine::GameObject* object = engine::GameObject::create("AudioManager");
            object->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
            object->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
            object->addComponent<AudioManager>();
        });
        harness.boot("sound bench");
        harness.step();
        // BM_PlaySoundFillPool indexes these clips up to MAX_AUDIO_SOURCES - 1 without a bounds
        // check, so there must be at least that many. Each holds 60,000 zero samples, which is
        // silence.
        for (int i = 0; i < 12; ++i)
            clips.push_back(std::make_shared<engine::AudioClip>("effect" + std::to_string(i), 1, 1000,
                                                                std::vector<int16_t>(60000)));
    }
    engine::HeadlessHarness harness;
    std::vector<engine::AudioClipPtr> clips;
};

// Call it after the timing loop, when the iteration count is final. Dividing as doubles keeps rare
// allocations visible: one in 1,000 iterations reports 0.001, where integer division would give 0.
void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(double(g_allocations - before) / double(state.iterations()));
}

void BM_PlaySoundBusyPool(benchmark::State& state) {
    Board b;
    AudioManager& m = *AudioManager::Manager;
    for (const auto& clip : b.clips)
        m.PlaySound(clip);
    // Taken after the clips and the first plays, so setup allocations are not charged to the loop.
    const long before = g_allocations;
    for (auto _ : state)
        m.PlaySound(b.clips.back());
    reportAllocations(state, before);
}
BENCHMARK(BM_PlaySoundBusyPool);

void BM_PlaySoundFillPool(benchmark::State& state) {
    Board b;
    AudioManager& m = *AudioManager::Manager;
    const long before = g_allocations;
    for (auto _ : state) {
        // A different clip for each source. StopAll() is inside the timed loop, so its time and
        // allocations count towards the round.
        for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
            m.PlaySound(b.clips[size_t(i)]);
        m.StopAll();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PlaySoundFillPool);

void BM_CoinClimb(benchmark::State& state) {
    Board b;
    AudioManager& m = *AudioManager::Manager;
    const long before = g_allocations;
    // Nothing stops the sounds or steps the harness between calls, so each one continues from the
    // state the previous call left.
    for (auto _ : state)
        m.PlaySoundWithIncreasingPitch(b.clips.front());
    reportAllocations(state, before);
}
BENCHMARK(BM_CoinClimb);

} // namespace
