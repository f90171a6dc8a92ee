#include "progression_ui/progression_scene.h"

#include "progression/letter_material.h"
#include "progression_ui/daily_task_manager.h"

#include "engine/core/game_object.h"
#include "engine/resources/template.h"

void registerProgressionUi() {
    LetterMaterial::registerComponent();
    DailyTaskManager::registerStatics();
}

void buildProgression() {
    registerProgressionUi();
    engine::GameObject* daily = engine::GameObject::create("DailyTaskManager");
    // The template first: the manager may place a letter from its first frame.
    auto letter = engine::Template::load("Letters/Letter");
    DailyTaskManager* manager = daily->addComponent<DailyTaskManager>();
    manager->LetterTemplate = std::move(letter);
}
