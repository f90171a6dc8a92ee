/*
 * Turns run speed and frame time into progress through the current cell, then derives the world
 * position from that cell and progress. CreatePlayer starts at the front of the chain, OnUpdate
 * moves along it, and both finish in place(), which writes TempData::PlayerPosition and moves
 * Body. Cell and progress live in TempData, so other code sees the same values.
 */
#include "track/run/stand_in_runner.h"

#include "track/camera/smooth_follow.h"
#include "track/run/cell.h"
#include "track/run/run_controller.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void GamePlayer::CreatePlayer() {
    ++CreatePlayerCount;
    csTibbetRun* run = csTibbetRun::Instance;
    if (run && !run->m_cells.empty()) TempData::PlayerCurrentCell = run->m_cells.front();
    TempData::PlayerTimer = 0;
    place();
    if (auto* follow = dynamic_cast<csSmoothFollow*>(CameraFollow.get())) {
        if (engine::Transform* target = CameraTarget.get())
            follow->SetNewTarget(target);
        else if (engine::GameObject* body = Body.get())
            follow->SetNewTarget(body->transform());
        follow->setEnabled(true);
    }
}

void GamePlayer::place() {
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (!cell) return;
    // A cell's position is its middle: the runner enters half a cell before it.
    TempData::PlayerPosition =
        cell->CellPosition + engine::Vec3(0, 0, (TempData::PlayerTimer - 0.5f) * stCell::CELL_LENGTH);
    if (engine::GameObject* body = Body.get()) body->transform()->setPosition(TempData::PlayerPosition);
}

void GamePlayer::OnUpdate() {
    if (!TempData::PlayerCurrentCell) {
        csTibbetRun* run = csTibbetRun::Instance;
        if (!run || run->m_cells.empty()) return;
        TempData::PlayerCurrentCell = run->m_cells.front();
    }
    TempData::PlayerCurrentCell->Visited = true;
    // At run speed 1 a frame of 0.02 s covers 50 * 0.02 = 1 unit; dividing by the cell length
    // makes it a share of the cell.
    const float units = TempData::PlayerRunSpeed * UNITS_PER_SPEED * engine::Time::deltaTime();
    TempData::PlayerTimer += units / stCell::CELL_LENGTH;
    // A long frame can pass more than one cell: progress 2.3 becomes 0.3 two cells on, with each
    // cell entered marked as visited.
    while (TempData::PlayerTimer >= 1.0f) {
        stCell::Ptr next = TempData::PlayerCurrentCell->GetNextCell();
        if (!next) {
            // At the end of the chain the runner waits at the far edge and moves on once a next
            // cell exists.
            TempData::PlayerTimer = 1.0f;
            break;
        }
        TempData::PlayerTimer -= 1.0f;
        TempData::PlayerCurrentCell = next;
        next->Visited = true;
    }
    place();
}
