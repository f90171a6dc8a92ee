/*
 * Fills the engine's component registry with two names the runner's templates use, skipping a name
 * already there so that an earlier registration stays in force.
 */
#include "player/player_components.h"

#include "player/hat_controller.h"

#include "track/run/coin_pool.h"

#include "engine/resources/template.h"

void registerPlayerComponents() {
    if (!engine::ComponentRegistry::has("HatController")) registerHatController();
    if (!engine::ComponentRegistry::has("MagnetController"))
        engine::ComponentRegistry::add<MagnetController>(
            "MagnetController",
            [](engine::Component&, const engine::JsonNode&, std::string&) { return true; });
}
