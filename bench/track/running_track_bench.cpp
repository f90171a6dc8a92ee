// One frame of the running track, headless: the "main" scene in a run with a test runner, six dressed
// cells ahead, obstacles moving and coins spinning. Target: at most 50 us a frame.
#include "app/main_scene.h"
#include "track/run/run_controller.h"

#include "tests/track/run/test_runner.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_harness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RunningTrackFrame(benchmark::State& state) {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    TempData::ResetToLaunch();
    engine::HeadlessHarness harness;
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        MainSceneOptions options;
        options.play = true;
        buildMainScene(scene, options);
    });
    harness.boot("main");
    harness.step(1);
    // A runner that never crashes, so the frame measured is always one of a run under way.
    if (csTibbetRun* run = csTibbetRun::Instance) {
        if (Runner* p = run->m_GamePlayer.get()) p->gameObject()->setActive(false);
        run->m_GamePlayer = engine::GameObject::create("TestRunner")->addComponent<TestRunner>();
    }
    harness.step(60 * 20); // warm: pools filled, the run under way
    for (auto _ : state)
        harness.step(1);
    if (csTibbetRun::Instance)
        state.counters["cells"] = static_cast<double>(csTibbetRun::Instance->m_cells.size());
}
BENCHMARK(BM_RunningTrackFrame)->Unit(benchmark::kMicrosecond);

} // namespace
