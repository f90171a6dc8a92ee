// The runner's cell handed to the scenery the way the run controller does, for scenes without one.
#pragma once

#include "track/run/cell.h"
#include "track/scenery/scenery_cell.h"

#include "foundation/temp_data.h"

struct TempDataPlayerCell : PlayerCellSource {
    std::shared_ptr<SceneryCell> PlayerCell() const override { return TempData::PlayerCurrentCell; }
};
