// ProgressionMenus: where the progression screens meet the menus. It installs what the rules and the pause
// menu ask of them: the missions' drop-down, coin check and not-enough overlay (MissionHooks), the daily
// word's message box and drop-downs (DailyWordHooks), the pause menu's missions panel (MissionPanelSeam)
// and the daily word as the in-run screens show it (InRunProgress); and removes them again when the scene
// goes.
#pragma once

#include "menus/in_run/menu_pause.h"
#include "progression/daily_word_hooks.h"
#include "progression/mission_panel_seam.h"

#include "engine/core/component.h"
#include "engine/core/slot.h"

class ProgressionMenus final : public engine::Component,
                               public DailyWordHooks,
                               public MissionPanelSeam,
                               public InRunProgress {
public:
    static constexpr const char* TYPE_NAME = "ProgressionMenus";

    void Awake() override;
    void OnDestroy() override;

    // DailyWordHooks.
    void ShowMessageBox(std::string_view title, std::string_view message) override;
    void SendLetterNotification() override;
    void SendNotification(std::string_view title, std::string_view text) override;

    // MissionPanelSeam.
    engine::GameObject* BuildMissionPanel(engine::Transform* parent) override;
    void ShowMissionPanel(engine::GameObject* panel) override;

    // InRunProgress: the scene's daily word (none: the word reads as complete).
    bool SpawningLetters() override;
    std::string CurrentWord() override;
    int LettersCollected() override;
    std::string CurrentProgress() override;

private:
    engine::SlotInstall<DailyWordHooks> m_dailyHooks{this};
    engine::SlotInstall<MissionPanelSeam> m_panelSeam{this};
    engine::SlotInstall<InRunProgress> m_inRunProgress{this};
};
