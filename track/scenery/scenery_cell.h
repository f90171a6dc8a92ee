// What the scenery reads of a track cell: where it lies, which way it runs, the model on it and whether
// the run has let it go. The run's cell (track/run/cell.h) is one; the scenery never needs the rest of it,
// so this folder does not include the run's.
#pragma once

#include "track/level/level_enums.h"

#include "foundation/zx_managed_object.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <memory>

class SceneryCell {
public:
    static constexpr float CELL_LENGTH = 39.99f;

    engine::Vec3 CellPosition{0, 0, 0};
    enCellDir CellDirection = enCellDir::North;

    ZXManagedObject* CellModel() const { return m_cellModel.get(); }
    bool IsReleased() const { return m_released; }

protected:
    ~SceneryCell() = default;

    engine::Ref<ZXManagedObject> m_cellModel;
    bool m_released = false;
};

// The cell the runner is on, for the scenery that moves with the runner's cell; the run controller
// installs it while it lives.
struct PlayerCellSource {
    virtual ~PlayerCellSource() = default;
    virtual std::shared_ptr<SceneryCell> PlayerCell() const { return nullptr; }
};
