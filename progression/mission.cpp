#include "progression/mission.h"

#include "foundation/editor_debug.h"
#include "foundation/save_data.h"
#include "progression/mission_hooks.h"
#include "progression/wallet.h"

#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <cmath>

namespace mission_detail {
std::vector<Mission> buildTable();
std::vector<Mission::Rank> buildRanks();
} // namespace mission_detail

namespace {

struct Tables {
    std::vector<Mission> missions = mission_detail::buildTable();
    std::vector<Mission::Rank> ranks = mission_detail::buildRanks();
    bool slotsRead = false;
};

Tables& tables() {
    static Tables t;
    return t;
}

int truncated(float v) {
    double t = std::trunc(static_cast<double>(v));
    if (std::isnan(t)) return 0;
    if (t > 2147483647.0) return 2147483647;
    if (t < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(t);
}

bool complete(int position) {
    Mission* m = Mission::At(position);
    return m && m->IsComplete();
}

} // namespace

Mission::Mission(std::string name, MissionType type, int goal, bool oneRun, int cost)
    : m_Name(std::move(name)), m_ProgressKey("M" + m_Name), m_TimesCompletedKey("TimesCompletedM" + m_Name),
      m_CompletedKey("CompletedM" + m_Name), goalsAndStars{{1, goal}}, m_Cost(cost), m_MissionType(type),
      m_OneRun(oneRun), m_Description(GenerateDescriptionFromMission(*this)) {}

int Mission::Goal() const {
    if (goalsAndStars.empty()) return 0;
    int row = timesCompleted;
    if (row < 0) row = 0;
    if (static_cast<size_t>(row) >= goalsAndStars.size()) row = static_cast<int>(goalsAndStars.size()) - 1;
    return goalsAndStars[static_cast<size_t>(row)].second;
}

void Mission::SetProgress(float value) {
    int goal = Goal();
    if (value != 0.0f && m_Progress >= static_cast<float>(goal)) return;
    m_IsDirty = true;
    m_Progress = value;
    if (value >= static_cast<float>(goal)) {
        m_Progress = static_cast<float>(goal);
        isComplete = true;
        MissionHooks::Instance().ShowNotification("Mission Complete", m_Description);
        engine::Analytics::instance().logEvent("award_complete", {{"award", m_Name}});
        CompletedAMission = true;
        Save();
    }
}

void Mission::Save() {
    if (!m_IsDirty) return;
    m_IsDirty = false;
    SaveData::SetIntSecure(m_ProgressKey, truncated(m_Progress));
    SaveData::SetIntSecure(m_TimesCompletedKey, timesCompleted);
    SaveData::SetBoolSecure(m_CompletedKey, isComplete);
}

void Mission::Load() {
    m_Progress = static_cast<float>(SaveData::GetIntSecure(m_ProgressKey, 0));
    timesCompleted = SaveData::GetIntSecure(m_TimesCompletedKey, 0);
    isComplete = SaveData::GetBoolSecure(m_CompletedKey, false);
}

std::span<Mission> Mission::MissionList() {
    return tables().missions;
}

std::span<const Mission::Rank> Mission::Ranks() {
    return tables().ranks;
}

Mission* Mission::At(int position) {
    auto& list = tables().missions;
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(position)];
}

void Mission::ResetStatics() {
    tables() = Tables{};
    CompletedAMission = false;
    CurrentRank = 1;
    CurrentMultiplier = 0;
    StarsInRank = 0;
    CurrentMissionA = CurrentMissionB = CurrentMissionC = 0;
    MissionsCompleted = 0;
    MissionSetsCompletedThisRun.clear();
    M_IsRankDirty = false;
}

