/*
 * Copies the run's state from TempData and SaveData onto the HUD's widgets each frame, and turns
 * button presses into changes of that state. Widget places are recorded once, before the first
 * Show or Start goes further, because later moves are measured from them. A pause goes out through
 * the menu manager and comes back through StartResumeCountdown, whose routine shows the digits and
 * ends in InstantPauseResume. Until then LateUpdate holds the paused flag, and OnApplicationFocus
 * can drop the countdown and put the pause menu back.
 */
#include "menus/in_run/menu_play.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "menus/in_run/hud_rules.h"
#include "menus/in_run/in_run_ads.h"
#include "menus/in_run/run_focus.h"

#include "foundation/editor_debug.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/zx_utility.h"
#include "player/game_player.h"
#include "player/power_bar.h"
#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "progression/mission.h"
#include "track/run/run_controller.h"

#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <chrono>

namespace {

// Update calls this for many widgets per frame, so an object already in the wanted state is left
// alone. An empty reference is ignored, which lets a scene leave elements out.
void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

bool activeInHierarchy(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go && go->activeInHierarchy();
}

void buttonEvent(const char* button) {
    engine::Analytics::instance().logEvent("InGameButtons", {{"ButtonClicked", button}});
}

} // namespace

// The comparison spares the label a new text when nothing changed, so callers may pass the same
// words repeatedly.
void MenuPlay::setText(const LabelRef& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

void MenuPlay::Start() {
    recordRestingPlaces();
}

// Runs from both Show and Start, and whichever comes first does the work. A second pass would
// connect every button twice, so one press would act twice, and could record places that have
// since moved.
void MenuPlay::recordRestingPlaces() {
    // The first Show can come before Start (the manager shows the HUD in the frame the run starts).
    if (m_recorded) return;
    m_recorded = true;
    if (engine::GameObject* n = NotificationObject.get()) {
        OrigNotificationPos = n->transform()->localPosition();
        // The drop-down keeps its resting x and changes height, so it slides straight down and
        // back.
        NotificationDropDownPos = {OrigNotificationPos.x, 220.0f, 0.0f};
    }
    if (engine::GameObject* w = notificationWord.get()) {
        OrigNotificationWordPos = w->transform()->localPosition();
        if (auto* widget = w->getComponent<engine::Widget>()) OrigNotificationWordSize = widget->size();
    }
    if (engine::Label* b = WordBlack.get()) OriginalWordBlackPos = b->transform()->localPosition();
    if (engine::GameObject* p = PauseButton.get())
        if (auto* b = p->getComponent<engine::Button>()) b->onClick.connect([this] { PauseButtonOnClick(); });
    if (engine::GameObject* s = SuperBoostButton.get())
        if (auto* b = s->getComponent<engine::Button>())
            b->onClick.connect([this] { SuperBoostButtonOnClick(); });
    if (engine::GameObject* d = DeathRocketButton.get())
        if (auto* b = d->getComponent<engine::Button>())
            b->onClick.connect([this] { DeathRocketButtonOnClick(); });
    m_PlayerObject = GamePlayer::m_GamePlayer.get();
    if (engine::GameObject* a = AdLabel.get()) AdLabelStart = a->transform()->localPosition();
    if (engine::GameObject* h = powerBarsHolder.get()) PowerUpHolderStart = h->transform()->localPosition();
    makeNotificationRoom(NOTIFICATION_SLOTS);
    m_queued = 0;
}

// The resting places must be known before the notification is put back below; otherwise it would
// be sent to the origin. Dropping the queue here keeps notices from an earlier showing out of this
// one.
void MenuPlay::Show() {
    recordRestingPlaces();
    IMenu::Show();
    setActive(frontSprayL, true);
    setActive(frontSprayR, true);
    const bool tutorialDone = SaveData::CompletedTutorial();
    setActive(multiHolder, tutorialDone);
    setActive(staminaBarHolder, tutorialDone);
    engine::Analytics::instance().setCurrentScreen("Play", "MenuPlay");
    if (engine::GameObject* n = NotificationObject.get())
        n->transform()->setLocalPosition(OrigNotificationPos);
    m_queued = 0;
    currentlyShowingNotification = false;
    // With no head start used yet, the boost widgets return to their first look. The button is
    // hidden here and decided again further down, once stock, tutorial and distance are checked.
    if (TempData::SuperBoostLevel == 0) {
        setActive(boostArrow1, false);
        setActive(boostArrow2, false);
        setActive(boostArrow3, true);
        setActive(SuperBoostButton, false);
        setActive(boostBarSprite, false);
        setActive(boostTxt, false);
    }
    UpdateCoinDisplay();
    UpdateMultiplier();
    if (TempData::GameState == GameState::Playing && TempData::DistanceThisRun >= hud::PAUSE_FIRST_METRE)
        ShowPause();
    if (engine::Label* l = ResumeCountdownLabel.get()) l->gameObject()->setActive(false);
    // The head start is offered while the player owns one, has finished the tutorial and is still
    // near the start. Update withdraws an unused offer once the distance reaches the same limit.
    if (SaveData::SuperBoost() >= 1 && tutorialDone &&
        TempData::DistanceThisRun <= hud::SUPER_BOOST_LAST_METRE) {
        setActive(SuperBoostButton, true);
    } else {
        setActive(SuperBoostButton, false);
        setActive(boostBarSprite, false);
    }
    // No real score or shield count is -1, so the next Update sees a difference and writes both
    // texts afresh.
    m_shownScore = -1;
    m_shownShields = -1;
}

void MenuPlay::Hide() {
    IMenu::Hide();
    setActive(frontSprayL, false);
    setActive(frontSprayR, false);
}

void MenuPlay::UpdateCoinDisplay() {
    setText(CoinText, hud::FormatN0(TempData::CoinsCollectedOnRun, m_number));
}

// A multiplier of 1 is not worth showing, so the text appears from 2 up; 12 reads as X12. Show
// first sets multiHolder by the tutorial alone and then calls this, so the stricter test at the
// end is the one that stands.
void MenuPlay::UpdateMultiplier() {
    const int multiplier = TempData::ScoreMultiplier();
    const bool shown = multiplier >= 2;
    if (engine::Label* l = ScoreMultiplierText.get()) {
        l->gameObject()->setActive(shown);
        if (shown) {
            // Room for the X and the ten digits of the largest int, with some to spare. The view
            // handed on carries its own length, so no terminating zero is needed.
            char buf[24];
            const std::string_view digits = hud::FormatPlain(multiplier, m_number);
            buf[0] = 'X';
            digits.copy(buf + 1, digits.size());
            setText(ScoreMultiplierText, std::string_view(buf, digits.size() + 1));
        }
    }
    setActive(multiHolder, shown && SaveData::CompletedTutorial());
}

// Lights one segment and darkens the rest. An index outside 0 to 10 matches none, which leaves the
// whole gauge dark.
void MenuPlay::GaugeSetObjectActive(int segment) {
    for (size_t i = 0; i < staminaGauge.size(); ++i)
        setActive(staminaGauge[i], static_cast<int>(i) == segment);
}

void MenuPlay::UpdateGliderBar() {
    // A full glider lasts ten seconds, as a tenth of the range drains per second. The clamps after
    // it keep the value within 0 to 1, even after a long frame.
    TempData::GliderPower -= 0.1f * engine::Time::deltaTime();
    if (TempData::GliderPower <= 0) TempData::GliderPower = 0;
    if (TempData::GliderPower > 1) TempData::GliderPower = 1;
}

double MenuPlay::GetTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void MenuPlay::PlaceAboveBanner() {
    // The banner sits at the bottom of the screen; what would lie under it moves up by its height.
    const bool bannerUp = IsPanelShowing() && InRunAds::get().BannerShowing();
    // Clearing the flag makes the next appearance of the banner measure its height again, since
    // the end positions are worked out once per appearance.
    if (!bannerUp) {
        assignedPos = false;
        return;
    }
    if (!assignedPos) {
        if (Banner) {
            Banner->gameObject()->setActive(true);
            Banner->setSize({csTibbetRun::PaddedBannerWidth(), csTibbetRun::PaddedBannerHeight()});
        }
        setActive(AdLabel, true);
        // Measured from the recorded start and not from where the label is now, so a banner that
        // comes and goes does not push it higher each time.
        AdLabelEnd = AdLabelStart + engine::Vec3{0, csTibbetRun::PaddedBannerHeight(), 0};
        PowerUpHolderEnd =
            PowerUpHolderStart + engine::Vec3{0, csTibbetRun::PaddedBannerHeight() / 100.0f, 0};
        assignedPos = true;
    }
    // Changes the height alone and keeps x and z. It runs in each frame the banner is up, so an
    // object already at its height is not written again.
    auto place = [](const ObjectRef& o, float y) {
        if (engine::GameObject* go = o.get()) {
            engine::Vec3 p = go->transform()->localPosition();
            if (p.y != y) go->transform()->setLocalPosition({p.x, y, p.z});
        }
    };
    place(AdLabel, AdLabelEnd.y);
    place(powerBarsHolder, PowerUpHolderEnd.y);
}

void MenuPlay::Update() {
    PlaceAboveBanner();
    // The fraction is cut off, so 1234.9 shows as 1234 and the text is formatted again when the
    // whole number changes, not with each small gain.
    const int64_t score = static_cast<int64_t>(TempData::ScoreThisRun);
    if (activeInHierarchy(SuperBoostButton) && TempData::SuperBoostLevel == 0 &&
        TempData::DistanceThisRun >= hud::SUPER_BOOST_LAST_METRE) {
        setActive(SuperBoostButton, false);
        setActive(boostBarSprite, false);
    }
    // The number and the icon follow different things: the text changes with the stock, while the
    // icon's visibility is asked for in each frame because it depends on the cooldown. Going from
    // 2 shields to 0 and back to 2 needs no new text, since the hidden label still says 2.
    const int helmets = SaveData::Helmet();
    if (helmets >= 1) {
        if (helmets != m_shownShields) {
            setText(shieldTxt, hud::FormatPlain(helmets, m_number));
            m_shownShields = helmets;
        }
        setActive(shields, hud::ShieldIconShown(TempData::InvincibilityCooldown));
    } else {
        setActive(shields, false);
    }
    if (score != m_shownScore) {
        setText(ScoreText, hud::FormatN0(score, m_number));
        m_shownScore = score;
    }
    GaugeSetObjectActive(
        hud::CoinSprintSegment(TempData::CoinSprintEnabled, TempData::CoinSprint, TempData::CoinSprintValue));
    setActive(CoinBoostTxt, TempData::CoinSprintEnabled);

    const std::array<hud::PowerBarSlot, 5> fractions = hud::PowerFractions();
    if (hud::SeveralPowerUps(fractions)) Mission::AddProgressToMissions(MissionType::MultPowerUps, 1);
    const std::array<hud::PowerBarSlot, 5> ordered = hud::OrderPowerBars(fractions);
    for (size_t i = 0; i < powerBars.size(); ++i)
        if (PowerBar* bar = powerBars[i].get()) bar->SetValues(ordered[i].kind, ordered[i].fraction);

    // A message box over the run takes the same path as a press on pause, with the same
    // conditions, and is logged as one.
    if (ZXMsgBox::IsShowingDialog()) PauseButtonOnClick();
    UpdateTutorialPrompt();
}

// A missing player counts as unable. The paused flag is not part of this test, so a caller that
// must refuse during a pause checks it separately, as the head start does.
bool MenuPlay::canUseConsumables() const {
    const GamePlayer* player = GamePlayer::m_GamePlayer;
    return TempData::GameState == GameState::Playing && player &&
           player->currentPlayerState != PlayerState::Dead;
}

void MenuPlay::PauseButtonOnClick() {
    if (!canUseConsumables()) return;
    EditorDebug::Log("Pausing...");
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the play screen has no menu manager"))
        m->DisplayPauseMenu();
    buttonEvent("Pause");
}

// The event is logged before the checks, so it counts refused presses too; the pause button logs
// after its check.
void MenuPlay::SuperBoostButtonOnClick() {
    buttonEvent("Superboost");
    // Not during the death animation or a pause: a press then spent a head start nobody could use.
    if (!canUseConsumables() || TempData::IsPaused) return;
    // Unscaled time keeps the debounce independent of the game's time scale. lastClick starts far
    // in the past, so the first press passes. IsSuperBoosting is set 0.3 seconds after a press, so
    // until then it cannot refuse a second one and the time check has to.
    const double now = engine::Time::unscaledTime();
    if (!(now > lastClick + hud::SUPER_BOOST_DEBOUNCE) || SaveData::SuperBoost() < 1 ||
        TempData::IsSuperBoosting)
        return;
    lastClick = now;
    SaveData::SetSuperBoost(SaveData::SuperBoost() - 1);
    ++TempData::SuperBoostLevel;
    Mission::AddProgressToMissions(MissionType::PurchaseAndUseSuperBoost, 1);
    setActive(boostBarSprite, true);
    setActive(boostArrow1, true);
    setActive(boostTxt, true);
    // The level counts the head starts used in this run and picks the arrow. The first use also
    // starts the routine that later clears the widgets away, so levels 2 and 3 need not start
    // another.
    switch (TempData::SuperBoostLevel) {
    case 1:
        startRoutine(CheckToRemoveSuperBoost());
        setActive(boostArrow1, true);
        setActive(boostArrow2, false);
        setActive(boostArrow3, false);
        break;
    case 2:
        setActive(boostArrow1, false);
        setActive(boostArrow2, true);
        break;
    case 3:
        setActive(boostArrow1, false);
        setActive(boostArrow2, false);
        setActive(boostArrow3, true);
        break;
    default:
        break;
    }
    // This has to follow the switch and the calls that turned the bar on. With one head start in
    // stock, the first press leaves level 1 and stock 0: the first arrow stays lit while the
    // button and the bar go.
    if (TempData::SuperBoostLevel >= 3 || SaveData::SuperBoost() == 0) {
        setActive(SuperBoostButton, false);
        setActive(boostBarSprite, false);
    }
    if (engine::GameObject* smoke = m_Smoke.get()) {
        smoke->setActive(true);
        smoke->transform()->setLocalScale(engine::Vec3{0.4f});
        ZXUtility::TweenScaleEaseInOut(smoke, 0.5f, engine::Vec3{1.6f});
    }
    startRoutine(StartSuperBoost());
}

engine::Routine MenuPlay::StartSuperBoost() {
    co_await engine::waitSeconds(0.3);
    if (engine::GameObject* smoke = m_Smoke.get()) smoke->setActive(false);
    TempData::IsSuperBoosting = true;
    engine::Analytics::instance().logEvent("Boost", {{"Used", "Headstart"}});
}

// The opening wait outlasts the 0.3 seconds StartSuperBoost takes to set its flag, so the boost is
// under way before its time is read. The widgets then stay until 2.5 or less remains.
engine::Routine MenuPlay::CheckToRemoveSuperBoost() {
    co_await engine::waitSeconds(0.5);
    while (TempData::SuperBoostTime > 2.5f)
        co_await engine::nextFrame();
    setActive(boostBarSprite, false);
    setActive(boostArrow1, false);
    setActive(boostTxt, false);
    setActive(SuperBoostButton, false);
}

void MenuPlay::DeathRocketButtonOnClick() {
    buttonEvent("DeathRocket");
    if (!canUseConsumables()) return;
    // A rocket already armed blocks a second press, so the stock drops by one per arming.
    if (SaveData::DeathRocket() <= 0 || TempData::ShouldDeathRocket) return;
    SaveData::SetDeathRocket(SaveData::DeathRocket() - 1);
    TempData::ShouldDeathRocket = true;
}

void MenuPlay::ShowPause() {
    if (engine::GameObject* p = PauseButton.get(); p && !p->activeInHierarchy()) p->setActive(true);
}

void MenuPlay::HidePauseButton() {
    setActive(PauseButton, false);
}

// Any countdown still running is stopped first, so two cannot change the label together or resume
// the run twice.
void MenuPlay::StartResumeCountdown() {
    StopResumeCountdown();
    m_countdown = startRoutine(WaitForPauseResume());
}

void MenuPlay::PlayCoinsBar() {
    // The counter swells and settles as a coin lands in it.
    if (engine::GameObject* bar = CoinBar.get()) {
        // Setting the scale outright, not multiplying it, means coins in quick succession restart
        // the swell at 1.15 and cannot build it up.
        bar->transform()->setLocalScale(engine::Vec3{1.15f});
        ZXUtility::TweenScaleEaseInOut(bar, 0.2f, engine::Vec3{1.0f});
    }
}

namespace {

// Searches the whole stack and not just its top, so the answer stays true while another menu, such
// as the options, lies over the pause menu.
bool pauseMenuOnStack() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m || !m->m_MenuPause) return false;
    for (const engine::Ref<IMenu>& menu : m->MenuStack)
        if (menu.get() == m->m_MenuPause.get()) return true;
    return false;
}

