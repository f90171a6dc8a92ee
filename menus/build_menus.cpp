/*
 * Builds the menu canvas and the pieces under it, and returns pointers to them for later builders.
 * The MenuScene is filled step by step, because BuildMainMenu and BuildOptionsMenu receive it and
 * can use only what is already set. The manager's object stays inactive meanwhile and is switched
 * on last.
 */
#include "menus/build_menus.h"

#include "foundation/drawing_settings.h"
#include "menus/menu_main2.h"
#include "menus/menu_manager.h"
#include "menus/menu_options.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

using namespace MenuStyle;

void registerMenusStatics() {
    engine::StaticState::add("ZXMsgBox", &ZXMsgBox::ResetStatics);
    engine::StaticState::add("DrawingSettings", &DrawingSettings::Reset);
    engine::StaticState::add("MenuServices", &MenuServices::Reset);
}

MenuScene BuildMenus(const MenusOptions& options) {
    registerMenusStatics();
    MenuScene scene;
    engine::GameObject* canvasObject = engine::GameObject::create("MenuCanvas");
    scene.canvas = canvasObject->addComponent<engine::Canvas>();
    scene.canvas->setDesignHeight(DESIGN_HEIGHT);
    engine::Transform* c = canvasObject->transform();

    // The manager wakes once every screen of this builder stands.
    engine::GameObject* managerObject = engine::GameObject::create("NMenuManager");
    // This must come before addComponent: on an active object the manager could wake with its
    // fields still empty.
    managerObject->setActive(false);
    scene.manager = managerObject->addComponent<NMenuManager>();
    scene.manager->playOnStart = options.play;

    engine::Widget* bg = DimBackground("BG", c, {0.05f, 0.06f, 0.16f, 0.55f});
    scene.BG = bg->gameObject();
    scene.BG->setActive(false);
    scene.manager->BG = scene.BG;
    scene.topBar = BuildTopBar(c);
    // A 9:16 portrait area: a design height of 1600 would give a width of 900. It is no raycast
    // target itself, so its empty parts do not catch presses.
    engine::Widget* screens = engine::createWidget("Screens", c, {DESIGN_HEIGHT * 0.5625f, DESIGN_HEIGHT});
    screens->setRaycastTarget(false);
    scene.screens = screens->transform();
    scene.msgBox = BuildMsgBox(c);

    BuildMainMenu(scene);
    BuildOptionsMenu(scene);

    if (engine::Camera* camera = engine::Camera::main()) {
        engine::GameObject* cam = camera->gameObject();
        // A filter already on the camera is reused, so there are never two from here, and either
        // way it starts disabled.
        engine::AudioLowPassFilter* filter = cam->getComponent<engine::AudioLowPassFilter>();
        if (!filter) filter = cam->addComponent<engine::AudioLowPassFilter>();
        filter->setEnabled(false);
        scene.manager->lowPassFilter = filter;
    }
    managerObject->setActive(true);
    return scene;
}
