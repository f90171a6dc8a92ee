/*
 * Runs the prize wheel as a chain of three routines: Spin draws the prize and prepares its picture
 * and text, RotateCentreSpinner turns the wheel frame by frame, and DelayedExit brings the
 * controls back. A tap only asks for a video; the answer returns through SpinFromVideo, which
 * starts the chain if the screen is showing and the wheel is idle. m_spinning ties these together:
 * it blocks further taps and answers and tells CutShort whether there is motion to stop. Hiding,
 * pausing and losing focus all end in CutShort, while OnDestroy pays pending coins itself.
 */
#include "progression_ui/menu_wheel_spin.h"

#include "progression_ui/prize_effects.h"
#include "progression_ui/prize_ui.h"

#include "progression/rewarded_video_seam.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cmath>
#include <string>

using engine::Vec3;

namespace {
constexpr float SPEED = 500; // degrees a second at full speed
} // namespace

void MenuWheelSpin::Awake() {
    // The scratch card reads the shared table from the first death screen on: it exists with the scene.
    cardRewardsManager = std::make_unique<CardRewardsManager>();
    m_wheelSlot.take(this);
}

void MenuWheelSpin::Start() {
    BindButtonAlways(HomeBtn.get(), [this] { BackButtonOnClick(); });
    BindButtonAlways(TapToSpin.get(), [this] { TapToSpinOnClick(); });
    // Home and the spin button stand above the banner; the wheel has room over them.
    if (HomeBtn) KeepAboveBanner(HomeBtn->transform()->parent()->gameObject());
    if (TapToSpin) KeepAboveBanner(TapToSpin->gameObject());
    RecordAdLabelStart();
}

// The last prize is hidden and the wheel turned back before the base class shows the panel, so the
// old result does not flash up. The resting rotation is copied from spinnerPos, which does not
// turn with the wheel.
void MenuWheelSpin::Show() {
    engine::Analytics::instance().setCurrentScreen("Wheel_Spin", "MenuWheelSpin");
    PrizeUi::show(PrizeText, false);
    PrizeUi::show(rewardGOHolder, false);
    if (spinner && spinnerPos)
        spinner->transform()->setLocalRotation(spinnerPos->transform()->localRotation());
    IMenu::Show();
}

void MenuWheelSpin::Hide() {
    CutShort();
    IMenu::Hide();
}

void MenuWheelSpin::Update() {
    UpdateBannerPlaceholder();
}

void MenuWheelSpin::TapToSpinOnClick() {
    if (m_spinning) return;
    GameAudioController::PlayMenuForward();
    auto& videos = engine::Slot<RewardedVideoSeam>::orDefault();
    // The reward flow reports the request, says why no video can be shown, covers the screen while the
    // video plays and, once it has been watched, spins this wheel (StartWheelSpin).
    if (!videos.Watch(VideoRewardKind::SpinWheel, intBlocker.get(), PrizeUi::BannerFrame(*this)))
        PrizeUi::NoVideoAvailable();
}

void MenuWheelSpin::SpinFromVideo() {
    // Done before the test below, so the blocker also goes when no spin follows; otherwise it
    // would stay over the screen.
    PrizeUi::show(intBlocker, false);
    // A video watched after the screen was left, or a second answer, turns nothing.
    if (IsPanelShowing() && !m_spinning) startRoutine(Spin());
}

engine::Routine MenuWheelSpin::Spin() {
    // Set before the first wait, so a second answer arriving during that frame is turned away by
    // SpinFromVideo.
    m_spinning = true;
    co_await engine::nextFrame();
    GameAudioController::PlayMenuForward();
    PrizeUi::show(rewardGOHolder, false);
    PrizeUi::show(TapToSpin, false);
    PrizeUi::show(AdLabel, false);
    const SpinnerPrize& prize = Prize.RandomReward();
    if (spinner) spinner->transform()->setLocalEulerAngles(Vec3(0));
    PrizeUi::show(PrizeText, false);
    // Shows the one picture whose place equals pictureIndex and hides the other seven. The holder
    // is still hidden, so the player sees nothing until DelayedExit.
    for (size_t i = 0; i < rewardSpriteArray.size(); ++i)
        PrizeUi::show(rewardSpriteArray[i], static_cast<int>(i) == prize.pictureIndex);
    PrizeUi::setText(PrizeText, prize.name + " x" + prize.amount);
    spinnerOffset = static_cast<float>(distanceToSpin);
    m_motion = startRoutine(RotateCentreSpinner(static_cast<float>(prize.stopAngle)));
    hadFirstSpin = true;
}

