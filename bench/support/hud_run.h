// The game scene with its menus, from the main menu's Play into a run whose runner never crashes, for the
// benchmarks of frames with the HUD showing.
#pragma once

#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/menu_manager.h"

#include "app/main_scene.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"

// Registers "main" with the menus (the tutorial done) on statics put back to launch.
inline void registerMainWithMenus() {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    resetGameStatics();
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        buildMainScene(scene, MainSceneOptions{});
        BuildInRunMenus(BuildMenus());
    });
}

// Boots "main", presses Play and makes the runner invincible, then steps `warmFrames`.
inline void startInvincibleRun(engine::HeadlessHarness& harness, int warmFrames) {
    harness.boot("main");
    harness.step(60);
    if (NMenuManager* m = NMenuManager::Manager) m->PlayGame();
    if (csTibbetRun* run = csTibbetRun::Instance) run->IsInvincible = true;
    harness.step(warmFrames);
}
