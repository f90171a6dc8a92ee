/*
 * Fills a panel of three mission rows, lets the player skip a mission and animates a row that
 * gives way to the next mission. Show refreshes the rows and the counters; a skip click goes
 * through FinishMissionOnClick to SkipMission, which applies the rule and then refreshes both
 * again. AnimateComplete pulses a star, scrolls the row out, swaps its content and scrolls it back
 * in. IsAnimating blocks skip clicks on a row meanwhile, and the animations stop once the game
 * state is Playing.
 */
#include "progression_ui/mission_panel.h"

#include "menus/menu_style.h"

#include "foundation/composite_format.h"
#include "foundation/editor_debug.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "progression/mission.h"
#include "track/run/run_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <cstdio>
#include <string>

using engine::Vec3;

namespace {

void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}

bool playing() {
    return TempData::GameState == GameState::Playing;
}

void setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

} // namespace

// Undoes an animation that was cut short: a scroll that stops because play began leaves the row
// off its place with IsAnimating still set.
void MissionTabObject::ResetToStartPos() {
    if (engine::GameObject* row = ParentObject.get()) row->transform()->setLocalPosition(startPos);
    IsAnimating = false;
}

// A null mission leaves the row as it was. resetPos is false when the call comes from the middle
// of a scroll, where a reset would snap the row home and clear IsAnimating too early.
void MissionTabObject::UpdateWithMission(Mission* mission, bool resetPos) {
    if (!mission) return;
    if (mission->Type() == MissionType::NoMoreMissions) {
        show(SkipMissionGO, false);
        if (costTxt) costTxt->gameObject()->setActive(false);
        show(barHolder, false);
        setText(Description, mission->Description());
        show(completeTick, false);
        // A placeholder has no progress: nothing of the mission shown before it stays in the row.
        setText(Progress, "");
        for (auto& star : Stars)
            show(star, false);
        currentMission = mission;
        return;
    }
    show(SkipMissionGO, true);
    if (costTxt) costTxt->gameObject()->setActive(true);
    show(barHolder, true);
    // Taken once, the first time a real mission is shown. Later calls keep it, so a row caught in
    // mid-scroll does not become the new home.
    if (startPos == UNSET_POS && ParentObject) startPos = ParentObject->transform()->localPosition();
    const float goal = static_cast<float>(mission->Goal());
    engine::Slider* slider = progressSlider.get();
    if (mission->Progress() >= goal) {
        EditorDebug::Log("here");
        show(completeTick, true);
        if (costTxt) costTxt->gameObject()->setActive(false);
        show(SkipMissionGO, false);
        if (slider) {
            // A finished mission uses a fixed 0 to 1 range, so the bar is full whatever the goal
            // is and however far the progress went past it.
            slider->setRange(0, 1);
            slider->setValueWithoutNotify(1);
        }
    } else {
        show(completeTick, false);
        show(SkipMissionGO, true);
        if (costTxt) costTxt->gameObject()->setActive(true);
        if (slider) {
            // The range ends at the goal, so progress of 30 out of 120 fills a quarter of the bar.
            slider->setRange(0, goal);
            slider->setValueWithoutNotify(mission->Progress());
        }
    }
    // Has to follow both branches above, because it copies the slider's normalized value into the
    // fill image.
    if (slider && progressFill) progressFill->setFillAmount(slider->normalizedValue());
    for (auto& star : Stars)
        show(star, false);
    setText(Description, mission->Description());
    if (!Stars.empty()) {
        show(Stars[0], true);
        // Points AnimateComplete at the star that was just switched on.
        activeStars = 0;
    }
    setText(Progress, FormatGrouped(std::round(mission->Progress()), 0) + " / " + FormatGrouped(goal, 0));
    currentMission = mission;
    if (resetPos) ResetToStartPos();
    setText(costTxt, std::to_string(mission->Cost()));
}

