/*
 * Keeps a record for each animation state, with the speed to return to, and rewrites the state
 * speeds when the game pauses, resumes or changes pace. Start builds the records and joins the
 * shared pause list; OnDestroy leaves it, because the list holds raw pointers. The controller's
 * Update tests pause, resume, slow motion and tutorial speed in that order, and the first three
 * end the frame's work.
 */
#include "track/scenery/animation_speed.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

#include <algorithm>

engine::Animation* AnimationSpeed::Animation() {
    // The flag and not the reference marks the lookup as done, so an object without an Animation
    // is not searched again on each call.
    if (!m_lookedUp) {
        m_Animation = getComponent<engine::Animation>();
        m_lookedUp = true;
    }
    return m_Animation.get();
}

void AnimationSpeed::Awake() {
    // Pooled scenery wakes at load and starts when a cell first shows it: the room is made now.
    if (engine::Animation* a = Animation()) animationStates.reserve(a->states().size());
}

void AnimationSpeed::Start() {
    animationStates.clear();
    if (engine::Animation* a = Animation())
        for (const auto& s : a->states())
            animationStates.push_back({false, s.get(), 0});
    AnimationSpeedController::AnimationPauseList.push_back(this);
}

void AnimationSpeed::OnDestroy() {
    auto& list = AnimationSpeedController::AnimationPauseList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AnimationSpeed::PauseAnimations() {
    if (!Animation()) return;
    for (StateRecord& r : animationStates) {
        if (r.animationPaused) continue;
        r.animationPaused = true;
        // During a tutorial slowdown the current speed is already scaled, so it is recorded only
        // at tutorial speed 1.
        if (TempData::TutorialSpeed == 1.0f) r.prevSpeed = r.state->speed();
        r.state->setSpeed(0);
    }
}

void AnimationSpeed::ResumeAnimations() {
    if (!Animation()) return;
    for (StateRecord& r : animationStates) {
        if (!r.animationPaused) continue;
        r.animationPaused = false;
        r.state->setSpeed(r.prevSpeed);
    }
}

void AnimationSpeed::UpdateTutorialSpeed() {
    if (!Animation()) return;
    // Scaling starts from prevSpeed, so repeated frames do not compound: 1 at tutorial speed 0.5
    // stays at 0.5.
    for (StateRecord& r : animationStates)
        r.state->setSpeed(r.prevSpeed * TempData::TutorialSpeed);
}

void AnimationSpeed::UpdateNormalSpeed() {
    if (!Animation()) return;
    for (StateRecord& r : animationStates) {
        // A prevSpeed of zero counts as not yet recorded and is filled from the state; otherwise
        // the recorded speed is put back.
        if (r.prevSpeed != 0)
            r.state->setSpeed(r.prevSpeed);
        else
            r.prevSpeed = r.state->speed();
    }
}

void AnimationSpeed::SlowMoAnimations() {
    if (!Animation()) return;
    for (StateRecord& r : animationStates) {
        r.prevSpeed = TempData::UpdateTimeMultiplier;
        // A state standing at speed 0 stays stopped, although its prevSpeed takes the new
        // multiplier.
        if (!r.animationPaused && r.state->speed() != 0) r.state->setSpeed(r.prevSpeed);
    }
}

void AnimationSpeedController::Awake() {
    // Room for the animated scenery of every pooled model, which joins the list as cells first show it.
    AnimationPauseList.reserve(PAUSE_LIST_ROOM);
}

void AnimationSpeedController::Update() {
    auto& list = AnimationPauseList;
    if (TempData::GameState == GameState::Pause) {
        // The pause is applied once, on entry; the flag later tells that there is something to
        // resume.
        if (paused) return;
        paused = true;
        for (AnimationSpeed* a : list)
            a->PauseAnimations();
        engine::Slot<RunnerEffects>::orDefault().PauseParticleSystems(true);
        return;
    }
    if (paused) {
        paused = false;
        engine::Slot<RunnerEffects>::orDefault().PauseParticleSystems(false);
        for (AnimationSpeed* a : list)
            a->ResumeAnimations();
        return;
    }
    if (currentSpeed != TempData::UpdateTimeMultiplier) {
        currentSpeed = TempData::UpdateTimeMultiplier;
        for (AnimationSpeed* a : list)
            a->SlowMoAnimations();
        return;
    }
    if (!SaveData::CompletedTutorial()) {
        for (AnimationSpeed* a : list) {
            if (TempData::TutorialSpeed == 1.0f)
                a->UpdateNormalSpeed();
            else
                a->UpdateTutorialSpeed();
        }
    }
}