run_focus::State focusState(bool countdown) {
    run_focus::State s;
    s.playing = TempData::GameState == GameState::Playing;
    s.paused = TempData::IsPaused;
    s.pauseMenuUp = pauseMenuOnStack();
    s.countdownRunning = countdown;
    NMenuManager* m = NMenuManager::Manager;
    s.inResurrectionMenu = m && m->m_MenuResurrection && m->m_MenuResurrection->InResMenu();
    return s;
}

} // namespace

void MenuPlay::OnApplicationFocus(bool focused) {
    // The manager pauses a run that is playing; the countdown is the HUD's own to take back.
    if (run_focus::OnFocus(focused, focusState(ResumeCountdownRunning())) != run_focus::Action::RestartPause)
        return;
    // The countdown must end before the menu opens, or it would run out beneath it and
    // InstantPauseResume would set the run going.
    StopResumeCountdown();
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the play screen has no menu manager"))
        m->DisplayPauseMenu();
}

void MenuPlay::LateUpdate() {
    // Under the pause menu and through the countdown the run stays paused whatever clears the flag (focus
    // coming back did, and a running head start drained under the menu).
    if (!TempData::IsPaused && (ResumeCountdownRunning() || pauseMenuOnStack())) TempData::IsPaused = true;
}

void MenuPlay::StopResumeCountdown() {
    if (m_countdown.isRunning()) stopRoutine(m_countdown);
    if (m_fade.isRunning()) stopRoutine(m_fade);
    // An empty handle makes ResumeCountdownRunning false, so LateUpdate no longer holds the pause
    // on the countdown's account.
    m_countdown = {};
    if (engine::Label* l = ResumeCountdownLabel.get()) l->gameObject()->setActive(false);
}

