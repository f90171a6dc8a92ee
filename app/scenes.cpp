#include "app/game_host.h"

#include "engine/core/engine.h"

namespace app {

void registerScenes(const Options&) {
    // The game scene; its builders grow with the track, the player and the menus.
    engine::SceneManager::registerScene("main",
                                        [](engine::Scene&) { engine::GameObject::create("GameRoot"); });
}

} // namespace app
