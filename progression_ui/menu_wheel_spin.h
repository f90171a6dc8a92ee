// MenuWheelSpin: the prize wheel of eight segments. Each spin costs one watched rewarded video: the spin
// button asks the reward flow for the wheel video, and only a completed video starts Spin. The prize is drawn
// before the wheel moves (items credited then); the wheel turns five turns plus the prize's stop angle,
// slowing in steps, and the coins are paid when it stops, or at once when the spin is cut short (the screen
// left, the game paused or closed), never twice. The screen also makes the scratch card's prize table.
#pragma once

#include "progression/card_rewards.h"
#include "progression/prize_rules.h"
#include "progression/rewarded_video_seam.h"

#include "menus/imenu.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/slot.h"

#include <array>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Label;
class ParticleSystem;
class Transform;
} // namespace engine

// The reward flow's PrizeWheelSpin from its wake until it goes.
class MenuWheelSpin final : public IMenu, public PrizeWheelSpin {
public:
    static constexpr const char* TYPE_NAME = "MenuWheelSpin";

    std::unique_ptr<CardRewardsManager> cardRewardsManager;
    engine::Ref<engine::Button> HomeBtn, TapToSpin;
    SpinnerReward Prize;
    engine::Ref<engine::GameObject> ZXMessageGO;
    engine::Ref<engine::Label> PrizeText;
    float spinnerOffset = 0;
    engine::Ref<engine::GameObject> rewardGOHolder, spinnerGOHolder;
    std::array<engine::Ref<engine::GameObject>, 8> rewardSpriteArray;
    engine::Ref<engine::ParticleSystem> spinnerParticles;
    engine::Ref<engine::GameObject> intBlocker;
    engine::Ref<engine::GameObject> spinner, pointer, spinnerPos;
    float totalDistance = 0;
    float distanceTraveled = 0;
    int distanceToSpin = 0;
    bool hadFirstSpin = false;
    bool fromDeath = false;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void TapToSpinOnClick();
    void BackButtonOnClick();
    void BackButtonPressed();
    engine::Routine Spin();
    // What a watched wheel video starts (the reward flow calls it).
    void SpinFromVideo();
    void StartWheelSpin() override { SpinFromVideo(); }
    engine::Routine RotateCentreSpinner(float distance);
    engine::Routine DelayedExit();
    bool IsSpinning() const { return m_spinning; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    static MenuWheelSpin* Build(engine::Transform* parent);

private:
    // A spin cut short pays its pending coins now and stands the wheel down.
    void CutShort();
    engine::RoutineHandle m_motion;
    bool m_spinning = false;
    engine::SlotInstall<PrizeWheelSpin> m_wheelSlot;
};
