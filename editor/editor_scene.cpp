#include "editor/editor_scene.h"

#include "editor/re_main.h"
#include "track/run/run_components.h"
#include "track/scenery/scenery_components.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

void buildEditorScene(engine::Scene&) {
    // The island, obstacle and pickup templates the editor shows carry the game's behaviours: they must be
    // known before the first template loads (the editor may be the first scene of a run).
    registerSceneryComponents();
    registerTrackRunComponents();
    engine::GameObject* cameraObject = engine::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    camera->farClipPlane = 400;
    engine::GameObject::create("REMain")->addComponent<REMain>();
}
