// MenuPlay: the in-run HUD. Score, coins and multiplier, the five power bars, the coin-sprint gauge, the
// shield stock, the head-start and death-rocket buttons, the pause button and the 3-2-1 resume
// countdown; the drop-down notifications and the tutorial prompts (menu_play_prompts.cpp).
#pragma once

#include "menus/in_run/hud_text.h"
#include "menus/menu_screens.h"

#include "engine/core/math.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class GamePlayer;
class PowerBar;
namespace engine {
class Label;
class Button;
} // namespace engine

class MenuPlay : public IMenuPlay {
public:
    static constexpr const char* TYPE_NAME = "MenuPlay";

    struct Notification {
        std::string Title, Description, WordOfTheDayBlack, WordOfTheDayWhite;
    };

    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<engine::Label>;

    // The screen's elements, set by its builder.
    LabelRef ScoreText, CoinText, ScoreMultiplierText, shieldTxt, ResumeCountdownLabel;
    ObjectRef multiHolder, CoinBar, powerBarsHolder, staminaBarHolder, CoinBoostTxt, shields;
    std::array<engine::Ref<PowerBar>, 5> powerBars; // powerBar1 .. powerBar5
    std::array<ObjectRef, 11> staminaGauge;
    ObjectRef SuperBoostButton, boostBarSprite, boostArrow1, boostArrow2, boostArrow3, boostTxt, m_Smoke;
    ObjectRef DeathRocketButton, PauseButton, frontSprayL, frontSprayR;
    // Drop-downs and tutorial prompts.
    ObjectRef NotificationObject, notificationCheck, notificationWord, tutorial, tutArrow, tapClip;
    LabelRef NotificationDescription, WordBlack, WordWhite, tutorialText;

    void Start() override;
    void Update() override;
    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override { PauseButtonOnClick(); }
    void OnApplicationFocus(bool focused) override;
    void LateUpdate() override;

    void PauseButtonOnClick();
    void SuperBoostButtonOnClick();
    void DeathRocketButtonOnClick();
    void ShowPause() override;
    void HidePauseButton() override;
    void UpdateCoinDisplay() override;
    void UpdateMultiplier() override;
    void PlayCoinsBar() override;
    void GaugeSetObjectActive(int segment);
    void UpdateGliderBar();

    // The resume countdown; the manager starts it (SetPlayResumeCountdown).
    void StartResumeCountdown() override;
    void StopResumeCountdown();
    bool ResumeCountdownRunning() const { return m_countdown.isRunning(); }
    void InstantPauseResume();

    void ShowNotification(std::string_view title, std::string_view description) override;
    void SendLetterNotification() override;
    void DisplayLetterNotification(std::string_view word, std::string_view collected);
    void ShowDropDown();
    bool currentlyShowingNotification = false;
    size_t QueuedNotifications() const { return m_queued; }

    // Seconds since 1970 UTC; the head-start debounce uses the engine's unscaled time instead.
    static double GetTime();
    float endTutorialTime = 2.0f;
    // Design units per unit of the arrow's slide: it comes in from 4 units out and rests at about 1.2.
    static constexpr float ARROW_UNIT = 30.0f;
    // Drop-downs queued at once before the queue needs more room (a mission, a letter, a gift box).
    static constexpr size_t NOTIFICATION_SLOTS = 4;

private:
    engine::Routine WaitForPauseResume();
    engine::Routine FadeNumber();
    engine::Routine StartSuperBoost();
    engine::Routine CheckToRemoveSuperBoost();
    engine::Routine DropDownNotification();
    engine::Routine MoveArrow(engine::Vec3 offset);
    void ShowTutArrow(float angle, const engine::Vec3& offset);
    void UpdateTutorialPrompt();
    void PlaceAboveBanner();
    void recordRestingPlaces();
    void setText(const LabelRef& label, std::string_view text);
    void queueNotification(std::string_view title, std::string_view description, std::string_view black,
                           std::string_view white);
    void makeNotificationRoom(size_t slots);
    bool canUseConsumables() const;

    engine::Ref<GamePlayer> m_PlayerObject;
    double lastClick = -1.0e9;
    bool m_recorded = false;
    engine::Vec3 PowerUpHolderStart{0}, PowerUpHolderEnd{0};
    engine::Vec3 OrigNotificationPos{0}, NotificationDropDownPos{0}, OrigNotificationWordPos{0};
    engine::Vec3 OriginalWordBlackPos{0};
    engine::Vec2 OrigNotificationWordSize{0, 0};
    // The drop-downs waiting, oldest at m_firstQueued, in a ring of slots that keep their texts' room: a
    // mission completed in play queues its drop-down without allocating. m_showing is the one dropping.
    std::vector<Notification> m_notifications;
    size_t m_firstQueued = 0, m_queued = 0;
    Notification m_showing;
    engine::RoutineHandle m_countdown, m_fade, m_arrowMove, m_dropDown;
    float m_arrowAngle = 0;
    engine::Vec3 m_arrowOffset{0};
    hud::NumberBuffer m_number;
    int64_t m_shownScore = -1;
    int m_shownShields = -1;
};