engine::Routine MenuPlay::WaitForPauseResume() {
    HidePauseButton();
    engine::Label* label = ResumeCountdownLabel.get();
    if (label) label->gameObject()->setActive(true);
    for (std::string_view digit : hud::COUNTDOWN_DIGITS) {
        // The reference is read again for each digit because the label can disappear during the
        // wait. Without a label the waits still pass and the run resumes on time.
        if ((label = ResumeCountdownLabel.get())) {
            setText(ResumeCountdownLabel, digit);
            // A fade left over from the previous digit would go on lowering the alpha of the new
            // one, so it is stopped before the new fade restores full opacity.
            if (m_fade.isRunning()) stopRoutine(m_fade);
            m_fade = startRoutine(FadeNumber());
            label->transform()->setLocalScale(engine::Vec3{0.0f});
            ZXUtility::TweenScaleEaseInOut(label->gameObject(), 0.6f, engine::Vec3{1.0f});
        }
        co_await engine::waitSeconds(hud::COUNTDOWN_STEP);
    }
    InstantPauseResume();
}

void MenuPlay::InstantPauseResume() {
    HidePauseButton();
    GameAudioController::PlayCountdownGo();
    if (engine::Label* l = ResumeCountdownLabel.get()) l->gameObject()->setActive(false);
    // The button was hidden just above and returns once the run has reached the first metre where
    // pausing is offered; before that it stays hidden.
    if (TempData::DistanceThisRun >= hud::PAUSE_FIRST_METRE) ShowPause();
    // LateUpdate sets this flag again while the countdown runs or the pause menu is on the stack,
    // so the countdown calls this as its very last step.
    TempData::IsPaused = false;
    TempData::GameState = GameState::Playing;
    // Sound and obstacles are optional here: the in-run screens are also shown over a scene without them.
    if (AudioManager* a = AudioManager::Manager) a->ResumeAll();
    if (csTibbetRun* run = csTibbetRun::Instance) run->PauseObstacleAudio(false);
}

engine::Routine MenuPlay::FadeNumber() {
    engine::Label* l = ResumeCountdownLabel.get();
    if (!l) co_return;
    engine::Color c = l->color();
    c.a = 1;
    l->setColor(c);
    co_await engine::waitSeconds(0.5);
    while ((l = ResumeCountdownLabel.get()) && l->color().a > 0) {
        c = l->color();
        // Full opacity is gone in about 0.18 seconds: at 60 frames a second each frame takes off
        // roughly 0.09, or eleven frames in all. The clamp to 0 below also ends the loop.
        c.a -= engine::Time::deltaTime() / 0.18f;
        if (c.a < 0) c.a = 0;
        l->setColor(c);
        co_await engine::nextFrame();
    }
}
