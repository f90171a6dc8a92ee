#include "editor/editor_scene.h"

#include "editor/re_main.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

void buildEditorScene(engine::Scene&) {
    engine::GameObject* cameraObject = engine::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    camera->farClipPlane = 400;
    engine::GameObject::create("REMain")->addComponent<REMain>();
}
