// MenuResurrection: the save-me offer over the HUD when the runner dies. A nine-segment clock counts
// 4.5 s (faster while held); the player revives for gems (the price doubles with each revive bought in
// the run) or a rewarded video, or skips to the death screen. Until the player has used it once, the
// offer is one big free button with an animated hand and no clock.
#pragma once

#include "menus/in_run/hud_text.h"
#include "menus/in_run/resurrection_clock.h"
#include "menus/menu_screens.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Label;
}

class MenuResurrection : public IMenuResurrection {
public:
    static constexpr const char* TYPE_NAME = "MenuResurrection";
    static constexpr float BLOCKER_LIMIT = 4.5f;

    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef ScaleParent, buttonSaveMe, buttonWatchVid, buttonSaveMeBig, screenBlocker, touch1, touch2;
    ObjectRef speedButton;
    engine::Ref<engine::Label> gemsCostTextFront, CurrentGems;
    std::vector<ObjectRef> skipButtons;
    std::array<ObjectRef, 9> timer;

    // The offer is up; the manager does not pause the game on loss of focus while it is set.
    static inline bool s_InResMenu = false;
    bool InResMenu() const override { return s_InResMenu; }

    void Start() override;
    void Update() override;
    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }

    void ButtonSaveMeOnClick();
    void BigSaveMe();
    void WatchVidPressed();
    void SkipTimer();
    void SpeedPressed() { speedPressed = true; }
    void SpeedReleased() { speedPressed = false; }
    // The rewarded video's answers, for the request they belong to.
    void VideoWatched(uint32_t request);
    void RewardedFailed(uint32_t request);
    void EndGame();
    void BackButtonOnClick();
    void TimerSetObjectActive(int segment);

    bool Showing() const { return m_Showing; }
    int64_t ResurrectionCost() const { return resurrectionCost; }
    float TimeInCountdown() const { return m_clock.countedTime(); }

    static void ResetStatics() { s_InResMenu = false; }

private:
    engine::Routine CountdownMenu();
    engine::Routine CountdownLoading();
    engine::Routine AutoDisableWatchVideo();
    engine::Routine FreeRevive();
    engine::Routine ResumeGame();
    engine::Routine WaitOnGemsPurchased();
    engine::Routine TouchAnimation();
    engine::Routine AnimatedShow();
    void StartClock();
    void StopClock();
    void StopOfferRoutines();
    bool clockFrozen() const;

    ResurrectionClock m_clock;
    float timeInBlocker = 0;
    int64_t resurrectionCost = 1;
    bool speedPressed = false;
    bool m_Showing = false;
    bool m_Animating = false;
    bool watchingVideo = false;
    // Each video request has its own number: an answer for an older one (the offer closed meanwhile, or
    // a new death opened it again) is dropped.
    uint32_t m_videoRequest = 0;
    engine::RoutineHandle timerCO, screenBlockerTimer, touchAnimCO, m_show, m_gems, m_autoDisable;
    hud::NumberBuffer m_number;
};
