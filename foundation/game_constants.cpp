/*
 * Picks the power-up chance from the current run speed.
 */
#include "foundation/game_constants.h"

#include "foundation/temp_data.h"

// The comparison is strict: a speed of 0.69 gives 95, while exactly MaxSpeed (0.7) or more gives
// 75.
int GameConstants::GlobalPowerupChance() {
    return TempData::PlayerRunSpeed < MaxSpeed ? 95 : 75;
}
