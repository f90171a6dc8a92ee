// The character page and the coin shop headless in the game scene with its menus: opening the character
// page (the stage and the preview model built anew), and a steady frame of each screen. Targets: the page
// opens within 50 ms; a steady frame allocates nothing (held by the allocation tests).
#include "progression_ui/progression_scene.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "app/main_scene.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/testing/headless_harness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<engine::HeadlessHarness> bootMenus() {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    TempData::ResetToLaunch();
    engine::StaticState::resetAll();
    auto harness = std::make_unique<engine::HeadlessHarness>();
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        buildMainScene(scene, MainSceneOptions{});
        buildProgression(BuildMenus());
    });
    harness->boot("main");
    harness->step(30);
    return harness;
}

void BM_OpenCharacterScreen(benchmark::State& state) {
    auto harness = bootMenus();
    NMenuManager* menus = NMenuManager::Manager;
    for (auto _ : state) {
        state.PauseTiming();
        menus->ClearToMainMenu();
        harness->step(2);
        state.ResumeTiming();
        menus->DisplayCharacterSelect();
        harness->step(1);
    }
    state.counters["shown"] = menus->PeekMenu() == menus->m_MenuCharacterSelect.get();
}
BENCHMARK(BM_OpenCharacterScreen)->Unit(benchmark::kMillisecond);

void steadyFrame(benchmark::State& state, void (NMenuManager::*display)()) {
    auto harness = bootMenus();
    (NMenuManager::Manager->*display)();
    harness->step(60);
    for (auto _ : state)
        harness->step(1);
    state.counters["top"] = NMenuManager::Manager->PeekMenu() != NMenuManager::Manager->m_MenuMain2.get();
}

void BM_CharacterScreenFrame(benchmark::State& state) {
    steadyFrame(state, &NMenuManager::DisplayCharacterSelect);
}
BENCHMARK(BM_CharacterScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopFrame(benchmark::State& state) {
    steadyFrame(state, &NMenuManager::DisplayShopMenu);
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

} // namespace
