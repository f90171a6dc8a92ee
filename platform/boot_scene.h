// The boot scene: a camera, a canvas with the game's name and the loading bar, and LoadGame.
#pragma once

namespace engine {
class Scene;
}

void buildBootScene(engine::Scene& scene);
