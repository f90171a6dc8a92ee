/*
 * Hands the run and character component classes to addPlain, each under a string equal to its
 * class name; renaming a class here without its string, or the reverse, breaks that match.
 */
#include "track/run/run_components.h"

#include "track/run/character_catalogue.h"
#include "track/run/coin_pool.h"
#include "track/run/rainbow_wall.h"
#include "track/run/stand_ins.h"
#include "track/scenery/component_members.h"

#include "engine/resources/template.h"

using trackart::addPlain;

void registerTrackRunComponents() {
    addPlain<RainbowWall>("RainbowWall");
    addPlain<CoinTemplates>("CoinTemplates");
    addPlain<MagnetController>("MagnetController");
    addPlain<BMXCharaceBikeManager>("BMXCharaceBikeManager");
    addPlain<PetTitleCharacterManager>("PetTitleCharacterManager");
    addPlain<BMXResourceManager>("BMXResourceManager");
}
