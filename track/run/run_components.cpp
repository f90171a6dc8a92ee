#include "track/run/run_components.h"

#include "track/run/character_catalogue.h"
#include "track/run/coin_pool.h"
#include "track/run/stand_ins.h"

#include "engine/resources/template.h"

namespace {
template <typename T> void addPlain(const char* name) {
    if (!engine::ComponentRegistry::has(name)) engine::ComponentRegistry::add<T>(name);
}
} // namespace

void registerTrackRunComponents() {
    addPlain<RainbowWall>("RainbowWall");
    addPlain<CoinTemplates>("CoinTemplates");
    addPlain<MagnetController>("MagnetController");
    addPlain<BMXCharaceBikeManager>("BMXCharaceBikeManager");
    addPlain<PetTitleCharacterManager>("PetTitleCharacterManager");
    addPlain<BMXResourceManager>("BMXResourceManager");
}
