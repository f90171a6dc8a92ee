// The game scene "main": the run controller with its templates, the object pool, the level loaders, the
// coin pool, the clouds, the rainbow wall, the main camera with its follow camera, and the
// runner, and, with `menus`, the screens of the upper folders over it. `play` starts a run on the first
// frame: through the menus' PlayGame when they are there (the --play flag), else a bare developer run.
#pragma once

namespace engine {
class Scene;
}

struct MainSceneOptions {
    bool play = false;
    bool menus = false; // the game's screens (the game always; track and runner tests without them)
};

void buildMainScene(engine::Scene& scene, const MainSceneOptions& options);
