// The game scene "main": the run controller with its templates, the object pool, the level loaders, the
// coin pool, the clouds, the rainbow wall, the main camera with its follow camera, and the
// runner. With `play` a run starts on the first frame (the developer flag --play, until the menus exist).
#pragma once

namespace engine {
class Scene;
}

struct MainSceneOptions {
    bool play = false;
};

void buildMainScene(engine::Scene& scene, const MainSceneOptions& options);