void Mission::readSlots() {
    int a = SaveData::GetIntSecure("CurrentMissionA", 0);
    int b = SaveData::GetIntSecure("CurrentMissionB", 0);
    int c = SaveData::GetIntSecure("CurrentMissionC", 0);
    if (b == 0) b = 1;
    if (c == 0) c = 2;
    // A slot outside the table, or two slots on one mission, would count nothing or count twice: such a
    // stored set falls back to the first set, which replacement then moves on past completed missions.
    if (!At(a) || !At(b) || !At(c) || a == b || b == c || a == c) {
        EditorDebug::LogWarning("Mission: stored slots {0}, {1}, {2} are not a valid set; using the defaults",
                                a, b, c);
        a = 0;
        b = 1;
        c = 2;
        // The first set is no set the player completed: a slot on a mission already complete moves on to
        // the first one not complete (as replacement would) without raising the rank, and the mended set
        // is stored.
        auto& list = tables().missions;
        for (int* slot : {&a, &b, &c}) {
            if (!complete(*slot)) continue;
            for (size_t i = 0; i < list.size(); ++i) {
                const int pos = static_cast<int>(i);
                if (list[i].isComplete || pos == a || pos == b || pos == c) continue;
                *slot = pos;
                break;
            }
        }
        SaveData::SetIntSecure("CurrentMissionA", a);
        SaveData::SetIntSecure("CurrentMissionB", b);
        SaveData::SetIntSecure("CurrentMissionC", c);
    }
    CurrentMissionA = a;
    CurrentMissionB = b;
    CurrentMissionC = c;
    tables().slotsRead = true;
}

void Mission::replaceFinishedSet() {
    int oldA = CurrentMissionA, oldB = CurrentMissionB, oldC = CurrentMissionC;
    ReplaceMission(CurrentMissionA, "CurrentMissionA");
    ReplaceMission(CurrentMissionB, "CurrentMissionB");
    ReplaceMission(CurrentMissionC, "CurrentMissionC");
    ++CurrentRank;
    ++CurrentMultiplier;
    engine::Analytics::instance().logEvent("level_up", {{"level_number", CurrentMultiplier}});
    // The new slots are already stored; the rank and the replaced missions go with them in one flush, so
    // no quit can keep the new set with the old rank.
    for (int pos : {oldA, oldB, oldC, CurrentMissionA, CurrentMissionB, CurrentMissionC})
        if (Mission* m = At(pos)) m->Save();
    M_IsRankDirty = true;
    SaveRank();
    engine::Prefs::save();
}

void Mission::updateSet(bool reloadSlots) {
    if (reloadSlots || !tables().slotsRead) readSlots();
    if (complete(CurrentMissionA) && complete(CurrentMissionB) && complete(CurrentMissionC))
        replaceFinishedSet();
    M_IsRankDirty = true;
}

void Mission::UpdateCurrentMissionSet() {
    updateSet(true);
}

void Mission::AddProgressToMissions(MissionType type, float amount) {
    if (MissionReportObserver* observer = engine::Slot<MissionReportObserver>::get())
        observer->Reported(type, amount);
    // Each slot is read when its turn comes: a report that finishes the set also counts for the new
    // missions of the later slots.
    AddMissionProgressInner(type, amount, CurrentMissionA);
    AddMissionProgressInner(type, amount, CurrentMissionB);
    AddMissionProgressInner(type, amount, CurrentMissionC);
}

void Mission::AddMissionProgressInner(MissionType type, float amount, int position) {
    if (!tables().slotsRead) readSlots();
    if (Mission* m = At(position); m && m->m_MissionType == type) m->SetProgress(m->m_Progress + amount);
    updateSet(false);
}

void Mission::ReplaceMission(int& currentMission, std::string_view MissionString) {
    int old = currentMission;
    auto& list = tables().missions;
    for (size_t i = 0; i < list.size(); ++i) {
        int pos = static_cast<int>(i);
        if (list[i].isComplete || pos == CurrentMissionA || pos == CurrentMissionB || pos == CurrentMissionC)
            continue;
        SaveData::SetShowingNewMissionTag(true);
        currentMission = pos;
        list[i].SetProgress(0.0f);
        break;
    }
    SaveData::SetIntSecure(MissionString, currentMission);

    Mission* previous = At(old);
    if (!previous || old == currentMission) return;
    if (previous->timesCompleted < static_cast<int>(previous->goalsAndStars.size()) - 1) {
        previous->isComplete = false;
        previous->SetProgress(0.0f);
    } else if (previous->m_Loopable) {
        previous->isComplete = false;
        previous->SetProgress(0.0f);
        return;
    } else {
        previous->isComplete = true;
    }
    ++previous->timesCompleted;
    previous->m_IsDirty = true;
}

void Mission::LoadAll() {
    for (Mission& m : tables().missions)
        m.Load();
    LoadRank();
    // A save writes two keys for each number and one for each flag: the missions' and the rank's keys,
    // new to a first game, get their room in the store now rather than when a mission completes in play.
    engine::Prefs::reserve(tables().missions.size() * 5 + 6);
    tables().slotsRead = false;
}

