/*
 * Plays the mission results screen as a chain of routines. Show loads the current set into the
 * rows, AnimatedShow slides them in, and UpdateMissionTab then walks the rows by index. An
 * unfinished row passes straight on through NextRow; a finished one runs MoveStars, which flies
 * its star to the rank row, swaps the row for its twin and then calls NextRow. Past the last row
 * the walk reaches BackButtonOnClick, which hides the rows and hands over to the menu manager. The
 * showingSlide flags record whether a row or its twin is on screen.
 */
#include "progression_ui/mission_complete_menu.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/composite_format.h"
#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"
#include "progression/mission.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <cstdio>
#include <string>

using engine::Vec3;

namespace {

// The rows' places are kept in the screen's own units, as the layout gives them; one unit is this many
// design pixels on the canvas.
constexpr float UNIT = 400;
constexpr float TWEEN = 0.4f;

// Drops z, so the rows' 2.5 and the holders' -0.1 have no effect. RankPos (0, 0.69, 2.5) becomes
// (0, 276, 0).
Vec3 px(const Vec3& v) {
    return Vec3(v.x * UNIT, v.y * UNIT, 0);
}

void place(engine::GameObject* go, const Vec3& v) {
    if (go) go->transform()->setLocalPosition(px(v));
}
void tween(engine::GameObject* go, const Vec3& v, float time = TWEEN) {
    if (go) ZXUtility::TweenPositionEaseInOut(go, time, px(v));
}
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}
void setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}
// Clamps the index: a rank below 0 reads the first entry and one past the table reads the last.
const Mission::Rank& currentRank() {
    auto ranks = Mission::Ranks();
    const int i = std::clamp(Mission::CurrentRank, 0, static_cast<int>(ranks.size()) - 1);
    return ranks[static_cast<size_t>(i)];
}

} // namespace

void MissionCompleteMenu::RankObject::UpdateStars() {
    const int n = currentRank().StarsInLevel;
    for (size_t i = 0; i < Stars.size(); ++i) {
        if (engine::GameObject* star = Stars[i].get()) {
            star->setActive(static_cast<int>(i) < n);
            star->transform()->setLocalPosition(px(Vec3(0.13f * static_cast<float>(i), 0, 0)));
            // Stars this row has already won stand bright, the others wait dimmed.
            if (auto* w = star->getComponent<engine::Widget>())
                w->setAlpha(static_cast<int>(i) < starsInRank ? 1.0f : 0.35f);
        }
    }
    // Shifts the holder left by half the row to centre the stars. With n = 3 that is 2 * 0.13 *
    // -0.5 = -0.13 units, or -52 px, so stars at 0, 52 and 104 stand at -52, 0 and 52.
    if (engine::GameObject* holder = StarHolder.get())
        holder->transform()->setLocalPosition(
            px(Vec3(static_cast<float>(n - 1) * 0.13f * -0.5f, -0.07f, -0.1f)));
    setText(Description, currentRank().Name);
}

void MissionCompleteMenu::RankObject::SetText() {
    char text[32];
    std::snprintf(text, sizeof text, "RANK %d", Mission::CurrentRank);
    setText(Rank, text);
}

void MissionCompleteMenu::MissionTabObject::SetMissionText(const Mission* mission) {
    if (!mission) return;
    setText(Description, mission->Description());
    // The placeholder shows no count. Rounding serves the display alone: 12.6 of 50 reads 13 / 50,
    // while UpdateWithMission tests the unrounded progress.
    if (mission->Type() == MissionType::NoMoreMissions)
        setText(Progress, "");
    else
        setText(Progress, FormatGrouped(std::round(mission->Progress()), 0) + " / " +
                              FormatGrouped(static_cast<double>(mission->Goal()), 0));
}

