// TestRunner: a runner for track tests and benchmarks that moves straight down the middle lane at the run
// speed, carrying TempData::PlayerTimer and TempData::PlayerCurrentCell along the chain, so the track tops
// up, advances and releases as it does under the real runner. The run controller calls it through the
// Runner interface as it calls the game's runner (its step only while a run plays and is not paused), and
// it counts those calls so tests can see them.
#pragma once

#include "track/run/cell.h"
#include "track/run/run_controller.h"
#include "track/run/runner.h"

#include "foundation/temp_data.h"

#include "engine/core/time.h"

class TestRunner : public Runner {
public:
    static constexpr const char* TYPE_NAME = "TestRunner";
    static constexpr float UNITS_PER_SPEED = 50.0f;

    int PlayersCreated = 0;
    int RainbowResets = 0;
    int CharacterModels = 0;
    bool DeathRocket = false;

    void CreatePlayer() override { ++PlayersCreated; }
    void ResetRainbow() override { ++RainbowResets; }
    void CreateCharacterModel(bool /*fromMenu*/) override { ++CharacterModels; }
    bool IsDeathRocket() const override { return DeathRocket; }

    void OnUpdate() override {
        csTibbetRun* run = csTibbetRun::Instance;
        if (!TempData::PlayerCurrentCell) {
            if (!run || run->m_cells.empty()) return;
            TempData::PlayerCurrentCell = run->m_cells.front();
        }
        TempData::PlayerCurrentCell->Visited = true;
        TempData::PlayerTimer +=
            TempData::PlayerRunSpeed * UNITS_PER_SPEED * engine::Time::deltaTime() / stCell::CELL_LENGTH;
        while (TempData::PlayerTimer >= 1.0f) {
            stCell::Ptr next = TempData::PlayerCurrentCell->GetNextCell();
            if (!next) {
                TempData::PlayerTimer = 1.0f;
                break;
            }
            TempData::PlayerTimer -= 1.0f;
            TempData::PlayerCurrentCell = next;
        }
        // A cell's position is its middle: the runner enters half a cell before it.
        TempData::PlayerPosition = TempData::PlayerCurrentCell->CellPosition +
                                   engine::Vec3(0, 0, (TempData::PlayerTimer - 0.5f) * stCell::CELL_LENGTH);
    }
};
