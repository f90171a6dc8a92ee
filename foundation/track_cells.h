// What the run state reads of the track it cannot include: the area of the cell the runner is on. The run
// controller installs it while it lives; without a track every cell counts as Default.
#pragma once

#include "foundation/cell_types.h"

#include "engine/core/slot.h"

struct TrackCells {
    virtual ~TrackCells() = default;
    // The sub-theme of TempData::PlayerCurrentCell; Default when there is none.
    virtual enCellSubTheme PlayerCellSubTheme() const { return enCellSubTheme::Default; }
};
