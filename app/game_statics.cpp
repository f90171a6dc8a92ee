#include "app/game_statics.h"

#include "menus/build_in_run_menus.h"
#include "player/player_statics.h"

void registerGameStatics() {
    registerPlayerStatics();
    registerInRunMenusStatics();
    // The upper folders' register functions go here (menus, progression screens, platform, editor).
}
