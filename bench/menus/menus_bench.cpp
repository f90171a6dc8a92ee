// The main menu over the idle track. Headless: one frame of the "main" scene with the menus up (target at
// most 30 us, no allocation once warm; "allocs" counts them per frame). Rendered: the same frame drawn at
// 640x1136 through SDL's offscreen driver (target at most 6 ms on llvmpipe, the UI in at most 6 draw calls;
// "ui_draws" counts them).
#include "menus/build_menus.h"

#include "app/main_scene.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/testing/headless_harness.h"

#include "bench/support/rendered_game.h"
#include "tests/support/counting_allocator.h"

#include <benchmark/benchmark.h>

namespace {

void registerMain(bool menus = true) {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    TempData::ResetToLaunch();
    registerMenusStatics();
    engine::StaticState::resetAll();
    engine::SceneManager::registerScene("main", [menus](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        buildMainScene(scene, MainSceneOptions{});
        if (menus) BuildMenus();
    });
}

// state.range(0): 1 with the menus, 0 the idle track alone (what the menus add is the difference).
void BM_MainMenuFrame(benchmark::State& state) {
    registerMain(state.range(0) != 0);
    engine::HeadlessHarness harness;
    harness.boot("main");
    harness.step(120); // past the slide-in; the totals written once
    long before = counting::allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        harness.step(1);
        ++frames;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(counting::allocations.load() - before) /
                                                  static_cast<double>(frames));
}
BENCHMARK(BM_MainMenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MainMenuRenderedFrame(benchmark::State& state) {
    registerMain(state.range(0) != 0);
    RenderedGame game;
    if (!game.open()) {
        state.SkipWithError("no OpenGL context on this machine");
        return;
    }
    engine::HeadlessHarness& harness = game.harness;
    const engine::UiRenderer& ui = *game.ui;
    harness.boot("main");
    harness.step(120);
    for (auto _ : state)
        harness.step(1);
    state.counters["ui_draws"] = ui.stats().batches;
}
BENCHMARK(BM_MainMenuRenderedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