// Stores the next mission for ScrollOffThenOnScreen to show halfway. The routines run on the run
// controller when there is one, and on the given host otherwise.
void MissionTabObject::AnimateComplete(Mission* next, engine::Component& host) {
    nextMission = next;
    if (!currentMission) return;
    engine::Component* runner =
        csTibbetRun::Instance ? static_cast<engine::Component*>(csTibbetRun::Instance) : &host;
    if (activeStars < static_cast<int>(Stars.size())) {
        if (engine::GameObject* star = Stars[static_cast<size_t>(activeStars)].get())
            runner->startRoutine(ScaleUpDown(star, Vec3(1.2f), 0.7f, runner));
        IsAnimating = true;
    } else if (engine::GameObject* row = ParentObject.get()) {
        const Vec3 p = row->transform()->localPosition();
        runner->startRoutine(ScrollOffThenOnScreen(row, Vec3(50, p.y, p.z), Vec3(-50, p.y, p.z), 1.0f));
    }
}

// Grows the object to scaleTo and back in a straight line, then starts the row's scroll. From
// scale 1 to 1.2 in 0.7 s, the scale is 1.1 at 0.175 s, 1.2 at 0.35 s and 1.1 again at 0.525 s.
engine::Routine MissionTabObject::ScaleUpDown(engine::GameObject* objToScale, Vec3 scaleTo, float time,
                                              engine::Component* host) {
    engine::Ref<engine::GameObject> obj = objToScale;
    const Vec3 from = objToScale->transform()->localScale();
    float t = 0;
    while (t < time) {
        if (playing() || !obj) co_return;
        t += engine::Time::deltaTime();
        const float half = time * 0.5f;
        // t has already been advanced and can pass time on the last frame; the max keeps k from
        // going negative and shrinking the object below its starting scale.
        const float k = t < half ? t / half : std::max(0.0f, (time - t) / half);
        obj->transform()->setLocalScale(from + (scaleTo - from) * k);
        co_await engine::nextFrame();
    }
    if (obj) obj->transform()->setLocalScale(from);
    if (engine::GameObject* row = ParentObject.get(); row && host) {
        const Vec3 p = row->transform()->localPosition();
        host->startRoutine(ScrollOffThenOnScreen(row, Vec3(5, p.y, p.z), Vec3(-5, p.y, p.z), 1.0f));
    }
}

engine::Routine MissionTabObject::ScrollOffThenOnScreen(engine::GameObject* objToScroll, Vec3 right,
                                                        Vec3 left, float time) {
    engine::Ref<engine::GameObject> obj = objToScroll;
    const Vec3 home = objToScroll->transform()->localPosition();
    const float half = time * 0.5f;
    for (float t = 0; t < half; t += engine::Time::deltaTime()) {
        // Checked again on each frame, because play can begin or the object can go away while the
        // routine is suspended.
        if (playing() || !obj) co_return;
        obj->transform()->setLocalPosition(home + (right - home) * (t / half));
        co_await engine::nextFrame();
    }
    if (!obj) co_return;
    // The row jumps from the right side to the left between the two halves, and its content
    // changes there, before it slides back in.
    obj->transform()->setLocalPosition(left);
    if (nextMission) UpdateWithMission(nextMission, false);
    for (float t = 0; t < half; t += engine::Time::deltaTime()) {
        if (playing() || !obj) co_return;
        obj->transform()->setLocalPosition(left + (home - left) * (t / half));
        co_await engine::nextFrame();
    }
    // The loop ends before t reaches half, so its last step stops short of home; this sets the
    // exact place.
    if (obj) obj->transform()->setLocalPosition(home);
    IsAnimating = false;
}

void MissionPanel::Awake() {
    RoutineQueue.clear();
    for (int i = 0; i < 3; ++i)
        if (engine::Button* skip = MissionTabs[static_cast<size_t>(i)].SkipButton.get())
            m_skipClicks[static_cast<size_t>(i)] =
                skip->onClick.connect([this, i] { FinishMissionOnClick(i); });
}

// Drops updates still queued from an earlier showing before the rows and counters are read afresh.
void MissionPanel::Show() {
    RoutineQueue.clear();
    runningRoutine = false;
    UpdateAllMissionTabs();
    SetMultiplierText(Mission::CurrentRank);
}