// Switches on the first star alone, and none without a real mission. MoveStars skips stars that
// are off, so this decides how many fly.
void MissionCompleteMenu::MissionTabObject::UpdateStars(const Mission* mission) {
    const bool placeholder = !mission || mission->Type() == MissionType::NoMoreMissions;
    for (size_t i = 0; i < Stars.size(); ++i)
        if (engine::GameObject* star = Stars[i].get()) {
            star->setActive(!placeholder && i == 0);
            // Brings the star back to the holder's origin, since MoveStars leaves it where its
            // flight ended.
            star->transform()->setLocalPosition(Vec3(0));
        }
    if (engine::GameObject* holder = StarHolder.get())
        holder->transform()->setLocalPosition(px(Vec3(0, -0.07f, -0.1f)));
    starsOnMission = placeholder ? 0 : 1;
}

// Handles one row and passes the walk on, either by calling NextRow at once or by giving it to
// MoveStars as the finish action. With no finished mission the calls nest down to
// BackButtonOnClick, so the screen closes right after sliding in.
void MissionCompleteMenu::MissionTabObject::UpdateWithMission(Mission* mission, MissionCompleteMenu& menu) {
    if (!mission || mission->Type() == MissionType::NoMoreMissions) {
        SetMissionText(mission);
        menu.NextRow();
        return;
    }
    if (Complete) {
        if (mission->Progress() >= static_cast<float>(mission->Goal())) {
            menu.startRoutine(MoveStars([&menu] { menu.NextRow(); }, &menu.Rank, &menu.SlideInRank, &menu));
            show(Complete, true);
            SetMissionText(mission);
            return;
        }
        show(Complete, false);
    }
    SetMissionText(mission);
    menu.NextRow();
}

// The two rank arguments are unused. The target row is looked up through RankOnScreen() for each
// star, because the rank row and its twin change places when the stars fill up.
engine::Routine MissionCompleteMenu::MissionTabObject::MoveStars(std::function<void()> finishAction,
                                                                 RankObject*, RankObject*,
                                                                 MissionCompleteMenu* miss) {
    const int slot = pos;
    for (auto& starRef : Stars) {
        engine::GameObject* star = starRef.get();
        if (!star || !star->activeSelf()) continue;
        RankObject& onScreen = miss->RankOnScreen();
        const int level = currentRank().StarsInLevel;
        // Aims at the next unlit star. In a rank of 3, counts of 0, 1 and 2 pick the first, second
        // and third; the clamp makes a count of 3 pick the third as well.
        const size_t target = static_cast<size_t>(std::clamp(onScreen.starsInRank, 0, level - 1));
        if (target < onScreen.Stars.size() && onScreen.Stars[target]) {
            // Flies over in canvas space, then shows as the rank row's own star.
            engine::Transform* to = onScreen.Stars[target]->transform();
            const Vec3 from = star->transform()->position();
            const Vec3 dest = to->position();
            for (float t = 0; t < TWEEN && star; t += engine::Time::unscaledDeltaTime()) {
                const float k = t / TWEEN;
                // Eases both ends of the flight: k = 0.25 gives about 0.16 of the way, k = 0.5
                // gives half.
                const float e = k * k * (3 - 2 * k);
                star->transform()->setPosition(from + (dest - from) * e);
                co_await engine::nextFrame();
            }
            if (star) star->setActive(false);
        }
        // The rank row counts the stars it shows; the rank itself rises with the completed set, once, by the
        // missions' own rule (UpdateIndividualMission), never here.
        ++onScreen.starsInRank;
        onScreen.UpdateStars();
        if (onScreen.starsInRank < level) {
            Mission::M_IsRankDirty = true;
            co_await engine::waitRealSeconds(0.3);
        } else {
            co_await engine::waitRealSeconds(0.6);
            onScreen.starsInRank = 0;
            // Comes before the flip below: SlideOutRank chooses its outgoing and incoming rows
            // from showingSlideRank ahead of its first wait, and needs the old value.
            miss->startRoutine(miss->SlideOutRank(slot));
            miss->showingSlideRank = !miss->showingSlideRank;
            miss->RankOnScreen().starsInRank = 0;
            miss->RankOnScreen().SetText();
            miss->RankOnScreen().UpdateStars();
            co_await engine::waitRealSeconds(0.3);
            Mission::M_IsRankDirty = true;
            co_await engine::waitRealSeconds(0.3);
        }
    }
    // Has to run before SlideOutMission, which fills the incoming row from the mission the slot
    // holds at that time.
    Mission::UpdateIndividualMission(slot);
    miss->startRoutine(miss->SlideOutMission(slot));
    // The row swap takes about 0.7 s, a 0.3 s wait and a 0.4 s tween, so it has settled before the
    // next row begins.
    co_await engine::waitRealSeconds(1.0);
    if (finishAction) finishAction();
    Mission::SaveAll();
}

