/*
 * Assembles the progression part of the game scene: the bridge to the menus, the missions,
 * character, shop and prize screens, and the daily word's manager. buildProgression runs the whole
 * sequence, and buildDailyWord can also run alone. Both register the component types and static
 * resets before creating objects.
 */
#include "progression_ui/progression_scene.h"

#include "progression_ui/daily_task_manager.h"
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_missions.h"
#include "progression_ui/menu_shop.h"
#include "progression_ui/mission_complete_menu.h"
#include "progression_ui/prize_screens.h"
#include "progression_ui/progression_menus.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_top_bar.h"

#include "progression/letter_material.h"

#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"
#include "engine/resources/template.h"

// The mission-complete screen nothing opens yet; kept for the day something does.
static engine::Ref<MissionCompleteMenu> s_missionComplete;

MissionCompleteMenu* missionCompleteMenu() {
    return s_missionComplete.get();
}

// One full build comes through here twice, once from buildProgression and once from
// buildDailyWord, so whatever is added must bear repeating.
void registerProgressionUi() {
    LetterMaterial::registerComponent();
    DailyTaskManager::registerStatics();
    engine::StaticState::add("MissionCompleteMenu", [] { s_missionComplete.reset(); });
    registerPrizeStatics();
}

void buildDailyWord() {
    registerProgressionUi();
    engine::GameObject* daily = engine::GameObject::create("DailyTaskManager");
    auto letter = engine::Template::load("Letters/Letter");
    DailyTaskManager* manager = daily->addComponent<DailyTaskManager>();
    // Set once the component exists, so code that runs inside addComponent cannot count on the
    // template yet.
    manager->LetterTemplate = std::move(letter);
}

void buildProgression(const MenuScene& menus) {
    registerProgressionUi();
    // The bridge first: the daily word's returning gift shows its message box when the manager wakes.
    engine::GameObject::create("ProgressionMenus")->addComponent<ProgressionMenus>();
    // Without screens these pages are skipped, but the bridge and the daily word are still made.
    if (menus.screens) {
        MenuMissions* missions = MenuMissions::Build(menus.screens);
        missions->topBar = menus.topBar;
        MissionCompleteMenu* complete = MissionCompleteMenu::Build(menus.screens);
        complete->topBar = menus.topBar;
        s_missionComplete = complete;
        if (menus.manager) menus.manager->m_MenuMissions = missions;
        MenuCharacterSelect::Build(menus);
        MenuShop::Build(menus);
        MenuPrizes::Build(menus);
    }
    // Has to follow MenuCharacterSelect::Build, since the free coins page borrows that page's
    // particle spray.
    buildPrizes(menus);
    buildDailyWord();
}
