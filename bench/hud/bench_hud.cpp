// A run with the HUD showing. Headless: one game frame of a run under way, entered from the main menu's
// Play (target at most 15 us and no allocation once warm; "allocs" counts them per frame). Rendered: the
// same frame drawn at 640x1136 through SDL's offscreen driver (target at most 6 ms on llvmpipe and at most
// 30 draw calls in all; "draws" counts the 3D and the UI ones).
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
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

namespace {

void registerMain() {
    registerMainWithMenus();
}

// From the main menu into a run that nothing ends, warmed until pools and labels have settled.
void startRun(engine::HeadlessHarness& harness) {
    startInvincibleRun(harness, 60 * 20);
}

void BM_HudRunFrame(benchmark::State& state) {
    registerMain();
    engine::HeadlessHarness harness;
    startRun(harness);
    long before = counting::allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        harness.step(1);
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counting::allocations.load() - before) /
                                                  static_cast<double>(frames));
    state.counters["playing"] = TempData::GameState == GameState::Playing ? 1 : 0;
}
BENCHMARK(BM_HudRunFrame)->Unit(benchmark::kMicrosecond);

void BM_HudRenderedFrame(benchmark::State& state) {
    registerMain();
    RenderedGame game;
    if (!game.open()) {
        state.SkipWithError("no OpenGL context on this machine");
        return;
    }
    engine::HeadlessHarness& harness = game.harness;
    const engine::UiRenderer& ui = *game.ui;
    startRun(harness);
    for (auto _ : state)
        harness.step(1);
    state.counters["ui_draws"] = ui.stats().batches;
    state.counters["draws"] = game.graphics.renderer().stats().drawCalls + ui.stats().batches;
}
BENCHMARK(BM_HudRenderedFrame)->Unit(benchmark::kMillisecond);

} // namespace
