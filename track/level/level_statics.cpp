/*
 * Runs the progression layer's registration first, then hands the segment picker's reset function
 * to the engine's static-state registry.
 */
#include "track/level/level_statics.h"

#include "track/level/segment_manager.h"

#include "progression/progression_statics.h"

#include "engine/core/static_state.h"

void registerLevelStatics() {
    registerProgressionStatics();
    engine::StaticState::addScene("YBSegmentManager", &YBSegmentManager::ResetToLaunch);
}
