// MissionPanel: three mission rows (MissionTabObject) for slots A, B and C, each with its description,
// progress text and bar, a tick when done and a skip button with the coin cost, over a line with the set
// number, the missions done and the shown multiplier. The missions screen and the pause menu each hold one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"

#include <array>
#include <deque>
#include <functional>
#include <vector>

class Mission;
namespace engine {
class Button;
class GameObject;
class Label;
class Slider;
class SpriteImage;
class Transform;
} // namespace engine

// One row.
struct MissionTabObject {
    static inline const engine::Vec3 UNSET_POS{0, 1000, 0};

    engine::Ref<engine::GameObject> ParentObject;
    engine::Ref<engine::Label> costTxt, Description, Progress;
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> SkipMissionGO;
    engine::Ref<engine::Button> SkipButton;
    Mission* currentMission = nullptr;
    Mission* nextMission = nullptr;
    engine::Vec3 startPos = UNSET_POS;
    int activeStars = 0;
    bool IsAnimating = false;
    engine::Ref<engine::GameObject> barHolder;
    engine::Ref<engine::GameObject> completeTick;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::SpriteImage> progressFill; // the bar's look follows the slider

    void UpdateWithMission(Mission* mission, bool resetPos);
    void ResetToStartPos();
    // The row animation nothing starts: a star scales up and down, then the row scrolls off and back
    // showing `nextMission`.
    void AnimateComplete(Mission* next, engine::Component& host);
    engine::Routine ScaleUpDown(engine::GameObject* objToScale, engine::Vec3 scaleTo, float time,
                                engine::Component* host);
    engine::Routine ScrollOffThenOnScreen(engine::GameObject* objToScroll, engine::Vec3 posOffScreenRight,
                                          engine::Vec3 posOffScreenLeft, float time);
};

class MissionPanel : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MissionPanel";

    engine::Ref<engine::Label> CurrentMultiplier, ProgressToNext, MissionSetText;
    bool runningRoutine = false;
    std::deque<std::function<engine::Routine()>> RoutineQueue;
    std::array<MissionTabObject, 3> MissionTabs;

    void Awake() override;
    void Show();
    void UpdateAllMissionTabs();
    void SetMultiplierText(int currentRank);
    void FinishMissionOnClick(int indexValue);
    void SkipMission(Mission* missionToSkip, int abc);
    engine::Routine UpdateProgressBar(int stars, int missionCurrentStars, int currentRank);
    engine::Routine ScaleUpDown(engine::GameObject* objToScale, engine::Vec3 scaleTo, float time);

    // The panel and its rows, named as the fields, under `parent`.
    static MissionPanel* Build(engine::Transform* parent);

private:
    std::array<engine::ScopedConnection, 3> m_skipClicks;
    char m_text[64] = {};
};