void MissionPanel::UpdateAllMissionTabs() {
    Mission::UpdateCurrentMissionSet();
    MissionTabs[0].UpdateWithMission(Mission::At(Mission::CurrentMissionA), true);
    MissionTabs[1].UpdateWithMission(Mission::At(Mission::CurrentMissionB), true);
    MissionTabs[2].UpdateWithMission(Mission::At(Mission::CurrentMissionC), true);
}

// The argument is ignored and the values come from Mission as it stands, so a caller passing an
// older rank still gets current numbers. With two missions complete in a rank of 3 stars, the
// progress label reads 2/3.
void MissionPanel::SetMultiplierText(int) {
    std::snprintf(m_text, sizeof m_text, "x%d", Mission::CurrentMultiplier);
    setText(CurrentMultiplier, m_text);
    int done = 0;
    for (int pos : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC})
        if (Mission* m = Mission::At(pos); m && m->IsComplete()) ++done;
    auto ranks = Mission::Ranks();
    // A rank outside the table falls back to 3 stars instead of reading past its end.
    const int stars = Mission::CurrentRank >= 0 && Mission::CurrentRank < static_cast<int>(ranks.size())
                          ? ranks[static_cast<size_t>(Mission::CurrentRank)].StarsInLevel
                          : 3;
    std::snprintf(m_text, sizeof m_text, "%d/%d", done, stars);
    setText(ProgressToNext, m_text);
    std::snprintf(m_text, sizeof m_text, "Set %d - Complete:", Mission::CurrentRank);
    setText(MissionSetText, m_text);
}

void MissionPanel::FinishMissionOnClick(int indexValue) {
    if (indexValue < 0 || indexValue > 2) return;
    // A row in mid-animation is about to show another mission, so a click on it is ignored.
    if (MissionTabs[static_cast<size_t>(indexValue)].IsAnimating) return;
    const int slot = indexValue == 0   ? Mission::CurrentMissionA
                     : indexValue == 1 ? Mission::CurrentMissionB
                                       : Mission::CurrentMissionC;
    SkipMission(Mission::At(slot), indexValue);
}

void MissionPanel::SkipMission(Mission* missionToSkip, int) {
    if (!missionToSkip || missionToSkip->Type() == MissionType::NoMoreMissions) return;
    const int rank = Mission::CurrentRank;
    // The rule pays, completes, saves and replaces a finished set; the panel then catches up.
    if (!Mission::SkipMission(*missionToSkip)) return;
    // With an update pending, the new one is queued as a function, so its routine is not created
    // until its turn comes.
    if (!RoutineQueue.empty() || runningRoutine) {
        RoutineQueue.push_back([this, rank] { return UpdateProgressBar(1, 1, rank); });
        EditorDebug::Log("SIZE {0}", static_cast<int>(RoutineQueue.size()));
    } else {
        startRoutine(UpdateProgressBar(1, 1, rank));
    }
    UpdateAllMissionTabs();
    SaveData::SaveAll();
}

// Waits for the end of the frame, by which time SkipMission has also refreshed the mission set and
// the rows. It then starts the next queued update, so queued ones follow one another in order.
engine::Routine MissionPanel::UpdateProgressBar(int, int, int currentRank) {
    co_await engine::endOfFrame();
    SetMultiplierText(currentRank);
    if (!RoutineQueue.empty()) {
        // Moved out first, because pop_front destroys the stored function.
        auto next = std::move(RoutineQueue.front());
        RoutineQueue.pop_front();
        startRoutine(next());
    }
}

// The same rise and fall as the row's version, but t stands still while the game is paused. The
// last step has k = 0, which restores the starting scale without a separate line after the loop.
engine::Routine MissionPanel::ScaleUpDown(engine::GameObject* objToScale, Vec3 scaleTo, float time) {
    engine::Ref<engine::GameObject> obj = objToScale;
    const Vec3 from = objToScale->transform()->localScale();
    float t = 0;
    while (t < time && obj) {
        if (playing()) co_return;
        if (!TempData::IsPaused) t += engine::Time::deltaTime();
        const float half = time * 0.5f;
        const float k = t < half ? t / half : std::max(0.0f, (time - t) / half);
        obj->transform()->setLocalScale(from + (scaleTo - from) * k);
        co_await engine::nextFrame();
    }
}
