#include "app/game_statics.h"

#include "editor/re_main.h"
#include "menus/build_menus.h"
#include "player/player_statics.h"

void registerGameStatics() {
    registerPlayerStatics();
    registerMenusStatics();
    REMain::registerStatics();
    // The upper folders' register functions go here (menus, progression screens, platform, editor).
}
