// MissionCompleteMenu: the animated screen meant to follow a run: the rank with its stars and three mission
// rows; the star of each completed mission flies to the rank's row, a full row of stars slides the rank row
// out for a fresh one, and each completed mission's row slides out and is replaced. Then it returns to the
// death screen. MissionBadges maps rank levels to badge pictures. Nothing in the game opens the screen or
// reads the badges yet.
#pragma once

#include "menus/imenu.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/slot.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

class Mission;
namespace engine {
class GameObject;
class Label;
class Transform;
} // namespace engine

class MissionCompleteMenu final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MissionCompleteMenu";

    struct RankObject {
        engine::Ref<engine::GameObject> ParentObject;
        engine::Ref<engine::Label> Rank;
        std::vector<engine::Ref<engine::GameObject>> Stars;
        engine::Ref<engine::GameObject> StarHolder;
        engine::Ref<engine::Label> Description;
        int starsInRank = 0;
        void UpdateStars();
        void SetText();
    };
    struct MissionTabObject {
        int pos = 0;
        engine::Ref<engine::GameObject> ParentObject;
        engine::Ref<engine::Label> Description, Progress;
        std::vector<engine::Ref<engine::GameObject>> Stars;
        engine::Ref<engine::GameObject> StarHolder;
        engine::Ref<engine::GameObject> Complete;
        int starsOnMission = 0;
        void SetMissionText(const Mission* mission);
        void UpdateStars(const Mission* mission);
        void UpdateWithMission(Mission* mission, MissionCompleteMenu& missMen);
        engine::Routine MoveStars(std::function<void()> finishAction, RankObject* rank, RankObject* slideRank,
                                  MissionCompleteMenu* miss);
    };

    bool showingSlideRank = false, showingSlideMission1 = false, showingSlideMission2 = false,
         showingSlideMission3 = false;
    engine::Vec3 RankPos{0, 0.69f, 2.5f}, SlideInRankPos{-5, 0.69f, 2.5f};
    engine::Vec3 Mission1Pos{0, 0.1937f, 2.5f}, SlideInMission1Pos{-5, 0.1937f, 2.5f};
    engine::Vec3 Mission2Pos{0, -0.1963f, 2.5f}, SlideInMission2Pos{-5, -0.1963f, 2.5f};
    engine::Vec3 Mission3Pos{0, -0.6263f, 2.5f}, SlideInMission3Pos{-5, -0.6263f, 2.5f};
    float STAR_SPACING = 0.13f;
    Mission* currentMissionA = nullptr;
    Mission* currentMissionB = nullptr;
    Mission* currentMissionC = nullptr;
    float xoffscreenOffset = -10;
    int currentMission = 0;
    std::array<MissionTabObject, 3> MissionTabs, SlideInMissionsTabs;
    RankObject Rank, SlideInRank;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void BackButtonOnClick();
    void UpdateAllMissionTabs();
    void UpdateMissionTab(int tabPos);
    // Moves on to the next row (past the last, the back action).
    void NextRow();

    engine::Routine AnimatedShow(std::function<void()> finishAction);
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Routine SlideOutRank(int pos);
    engine::Routine SlideOutMission(int pos);

    RankObject& RankOnScreen() { return showingSlideRank ? SlideInRank : Rank; }
    static MissionCompleteMenu* Build(engine::Transform* canvasRoot);

private:
    bool m_hiding = false;
};

class MissionBadges : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MissionBadges";
    struct Badge {
        std::vector<int> LevelsShownAt;
        engine::Ref<engine::GameObject> BadgeIcon;
    };

    static constexpr engine::SlotRef<MissionBadges> Instance{};

    engine::Ref<engine::GameObject> MoreComingSoon;
    std::vector<Badge> AllBadges;
    std::map<int, engine::Ref<engine::GameObject>> BadgeToLevel;

    void Awake() override { m_instanceSlot.take(this); }
    void Start() override;
    void OnDestroy() override;
    engine::GameObject* GetBadgeAtLevel(int level) const;

private:
    engine::SlotInstall<MissionBadges> m_instanceSlot;
};
