#include "progression_ui/progression_scene.h"

#include "progression_ui/daily_task_manager.h"

#include "progression/letter_material.h"

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/resources/template.h"

void registerProgressionUi() {
    LetterMaterial::registerComponent();
    DailyTaskManager::registerStatics();
}

void buildDailyWord() {
    registerProgressionUi();
    engine::GameObject* daily = engine::GameObject::create("DailyTaskManager");
    auto letter = engine::Template::load("Letters/Letter");
    DailyTaskManager* manager = daily->addComponent<DailyTaskManager>();
    manager->LetterTemplate = std::move(letter);
}
