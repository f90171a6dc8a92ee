// Mission: the table of 61 missions worked in sets of three, the three current slots, the rank and the
// shown multiplier, progress reports, replacement of a finished set, the one-run reset, the skip for
// coins, and their saved state.
//
// Static state is plain static data; `ResetStatics` rebuilds the table and the defaults (tests, or a new
// store). Reports go through `AddProgressToMissions` only. The slots are read from the store by
// `LoadAll` and `UpdateCurrentMissionSet` and kept in memory between reports (only replacement writes
// them), so a report costs no store access.
#pragma once

#include "progression/mission_type.h"

#include "engine/core/slot.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Sees every mission report before it is counted (tests and debug panels install one).
struct MissionReportObserver {
    virtual ~MissionReportObserver() = default;
    virtual void Reported(MissionType /*type*/, float /*amount*/) {}
};

class Mission {
public:
    enum class RankRewards : int { Multiplier = 0, MysteryBox = 1 };
    struct Rank {
        std::string Name = "INVALID NAME";
        int StarsInLevel = 1;
        int CoinReward = 200;
        RankRewards Reward = RankRewards::Multiplier;
    };

    Mission(std::string name, MissionType type, int goal, bool oneRun, int cost);

    const std::string& Name() const { return m_Name; }
    MissionType Type() const { return m_MissionType; }
    bool Loopable() const { return m_Loopable; }
    int Cost() const { return m_Cost; }
    bool OneRun() const { return m_OneRun; }
    int TimesCompleted() const { return timesCompleted; }
    void SetTimesCompleted(int v) { timesCompleted = v; }
    bool IsComplete() const { return isComplete; }
    void SetIsComplete(bool v) { isComplete = v; }
    float Progress() const { return m_Progress; }
    void SetProgress(float value);
    // The goal of the row for `timesCompleted`; past the last row, the last row's goal.
    int Goal() const;
    int Stars() const { return 1; }
    bool IsDirty() const { return m_IsDirty; }

    void Save();
    void Load();

    // Static state.
    static inline bool CompletedAMission = false;
    static inline int CurrentRank = 1;
    static inline int CurrentMultiplier = 0;
    static inline int StarsInRank = 0;
    static inline int CurrentMissionA = 0;
    static inline int CurrentMissionB = 0;
    static inline int CurrentMissionC = 0;
    static inline int MissionsCompleted = 0;
    static inline std::vector<int> MissionSetsCompletedThisRun;
    static inline bool M_IsRankDirty = false;

    static std::span<Mission> MissionList();
    static std::span<const Rank> Ranks();
    static Mission* At(int position); // none outside the table
    static void ResetStatics();

    static void AddProgressToMissions(MissionType type, float amount);
    static void AddMissionProgressInner(MissionType type, float amount, int position);
    static void UpdateCurrentMissionSet();
    static void ReplaceMission(int& currentMission, std::string_view MissionString);
    static void LoadAll();
    static void SaveAll();
    static void SaveRank();
    static void LoadRank();
    static void ResetOneRunMissions();
    static void UpdateCurrentTile() {}
    static std::string GenerateDescriptionFromMission(const Mission& mission);
    // The mission's description, made with its goal when the mission is built (a mission completed in play
    // shows it without formatting anything).
    const std::string& Description() const { return m_Description; }
    static void UpdateIndividualMission(int pos);
    static void CheckComplete(int& currentMission, std::string_view MissionString);

    // The skip rule of a mission row: pays the cost, completes the mission, saves, replaces a finished
    // set and flushes. False when the mission was already done or the coins do not cover the cost (the
    // not-enough-coins overlay is shown with the shortfall). The panel then animates its rows.
    static bool SkipMission(Mission& missionToSkip);

private:
    static void readSlots();
    static void updateSet(bool reloadSlots);
    static void replaceFinishedSet();

    std::string m_Name = "INVALID NAME";
    // The mission's three save keys, built with it: a mission saved in play allocates nothing for them.
    std::string m_ProgressKey;
    std::string m_TimesCompletedKey;
    std::string m_CompletedKey;
    std::vector<std::pair<int, int>> goalsAndStars; // (stars, goal) per level
    bool m_Loopable = false;
    float m_Progress = 0.0f;
    int timesCompleted = 0;
    bool isComplete = false;
    int m_Loop_Stars = 4;
    int m_Cost = 0;
    MissionType m_MissionType = MissionType::CollectCoins;
    bool m_OneRun = false;
    bool m_IsDirty = false;
    std::string m_Description; // last: made from the members above
};
