// ProgressionMenus: where the progression screens meet the menus. It installs what the rules and the pause
// menu ask of them: the missions' drop-down, coin check and not-enough overlay (MissionHooks), the daily
// word's message box and drop-downs (DailyWordHooks), and the pause menu's missions panel
// (MissionPanelSeam); and removes them again when the scene goes.
#pragma once

#include "progression/daily_word_hooks.h"
#include "progression/mission_panel_seam.h"

#include "engine/core/component.h"
#include "engine/core/seam.h"

class ProgressionMenus final : public engine::Component, public DailyWordHooks, public MissionPanelSeam {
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

private:
    engine::SeamInstall<DailyWordHooks> m_dailyHooks{this};
    engine::SeamInstall<MissionPanelSeam> m_panelSeam{this};
};
