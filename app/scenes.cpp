#include "app/game_host.h"

#include "foundation/developer_tools.h"
#include "menus/build_menus.h"
#include "menus/menu_top_bar.h"
#include "platform/boot_scene.h"
#include "platform/platform_screens.h"
#include "platform/plugin_interface.h"
#include "track/main_scene.h"

#include "engine/core/engine.h"

namespace app {

void registerScenes(const Options& options) {
    // --play goes through the menus (NMenuManager.PlayGame), not the scene's developer run.
    MenusOptions menus;
    menus.play = options.play;
    DeveloperTools::Enabled = options.developer;
    PluginInterface::registerStatics();
    // The game opens on the boot scene, which starts the ads and then loads "main".
    engine::SceneManager::registerScene("boot", [](engine::Scene& scene) { buildBootScene(scene); });
    engine::SceneManager::registerScene("main", [menus](engine::Scene& scene) {
        buildMainScene(scene, MainSceneOptions{});
        MenuScene built = BuildMenus(menus);
        // The consent form, the age gate and the rewarded video's box.
        BuildPlatformScreens(built.screens, built.manager,
                             built.topBar ? built.topBar->gameObject() : nullptr);
        // Developer shortcuts and the screenshot key, only with --developer.
        if (DeveloperTools::Enabled) {
            engine::GameObject* tools = engine::GameObject::create("DeveloperTools");
            tools->addComponent<ShortcutManager>();
            tools->addComponent<ScreenShotUtility>();
        }
    });
}

} // namespace app
