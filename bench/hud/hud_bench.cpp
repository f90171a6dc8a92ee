// A run with the HUD showing. Headless: one game frame of a run under way, entered from the main menu's
// Play (target at most 15 us and no allocation once warm; "allocs" counts them per frame). Rendered: the
// same frame drawn through SDL's offscreen driver and waited for (targets on llvmpipe: at most 6 ms at
// 640x1136 and 16 ms at 1080x1920, at most 30 draw calls in all; "draws" counts the 3D and the UI ones,
// "triangles" the 3D ones, which the software rasteriser's calling thread transforms and bins;
// "process_cpu_ms" is a frame's CPU time over every thread, the rasteriser's included).
#include "menus/menu_manager.h"

#include "app/main_scene.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/testing/headless_harness.h"

#include "bench/support/hud_run.h"
#include "bench/support/rendered_game.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/game_statics.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <execinfo.h>
#include <unistd.h>

namespace {

void registerMain() {
    registerMainWithMenus();
}

// From the main menu into a run that nothing ends, warmed until pools and labels have settled.
void startRun(engine::HeadlessHarness& harness) {
    startInvincibleRun(harness, 60 * 20);
}

// With TIBBET_ALLOC_TRACE set, the run frames and the ten-minute run print the call stack of every allocation
// they count (addresses resolve with addr2line -f -C -e hud_bench), to find what still allocates.
int g_traceFrame = 0;
void printAllocation(std::size_t bytes) {
    std::fprintf(stderr, "== allocation of %zu bytes in frame %d\n", bytes, g_traceFrame);
    void* stack[48];
    backtrace_symbols_fd(stack, backtrace(stack, 48), STDERR_FILENO);
}

void BM_HudRunFrame(benchmark::State& state) {
    registerMain();
    engine::HeadlessHarness harness;
    GameAnalytics analytics;
    startRun(harness);
    long before = counting::allocations.load();
    int64_t frames = 0;
    if (std::getenv("TIBBET_ALLOC_TRACE")) counting::onAllocation = printAllocation;
    for (auto _ : state) {
        g_traceFrame = static_cast<int>(frames);
        harness.step(1);
        ++frames;
    }
    counting::onAllocation = nullptr;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counting::allocations.load() - before) /
                                                  static_cast<double>(frames));
    state.counters["playing"] = TempData::GameState == GameState::Playing ? 1 : 0;
}
BENCHMARK(BM_HudRunFrame)->Unit(benchmark::kMicrosecond);

// Ten minutes of an invincible run from its first frame, so every area comes up. Target: no allocation in
// any frame once the run's first area stands ("allocs" is the total over the run, "alloc_frames" the frames
// that allocated at all, "areas" how many areas the run went through, "reports" the analytics lines the
// game's backend wrote: the missions completed on the way).
void BM_HudTenMinuteRun(benchmark::State& state) {
    constexpr int FRAMES = 60 * 60 * 10;
    for (auto _ : state) {
        state.PauseTiming();
        registerMain();
        engine::HeadlessHarness harness;
        GameAnalytics analytics;
        harness.boot("main");
        harness.step(60);
        if (NMenuManager* m = NMenuManager::Manager) m->PlayGame();
        if (csTibbetRun* run = csTibbetRun::Instance) run->IsInvincible = true;
        harness.step(1);
        state.ResumeTiming();
        long total = 0;
        int allocFrames = 0;
        unsigned areas = 0;
        if (std::getenv("TIBBET_ALLOC_TRACE")) counting::onAllocation = printAllocation;
        for (int f = 0; f < FRAMES; ++f) {
            g_traceFrame = f;
            const long before = counting::allocations.load();
            harness.step(1);
            const long made = counting::allocations.load() - before;
            total += made;
            allocFrames += made > 0 ? 1 : 0;
            areas |= 1u << static_cast<unsigned>(TempData::CurrentSubTheme);
        }
        counting::onAllocation = nullptr;
        state.counters["allocs"] = static_cast<double>(total);
        state.counters["alloc_frames"] = allocFrames;
        state.counters["areas"] = std::popcount(areas);
        state.counters["reports"] = static_cast<double>(analytics.reports());
        state.counters["playing"] = TempData::GameState == GameState::Playing ? 1 : 0;
    }
}
BENCHMARK(BM_HudTenMinuteRun)->Iterations(1)->Unit(benchmark::kMillisecond);

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_HudRenderedFrame(benchmark::State& state) {
    registerMain();
    RenderedGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GameAnalytics analytics;
    if (!game.open()) {
        state.SkipWithError("no OpenGL context on this machine");
        return;
    }
    const engine::UiRenderer& ui = *game.ui;
    startRun(game.harness);
    // The rasteriser's own threads do most of the work: their time, with this thread's, is the frame's
    // cost in CPU, which shared machines disturb far less than they disturb the wall clock.
    const double before = processCpuMs();
    for (auto _ : state)
        game.step(1);
    state.counters["process_cpu_ms"] = (processCpuMs() - before) / static_cast<double>(state.iterations());
    state.counters["ui_draws"] = ui.stats().batches;
    state.counters["draws"] = game.graphics.renderer().stats().drawCalls + ui.stats().batches;
    state.counters["triangles"] = static_cast<double>(game.graphics.renderer().stats().triangles);
    state.counters["cameras"] = game.graphics.renderer().stats().cameras;
}
BENCHMARK(BM_HudRenderedFrame)->Args({640, 1136})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

} // namespace
