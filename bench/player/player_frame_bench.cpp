// A full game frame headless during a run with the real runner (player, track, coins, obstacles), and a
// ten-minute run of 36,000 frames. Targets: at most 100 us a frame; the ten minutes in under 4 s.
#include "player/game_player.h"

#include "app/main_scene.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_harness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<engine::HeadlessHarness> bootRun() {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    TempData::ResetToLaunch();
    auto harness = std::make_unique<engine::HeadlessHarness>();
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        MainSceneOptions options;
        options.play = true;
        buildMainScene(scene, options);
    });
    harness->boot("main");
    // The developer switch: crashes kill nobody, so every frame measured is one of a run under way.
    if (csTibbetRun* run = csTibbetRun::Instance) run->IsInvincible = true;
    harness->step(60 * 20); // warm: pools filled, the run under way
    return harness;
}

void BM_PlayerRunFrame(benchmark::State& state) {
    auto harness = bootRun();
    for (auto _ : state)
        harness->step(1);
    state.counters["z"] = GamePlayer::m_GamePlayer && GamePlayer::m_GamePlayer->PlayerTransform
                              ? GamePlayer::m_GamePlayer->PlayerTransform->position().z
                              : 0;
}
BENCHMARK(BM_PlayerRunFrame)->Unit(benchmark::kMicrosecond);

void BM_TenMinuteRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto harness = bootRun();
        state.ResumeTiming();
        harness->step(36000);
        state.PauseTiming();
        harness.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
