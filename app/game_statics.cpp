#include "app/game_statics.h"

#include "player/player_statics.h"

void registerGameStatics() {
    registerPlayerStatics();
    // The upper folders' register functions go here (menus, progression screens, platform, editor).
}