engine::Routine MenuWheelSpin::RotateCentreSpinner(float distance) {
    m_spinning = true;
    distanceTraveled = 0;
    // For a stop angle of 340 and no offset this is 2140. The wheel runs at 500 up to 1990, 250 up
    // to 2065, about 167 up to 2115 and 125 up to 2139, then stops. It is not snapped to the exact
    // angle: at 60 frames a second the last step is about 2 degrees, so it rests within about a
    // degree of 340.
    totalDistance = distance + 1800 + spinnerOffset;
    if (pointer) pointer->transform()->setLocalEulerAngles(Vec3(0, 0, -10));
    for (;;) {
        float speed;
        if (distanceTraveled <= totalDistance - 150)
            speed = SPEED;
        else if (distanceTraveled <= totalDistance - 75)
            speed = SPEED / 2;
        else if (distanceTraveled <= totalDistance - 25)
            speed = SPEED / 3;
        else if (distanceTraveled <= totalDistance - 1)
            speed = SPEED / 4;
        else
            break;
        // The pointer leans while the wheel is fast and straightens at the third speed step, once
        // fewer than 75 degrees are left.
        if (speed < SPEED / 2 && pointer) pointer->transform()->setLocalEulerAngles(Vec3(0));
        distanceTraveled += speed * engine::Time::deltaTime();
        if (spinner)
            spinner->transform()->setLocalEulerAngles(Vec3(0, 0, -std::fmod(distanceTraveled, 360.0f)));
        co_await engine::nextFrame();
    }
    m_spinning = false;
    if (Prize.Prize().IsCoins()) Prize.PayPending();
    PrizeUi::show(PrizeText, true);
    startRoutine(DelayedExit());
}

// Everything happens ahead of its single wait, so button, picture and burst appear together.
engine::Routine MenuWheelSpin::DelayedExit() {
    MenuServices::ShowBanner();
    PrizeUi::show(AdLabel, true);
    PrizeUi::show(Banner, true);
    PrizeUi::show(rewardGOHolder, true);
    PrizeUi::show(TapToSpin, true);
    PrizeUi::show(PrizeText, true);
    PrizeEffects::Replay(spinnerParticles.get());
    co_await engine::nextFrame();
}

void MenuWheelSpin::CutShort() {
    // Whatever stops the spin, the coins it drew are the player's, once.
    Prize.PayPending();
    if (!m_spinning) return;
    m_spinning = false;
    // The stopped routines never reach their own clean-up, which is why the flag, pointer, button
    // and blocker are put right by hand here. The wheel keeps its angle until the next Show or
    // Spin.
    stopAllRoutines();
    if (pointer) pointer->transform()->setLocalEulerAngles(Vec3(0));
    PrizeUi::show(TapToSpin, true);
    PrizeUi::show(intBlocker, false);
}

void MenuWheelSpin::OnApplicationPause(bool paused) {
    if (paused) CutShort();
}

void MenuWheelSpin::OnApplicationFocus(bool focused) {
    if (!focused) CutShort();
}

void MenuWheelSpin::OnDestroy() {
    Prize.PayPending();
    m_wheelSlot.release();
}

void MenuWheelSpin::BackButtonOnClick() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the wheel spin has no menu manager"))
        m->ClearToMainMenu();
}

void MenuWheelSpin::BackButtonPressed() {
    if (IsPanelShowing()) BackButtonOnClick();
}

void MenuWheelSpin::OnBackButtonPressed() {
    // An open message box takes the back press first; the screen itself is left only by a further
    // press.
    if (ZXMsgBox::IsShowingDialog()) {
        PrizeUi::show(ZXMessageGO, false);
        return;
    }
    if (HomeBtn && HomeBtn->gameObject()->activeInHierarchy()) BackButtonOnClick();
}
