#include "app/game_host.h"

#include "track/main_scene.h"

#include "engine/core/engine.h"

namespace app {

void registerScenes(const Options& options) {
    // The game scene; its builders grow with the track, the player and the menus.
    MainSceneOptions main;
    main.play = options.play;
    engine::SceneManager::registerScene("main",
                                        [main](engine::Scene& scene) { buildMainScene(scene, main); });
}

} // namespace app
