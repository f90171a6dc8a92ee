/*
 * Gathers the modules' register functions into one call, which buildMainScene makes before
 * StaticState::resetScene so that the reset covers what they registered.
 */
#include "app/game_statics.h"

#include "editor/re_main.h"
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "platform/plugin_interface.h"
#include "player/player_statics.h"
#include "progression_ui/progression_scene.h"

void registerGameStatics() {
    registerPlayerStatics();
    // The upper folders, each after what it builds on.
    registerMenusStatics();
    registerInRunMenusStatics();
    registerProgressionUi();
    PluginInterface::registerStatics();
    REMain::registerStatics();
}