void MissionCompleteMenu::Show() {
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Mission_Complete", "MenuMissionComplete");
    m_hiding = false;
    showingSlideMission1 = showingSlideMission2 = showingSlideMission3 = false;
    // The current set, as the missions hold it now.
    Mission::UpdateCurrentMissionSet();
    // Read after UpdateCurrentMissionSet, so that the pointers match the set that call leaves
    // behind.
    currentMissionA = Mission::At(Mission::CurrentMissionA);
    currentMissionB = Mission::At(Mission::CurrentMissionB);
    currentMissionC = Mission::At(Mission::CurrentMissionC);
    Mission* shown[] = {currentMissionA, currentMissionB, currentMissionC};
    for (size_t i = 0; i < 3; ++i) {
        MissionTabs[i].SetMissionText(shown[i]);
        MissionTabs[i].UpdateStars(shown[i]);
        show(MissionTabs[i].Complete, false);
        SlideInMissionsTabs[i].SetMissionText(shown[i]);
        SlideInMissionsTabs[i].UpdateStars(shown[i]);
    }
    Rank.starsInRank = Mission::StarsInRank;
    Rank.SetText();
    Rank.UpdateStars();
    SlideInRank.SetText();
    SlideInRank.UpdateStars();
    startRoutine(AnimatedShow([this] {
        currentMission = 0;
        UpdateMissionTab(0);
    }));
}

void MissionCompleteMenu::UpdateAllMissionTabs() {
    currentMission = 0;
    UpdateMissionTab(0);
}

// An index outside 0 to 2 means the rows are done, so NextRow needs no end test: after row 2 it
// asks for 3 and the screen closes.
void MissionCompleteMenu::UpdateMissionTab(int tabPos) {
    Mission* missions[] = {currentMissionA, currentMissionB, currentMissionC};
    if (tabPos < 0 || tabPos > 2) {
        BackButtonOnClick();
        return;
    }
    MissionTabs[static_cast<size_t>(tabPos)].UpdateWithMission(missions[tabPos], *this);
}

void MissionCompleteMenu::NextRow() {
    ++currentMission;
    UpdateMissionTab(currentMission);
}

// Rows start at about 0.05, 0.10 and 0.15 s and slide for 0.4 s. The finish action comes at about
// 0.45 s, as the first row arrives and the last is still moving.
engine::Routine MissionCompleteMenu::AnimatedShow(std::function<void()> finishAction) {
    const float ys[] = {Mission1Pos.y, Mission2Pos.y, Mission3Pos.y};
    const Vec3 slideIns[] = {SlideInMission1Pos, SlideInMission2Pos, SlideInMission3Pos};
    const Vec3 homes[] = {Mission1Pos, Mission2Pos, Mission3Pos};
    place(Rank.ParentObject.get(), Vec3(xoffscreenOffset, RankPos.y, 2.5f));
    place(SlideInRank.ParentObject.get(), SlideInRankPos);
    for (size_t i = 0; i < 3; ++i) {
        place(MissionTabs[i].ParentObject.get(), Vec3(xoffscreenOffset, ys[i], 2.5f));
        place(SlideInMissionsTabs[i].ParentObject.get(), slideIns[i]);
    }
    tween(Rank.ParentObject.get(), RankPos);
    for (size_t i = 0; i < 3; ++i) {
        co_await engine::waitRealSeconds(0.05);
        tween(MissionTabs[i].ParentObject.get(), homes[i]);
    }
    co_await engine::waitRealSeconds(0.3);
    if (finishAction) finishAction();
}

