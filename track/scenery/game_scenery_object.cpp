/*
 * Slides a prop along or across the cell whose model it hangs under, placed by the shared player
 * timer, and adds an optional frame-timed spin. Each frame a moving prop adopts the player's cell
 * if it stands on it, then updates its place only while the adopted cell is still the player's.
 * The cell is held weakly, so a prop never keeps it alive.
 */
#include "track/scenery/game_scenery_object.h"

#include "foundation/temp_data.h"
#include "foundation/zx_managed_object.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

void GameSceneryObject::Start() {
    if (!AnimationToPlayOnStart.empty())
        if (auto* a = getComponent<engine::Animation>()) a->play(AnimationToPlayOnStart);
    m_Transform = transform();
    // Places nothing unless CurrentCell was set before Start, since an expired or empty cell makes
    // the call return.
    if (IsMoving) UpdatePositionForTime(0);
}

bool GameSceneryObject::standsOn(const SceneryCell& cell) const {
    ZXManagedObject* model = cell.CellModel();
    engine::Transform* modelTransform = model ? model->transform() : nullptr;
    return modelTransform && transform()->isChildOf(modelTransform);
}

void GameSceneryObject::Update() {
    if (IsMoving) {
        const std::shared_ptr<SceneryCell> current = engine::Slot<PlayerCellSource>::orDefault().PlayerCell();
        if (current && !current->IsReleased() && standsOn(*current)) CurrentCell = current;
        auto mine = CurrentCell.lock();
        // Once the runner moves on, the prop keeps its old cell, this test fails and it rests
        // where it was last put.
        if (mine && mine == current) {
            // Asked every frame on the runner's cell: a clip that is not there must not warn each time.
            if (!AnimationToPlayOnActivate.empty())
                if (auto* a = getComponent<engine::Animation>(); a && a->state(AnimationToPlayOnActivate))
                    a->play(AnimationToPlayOnActivate);
            UpdatePositionForTime(TempData::PlayerTimer);
        }
    }
    if (Rotation != 0) transform()->rotate(engine::Vec3(Rotation * engine::Time::deltaTime(), 0, 0));
}

void GameSceneryObject::UpdatePositionForTime(float time) {
    auto cell = CurrentCell.lock();
    if (!cell) return;
    m_Position = cell->CellPosition;
    // Runs from half a cell ahead to half a cell behind the cell's position: with OffsetMultiplier
    // 1, time 0 gives 19.995, 0.5 gives 0 and 1 gives -19.995. A negative multiplier reverses the
    // motion.
    float d = ((1 - time) * SceneryCell::CELL_LENGTH - SceneryCell::CELL_LENGTH / 2) * OffsetMultiplier;
    enCellDir dir = cell->CellDirection;
    if (!IsOnCrossroad) {
        if (dir == enCellDir::North) m_Position.z += d;
        if (dir == enCellDir::East) m_Position.x += d;
        if (dir == enCellDir::West) m_Position.x -= d;
        if (dir == enCellDir::South) m_Position.z -= d;
    } else {
        if (dir == enCellDir::North) m_Position.x += d;
        if (dir == enCellDir::East) m_Position.z += d;
        if (dir == enCellDir::West) m_Position.z -= d;
        if (dir == enCellDir::South) m_Position.x -= d;
    }
    if (engine::Transform* t = m_Transform ? m_Transform.get() : transform())
        t->setPosition(m_Position + PositionOffset);
}
