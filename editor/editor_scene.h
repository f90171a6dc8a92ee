// The scene "Editor": its main camera and the level editor's controller, REMain.
#pragma once

namespace engine {
class Scene;
}

void buildEditorScene(engine::Scene& scene);