// Both references are bound before the wait, since MoveStars flips showingSlideRank while this
// routine is still running.
engine::Routine MissionCompleteMenu::SlideOutRank(int) {
    RankObject& out = showingSlideRank ? SlideInRank : Rank;
    RankObject& in = showingSlideRank ? Rank : SlideInRank;
    // The earlier swap left Rank 3 units to the right, so it goes back to the left to enter from
    // the same side as its twin did.
    if (showingSlideRank) place(Rank.ParentObject.get(), SlideInRankPos);
    tween(out.ParentObject.get(), RankPos + Vec3(3, 0, 0));
    co_await engine::waitRealSeconds(0.3);
    tween(in.ParentObject.get(), RankPos);
}

engine::Routine MissionCompleteMenu::SlideOutMission(int pos) {
    const size_t i = static_cast<size_t>(std::clamp(pos, 0, 2));
    const Vec3 targets[] = {Mission1Pos, Mission2Pos, Mission3Pos};
    // The raised flag makes AnimatedHide send away the twin, which takes over the slot from here
    // on.
    bool* flags[] = {&showingSlideMission1, &showingSlideMission2, &showingSlideMission3};
    *flags[i] = true;
    // The slide-in row shows what the slot holds now.
    Mission* now = Mission::At(i == 0   ? Mission::CurrentMissionA
                               : i == 1 ? Mission::CurrentMissionB
                                        : Mission::CurrentMissionC);
    SlideInMissionsTabs[i].SetMissionText(now);
    SlideInMissionsTabs[i].UpdateStars(now);
    tween(MissionTabs[i].ParentObject.get(), targets[i] + Vec3(3, 0, 0));
    co_await engine::waitRealSeconds(0.3);
    tween(SlideInMissionsTabs[i].ParentObject.get(), targets[i]);
}

// Reached from the button, from OnBackButtonPressed and from the end of the row walk. m_hiding
// drops repeated calls, which would otherwise pop the menus again; Show clears it.
void MissionCompleteMenu::BackButtonOnClick() {
    if (m_hiding) return;
    m_hiding = true;
    startRoutine(AnimatedHide([] {
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the mission complete screen has no menu manager")) {
            m->PopMenu();
            m->PopMenu(false);
            m->DisplayLevelEndMenu();
        }
    }));
}

engine::Routine MissionCompleteMenu::AnimatedHide(std::function<void()> finishAction) {
    GameAudioController::PlayMenuBack();
    RankObject& rankOn = RankOnScreen();
    tween(rankOn.ParentObject.get(),
          showingSlideRank ? SlideInRankPos : Vec3(xoffscreenOffset, RankPos.y, 2.5f));
    // Copied before the first wait, so a row swap that starts during the hide does not change
    // which rows leave.
    const bool slid[] = {showingSlideMission1, showingSlideMission2, showingSlideMission3};
    const Vec3 slideIns[] = {SlideInMission1Pos, SlideInMission2Pos, SlideInMission3Pos};
    const float ys[] = {Mission1Pos.y, Mission2Pos.y, Mission3Pos.y};
    const double waits[] = {0.05, 0.05, 0.05};
    for (size_t i = 0; i < 3; ++i) {
        co_await engine::waitRealSeconds(waits[i]);
        if (slid[i])
            tween(SlideInMissionsTabs[i].ParentObject.get(), slideIns[i]);
        else
            tween(MissionTabs[i].ParentObject.get(), Vec3(xoffscreenOffset, ys[i], 2.5f));
    }
    co_await engine::waitRealSeconds(0.3);
    if (finishAction) finishAction();
}

// Turns the badge list into a lookup by level, so AllBadges has to be filled before this runs;
// Build does that.
void MissionBadges::Start() {
    BadgeToLevel.clear();
    for (const Badge& badge : AllBadges)
        for (int level : badge.LevelsShownAt)
            BadgeToLevel.emplace(level, badge.BadgeIcon); // a level listed twice keeps its first badge
}

void MissionBadges::OnDestroy() {
    m_instanceSlot.release();
}

// A level with no entry, or whose icon reference is empty, gets MoreComingSoon. With the badges
// from Build, level 7 gives Silver and level 21 gives MoreComingSoon.
engine::GameObject* MissionBadges::GetBadgeAtLevel(int level) const {
    auto it = BadgeToLevel.find(level);
    return it != BadgeToLevel.end() && it->second ? it->second.get() : MoreComingSoon.get();
}
