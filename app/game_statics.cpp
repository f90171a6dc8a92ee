#include "app/game_statics.h"

#include "editor/re_main.h"
#include "player/player_statics.h"

void registerGameStatics() {
    registerPlayerStatics();
    REMain::registerStatics();
    // The upper folders' register functions go here (menus, progression screens, platform, editor).
}
