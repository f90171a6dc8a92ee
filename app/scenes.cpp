#include "app/game_host.h"

#include "app/main_scene.h"
#include "foundation/developer_tools.h"
#include "menus/build_in_run_menus.h"
#include "menus/build_menus.h"

#include "engine/core/engine.h"

namespace app {

void registerScenes(const Options& options) {
    // --play goes through the menus (NMenuManager.PlayGame), not the scene's developer run.
    MenusOptions menus;
    menus.play = options.play;
    DeveloperTools::Enabled = options.developer;
    engine::SceneManager::registerScene("main", [menus](engine::Scene& scene) {
        buildMainScene(scene, MainSceneOptions{});
        BuildInRunMenus(BuildMenus(menus));
        // Developer shortcuts and the screenshot key, only with --developer.
        if (DeveloperTools::Enabled) {
            engine::GameObject* tools = engine::GameObject::create("DeveloperTools");
            tools->addComponent<ShortcutManager>();
            tools->addComponent<ScreenShotUtility>();
        }
    });
}

} // namespace app
