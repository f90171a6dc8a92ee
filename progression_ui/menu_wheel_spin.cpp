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

using engine::Vec2;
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
    PrizeUi::show(intBlocker, false);
    // A video watched after the screen was left, or a second answer, turns nothing.
    if (IsPanelShowing() && !m_spinning) startRoutine(Spin());
}

engine::Routine MenuWheelSpin::Spin() {
    m_spinning = true;
    co_await engine::nextFrame();
    GameAudioController::PlayMenuForward();
    PrizeUi::show(rewardGOHolder, false);
    PrizeUi::show(TapToSpin, false);
    PrizeUi::show(AdLabel, false);
    const SpinnerPrize& prize = Prize.RandomReward();
    if (spinner) spinner->transform()->setLocalEulerAngles(Vec3(0));
    PrizeUi::show(PrizeText, false);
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
    if (ZXMsgBox::IsShowingDialog()) {
        PrizeUi::show(ZXMessageGO, false);
        return;
    }
    if (HomeBtn && HomeBtn->gameObject()->activeInHierarchy()) BackButtonOnClick();
}

MenuWheelSpin* MenuWheelSpin::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    engine::Widget* root = ScreenRoot("MenuWheelSpin", parent);
    MenuWheelSpin* menu = root->gameObject()->addComponent<MenuWheelSpin>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    menu->showBanner = true;
    menu->distanceToSpin = 0;
    engine::Transform* r = root->transform();

    engine::Widget* header = at(MenuStyle::Panel("Header", r, Vec2(440, 96), Orange), 0, 420);
    Text("Title", header->transform(), "PRIZE WHEEL", Vec2(420, 70), 46, White);

    // The wheel: eight coloured segments around a hub, each with its prize's picture at its stop angle.
    engine::Widget* holder = at(engine::createWidget("spinnerGOHolder", r, Vec2(560, 560)), 0, 70);
    holder->setRaycastTarget(false);
    menu->spinnerGOHolder = holder->gameObject();
    engine::Widget* rest = engine::createWidget("spinnerPos", holder->transform(), Vec2(10));
    rest->setRaycastTarget(false);
    menu->spinnerPos = rest->gameObject();
    Icon("Rim", holder->transform(), "circle", Vec2(560), Navy)->setRaycastTarget(false);
    engine::Widget* wheel = Icon("spinner", holder->transform(), "circle", Vec2(520), Cream);
    wheel->setRaycastTarget(false);
    menu->spinner = wheel->gameObject();
    struct Segment {
        int angle;
        const char* icon;
        engine::Color color;
        const char* caption;
    };
    const Segment segments[8] = {
        {340, "icon_coin", Yellow, "500"}, {25, "icon_coin", Orange, "5000"}, {295, "icon_coin", Gold, "100"},
        {240, "circle", Orange, "Food"},   {70, "circle", Red, "Food"},       {150, "circle", Orange, "Food"},
        {195, "circle", Blue, "Ball"},     {105, "circle", Pink, "Ball"},
    };
    const engine::Color tiles[2] = {Blue, Pink};
    for (int i = 0; i < 8; ++i) {
        const Segment& s = segments[i];
        // Standing `angle` degrees anticlockwise from the top, a segment comes under the pointer when the
        // wheel has turned that far clockwise.
        engine::Widget* slot =
            engine::createWidget("Segment" + std::to_string(i), wheel->transform(), Vec2(10));
        slot->setRaycastTarget(false);
        slot->transform()->setLocalEulerAngles(Vec3(0, 0, static_cast<float>(s.angle)));
        engine::Widget* tile = Icon("Tile", slot->transform(), "circle", Vec2(150), tiles[i % 2]);
        tile->setRaycastTarget(false);
        tile->setAlpha(0.35f);
        at(tile, 0, 175);
        engine::Widget* icon = at(Icon("Icon", slot->transform(), s.icon, Vec2(80), s.color), 0, 180);
        icon->setRaycastTarget(false);
        engine::Label* cap = Text("Caption", slot->transform(), s.caption, Vec2(120, 36), 28, Ink);
        at(cap->getComponent<engine::Widget>(), 0, 115);
    }
    at(Icon("Hub", wheel->transform(), "circle", Vec2(120), Orange), 0, 0)->setRaycastTarget(false);
    at(Icon("HubStar", wheel->transform(), "star", Vec2(80), Yellow), 0, 0)->setRaycastTarget(false);
    engine::Widget* ptr = at(engine::createWidget("pointer", holder->transform(), Vec2(80, 100)), 0, 285);
    ptr->setRaycastTarget(false);
    engine::Widget* tip = Icon("Tip", ptr->transform(), "star", Vec2(90), Red);
    tip->setRaycastTarget(false);
    menu->pointer = ptr->gameObject();
    {
        // The stopped wheel throws coins, stars and sparkles out of its hub, over the wheel.
        using PrizeEffects::Layer;
        using PrizeEffects::Shape;
        const Layer win[] = {
            {Shape::Coin, Gold, 26, 0, {320, 640}, {1.0f, 1.5f}, {36, 54}, 50, 180, 40, 1},
            {Shape::Star, Yellow, 16, 0, {260, 560}, {0.9f, 1.3f}, {30, 46}, 40, 180, 40, 0.5f},
            {Shape::Sparkle, Pink, 20, 0, {200, 480}, {0.6f, 1.0f}, {16, 30}, 30, 180, 60, 0.2f},
        };
        menu->spinnerParticles = PrizeEffects::Screen("spinnerParticles", holder->transform(), {0, 0}, win);
    }

    // The prize pictures, under the wheel.
    engine::Widget* rewards = at(engine::createWidget("rewardGOHolder", r, Vec2(300, 160)), 0, -300);
    rewards->setRaycastTarget(false);
    menu->rewardGOHolder = rewards->gameObject();
    const struct {
        const char* icon;
        engine::Color color;
    } pictures[8] = {{"icon_coin", Yellow}, {"icon_coin", Orange}, {"icon_coin", Gold}, {"circle", Orange},
                     {"circle", Red},       {"circle", Blue},      {"circle", Pink},    {"star", Gold}};
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* pic = PrizeUi::Picture("Reward" + std::to_string(i), rewards->transform(),
                                                   pictures[i].icon, pictures[i].color, "", 110);
        menu->rewardSpriteArray[static_cast<size_t>(i)] = pic;
    }
    engine::Label* prizeText = Text("PrizeText", r, "", Vec2(500, 60), 44, Yellow);
    at(prizeText->getComponent<engine::Widget>(), 0, -225);
    menu->PrizeText = prizeText;
    prizeText->gameObject()->setActive(false);

    engine::Button* spin = TextButton("TapToSpin", r, "SPIN", Vec2(320, 100), Green, 46, "icon_play");
    at(spin->getComponent<engine::Widget>(), 0, -400);
    menu->TapToSpin = spin;
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, Vec2(640, 120), engine::Anchor::Bottom), 0, 90);
    bottom->setRaycastTarget(false);
    engine::Button* home = IconButton("HomeBtn", bottom->transform(), "icon_back", 100, Red);
    at(home->getComponent<engine::Widget>(), -230, 0);
    menu->HomeBtn = home;

    PrizeUi::AdParts(menu, r, menu->intBlocker);
    root->gameObject()->setActive(false);
    return menu;
}
