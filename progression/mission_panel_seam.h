// MissionPanelSeam: what the pause menu asks of the progression screens: a missions panel of its own (the
// three current missions, their skip buttons and the set line) and its refresh at each showing. The
// progression screens install it when the game scene wakes; until then the pause menu builds no panel.
// The daily word's progress the pause menu reads from DailyWord::Manager (progression/daily_word.h).
#pragma once

#include "engine/core/slot.h"

namespace engine {
class Transform;
class GameObject;
} // namespace engine

class MissionPanelSeam {
public:
    virtual ~MissionPanelSeam() = default;
    static MissionPanelSeam& seam() { return engine::Slot<MissionPanelSeam>::orDefault(); }

    // Builds a missions panel named "MissionPanel" under `parent` (a widget about 600 by 460 design units)
    // and returns its object; none while the progression screens are not there.
    virtual engine::GameObject* BuildMissionPanel(engine::Transform* /*parent*/) { return nullptr; }
    // MissionPanel.Show on a panel built above: the rows and labels refreshed from the missions.
    virtual void ShowMissionPanel(engine::GameObject* /*panel*/) {}
};
