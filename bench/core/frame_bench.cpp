// One frame of a scene with 10,000 updating components, and one with 1,000 routines waiting for the
// next frame. Reports the cost per update and per resume.
#include "engine/core/engine.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Measures what the engine spends per frame on components and on waiting routines. Each benchmark
// fills its own Engine, steps two frames untimed to get first-frame work out of the way, then
// times single steps. Empty's Update has no body, so the time is the engine's own dispatch.
struct Empty : Component {
    void Update() override {}
};

void BM_FrameOfUpdates(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    // The count must be a multiple of ten: 10,005 would create 10,000 components but still divide
    // by 10,005.
    for (int i = 0; i < count / 10; ++i) {
        GameObject* go = GameObject::create("o");
        for (int k = 0; k < 10; ++k)
            go->addComponent<Empty>();
    }
    engine.stepFrames(2);
    for (auto _ : state)
        engine.step();
    // Rate and invert together give seconds per update: 10,000 updates in a 50 us step report 5
    // ns.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfUpdates)->Arg(10000);

// Never finishes, so the number of waiting routines stays constant from frame to frame.
Routine spin() {
    for (;;)
        co_await nextFrame();
}

void BM_FrameOfRoutines(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    auto* host = GameObject::create("host")->addComponent<Empty>();
    for (int i = 0; i < count; ++i)
        host->startRoutine(spin());
    engine.stepFrames(2);
    for (auto _ : state)
        engine.step();
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfRoutines)->Arg(1000);

} // namespace