void Mission::SaveAll() {
    for (Mission& m : tables().missions)
        m.Save();
    SaveRank();
}

void Mission::SaveRank() {
    if (!M_IsRankDirty) return;
    EditorDebug::Log("SAVE RANK");
    M_IsRankDirty = false;
    SaveData::SetIntSecure("CurrentRank", CurrentRank);
    // The shown multiplier itself, so it reads back as shown.
    SaveData::SetIntSecure("CurrentMultiplier", CurrentMultiplier);
    SaveData::SetIntSecure("StarsInRank", StarsInRank);
}

void Mission::LoadRank() {
    CurrentMultiplier = SaveData::GetIntSecure("CurrentMultiplier", 0);
    CurrentRank = SaveData::GetIntSecure("CurrentRank", 1);
    if (CurrentRank < 1) CurrentRank = 1; // the rank multiplies the score: never 0 or negative
    StarsInRank = SaveData::GetIntSecure("StarsInRank", 0);
}

void Mission::ResetOneRunMissions() {
    for (Mission& m : tables().missions)
        if (m.m_OneRun && m.m_Progress < static_cast<float>(m.Goal())) m.m_Progress = 0.0f;
}

void Mission::UpdateIndividualMission(int pos) {
    if (pos == 0) {
        CurrentMissionA = SaveData::GetIntSecure("CurrentMissionA", 0);
        CheckComplete(CurrentMissionA, "CurrentMissionA");
    } else if (pos == 1) {
        CurrentMissionB = SaveData::GetIntSecure("CurrentMissionB", 0);
        if (CurrentMissionB == 0) CurrentMissionB = 1;
        CheckComplete(CurrentMissionB, "CurrentMissionB");
    } else {
        CurrentMissionC = SaveData::GetIntSecure("CurrentMissionC", 0);
        if (CurrentMissionC == 0) CurrentMissionC = 2;
        CheckComplete(CurrentMissionC, "CurrentMissionC");
    }
    tables().slotsRead = true;
    if (complete(CurrentMissionA) && complete(CurrentMissionB) && complete(CurrentMissionC)) {
        ReplaceMission(CurrentMissionA, "CurrentMissionA");
        ReplaceMission(CurrentMissionB, "CurrentMissionB");
        ReplaceMission(CurrentMissionC, "CurrentMissionC");
        ++CurrentRank;
        ++CurrentMultiplier;
        engine::Analytics::instance().logEvent("level_up", {{"level_number", CurrentMultiplier}});
    }
}

void Mission::CheckComplete(int& currentMission, std::string_view) {
    // A rank's coins reach the file with the rank and stars that paid them.
    Wallet::OneSave oneSave;
    Mission* m = At(currentMission);
    if (m && m->isComplete) {
        m->SetProgress(0.0f);
        EditorDebug::Log("IS COMPLETE ");
        ++StarsInRank;
        M_IsRankDirty = true;
        auto ranks = Ranks();
        size_t r = static_cast<size_t>(std::clamp(CurrentRank, 0, static_cast<int>(ranks.size()) - 1));
        const Rank& rank = ranks[r];
        if (StarsInRank >= rank.StarsInLevel) {
            if (rank.Reward == RankRewards::Multiplier) {
                ++CurrentMultiplier;
                engine::Analytics::instance().logEvent("level_up", {{"level_number", CurrentMultiplier}});
            }
            Wallet::Give({Currency::Coins, rank.CoinReward});
            StarsInRank = 0;
            AddProgressToMissions(MissionType::GainRank, 1.0f);
        }
    }
    SaveAll();
}

bool Mission::SkipMission(Mission& missionToSkip) {
    if (missionToSkip.m_Progress >= static_cast<float>(missionToSkip.Goal())) return false;
    // The hook takes the coins through the wallet; they are saved once, with the skip.
    Wallet::OneSave oneSave;
    auto& hooks = MissionHooks::Instance();
    if (hooks.CanSpendAmountAndPurchase(missionToSkip.m_Cost) !=
        MissionHooks::PurchaseResult::HAS_ENOUGH_GOLD) {
        hooks.DisplayNotEnoughCoinsMenu(missionToSkip.m_Cost - SaveData::Coins());
        return false;
    }
    missionToSkip.SetProgress(static_cast<float>(missionToSkip.Goal()));
    SaveAll();
    UpdateCurrentMissionSet();
    SaveData::SaveAll();
    return true;
}
