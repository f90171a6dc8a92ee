// MenuMissions: the screen of the main menu with the player's missions and the daily word in two tabs.
// Its back button and the back key return to the main menu (or first close a not-enough-coins overlay).
#pragma once

#include "menus/imenu.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <deque>
#include <functional>

class MissionPanel;
class DailyTaskPanel;
namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

class MenuMissions final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuMissions";

    engine::Ref<engine::GameObject> backGO, missionGO, dailyGO;
    engine::Ref<engine::Button> Back, Missions, DailyTask;
    engine::Ref<engine::GameObject> PanelObject;
    std::deque<std::function<engine::Routine()>> RoutineQueue;
    engine::Ref<engine::GameObject> mainPanel, bottomPanel;
    engine::Ref<engine::GameObject> MissionTab, DailyTaskTab;
    engine::Vec3 origMainPanelPos{0.0f}, origBottomPanelPos{0.0f};
    engine::Ref<MissionPanel> missionPanel;
    engine::Ref<DailyTaskPanel> dailyTaskPanel;
    engine::Vec3 ButtonPanelEnd{0.0f};
    bool MissionsAnimating = false;

    void Start() override;
    void Update() override;
    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }

    void MissionClick();
    void DailyTaskClick();
    void BackButtonOnClick();

    // The screen under the menus' canvas root, hidden.
    static MenuMissions* Build(engine::Transform* canvasRoot);

private:
    bool m_started = false;
};
