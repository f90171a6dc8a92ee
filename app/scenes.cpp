#include "app/game_host.h"

#include "app/developer_scene.h"
#include "app/main_scene.h"
#include "editor/editor_scene.h"
#include "foundation/developer_tools.h"
#include "platform/boot_scene.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace app {

void registerScenes(const Options& options) {
    // --play goes through the menus (NMenuManager.PlayGame), not the scene's developer run.
    MainSceneOptions main;
    main.play = options.play;
    main.menus = true;
    DeveloperTools::Enabled = options.developer;
    // The game opens on the boot scene, which starts the ads and then loads "main".
    engine::SceneManager::registerScene("boot", [](engine::Scene& scene) { buildBootScene(scene); });
    engine::SceneManager::registerScene("main", [main](engine::Scene& scene) {
        engine::Input::state().setDesktopEmulation(true); // the editor turns it off for its own keys
        buildMainScene(scene, main);
        // Developer shortcuts and the screenshot key, only with --developer.
        if (DeveloperTools::Enabled) addDeveloperTools();
    });
    engine::SceneManager::registerScene("Editor", buildEditorScene);
}

} // namespace app
