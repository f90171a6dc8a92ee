/*
 * Runs the offer to carry on after a death: pay gems, watch a video or let it go before the
 * countdown ends. Show prices the offer and starts AnimatedShow, which starts the clock once the
 * panel has grown; CountdownMenu ends in EndGame. Gems go through WaitOnGemsPurchased, a video
 * through VideoWatched or RewardedFailed. These paths share m_Showing, cleared when the offer is
 * settled so that later input finds it closed, and m_videoRequest, whose number tells a current
 * video answer from a late one. Until the resurrection tutorial is done, the offer is free and has
 * no clock.
 */
#include "menus/in_run/menu_resurrection.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "menus/in_run/in_run_ads.h"
#include "progression/wallet.h"

#include "foundation/editor_debug.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "player/game_player.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/tweener.h"
#include "engine/ui/widget.h"

#include <climits>

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

// Unlike the check in setActive this asks about the parents too: an object that is on under a
// hidden parent counts as inactive.
bool isActive(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go && go->activeInHierarchy();
}

engine::Button* buttonOf(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go ? go->getComponent<engine::Button>() : nullptr;
}

// Writes only when the text differs, so an unchanged label isn't set again.
void setText(const engine::Ref<engine::Label>& l, std::string_view text) {
    if (engine::Label* label = l.get(); label && label->text() != text) label->setText(text);
}

bool notEnoughGemsShowing() {
    NMenuManager* m = NMenuManager::Manager;
    return m && m->m_MenuNotEnoughGems && m->m_MenuNotEnoughGems->IsPanelShowing();
}

} // namespace

// Connects the buttons that exist; an unset reference is skipped. The speed button listens to
// press and release and not to click, because it hurries the clock only while held.
void MenuResurrection::Start() {
    if (auto* b = buttonOf(buttonSaveMe)) b->onClick.connect([this] { ButtonSaveMeOnClick(); });
    if (auto* b = buttonOf(buttonSaveMeBig)) b->onClick.connect([this] { BigSaveMe(); });
    if (auto* b = buttonOf(buttonWatchVid)) b->onClick.connect([this] { WatchVidPressed(); });
    for (const ObjectRef& skip : skipButtons)
        if (auto* b = buttonOf(skip)) b->onClick.connect([this] { SkipTimer(); });
    if (auto* b = buttonOf(speedButton)) {
        b->onPress.connect([this] { SpeedPressed(); });
        b->onRelease.connect([this] { SpeedReleased(); });
    }
}

// Shows one timer picture and hides the rest. An index outside the array hides them all.
void MenuResurrection::TimerSetObjectActive(int segment) {
    for (size_t i = 0; i < timer.size(); ++i)
        setActive(timer[i], static_cast<int>(i) == segment);
}

void MenuResurrection::Show() {
    IMenu::Show();
    speedPressed = false;
    engine::Analytics::instance().setCurrentScreen("Resurrection", "MenuResurrection");
    GameAudioController::PlaySaveMeCountdown();
    GameAudioController::StopHeadStart();
    GameAudioController::StopMagnet();
    GameAudioController::StopShield();
    s_InResMenu = true;
    // Routines left from an earlier offer are stopped before new ones start, or an old clock could
    // end this offer.
    StopOfferRoutines();
    TimerSetObjectActive(0);
    m_clock.reset();
    setActive(screenBlocker, false);
    // The price comes from the number of revivals counted in this run, so it is worked out anew at
    // each death.
    resurrectionCost = ResurrectionPrice(TempData::BoughtResurrectionsThisRun);
    setText(gemsCostTextFront, hud::FormatN0(resurrectionCost, m_number));
    setText(CurrentGems, hud::FormatPlain(SaveData::Gems(), m_number));
    m_Showing = true;
    watchingVideo = false;
    ++m_videoRequest; // answers of an earlier death's video are not for this offer
    m_show = startRoutine(AnimatedShow());
    setActive(buttonSaveMe, true);
    setActive(buttonWatchVid, true);
    setActive(buttonSaveMeBig, false);
    if (gemsCostTextFront) gemsCostTextFront->gameObject()->setActive(true);
    setActive(touch1, false);
    setActive(touch2, false);
    for (const ObjectRef& skip : skipButtons)
        setActive(skip, true);
    // The first offer overrides what was set up above: the price becomes 0, and only the big
    // button is left, with the touching hand to point at it and no way to skip.
    if (!SaveData::CompletedResTutorial()) {
        if (gemsCostTextFront) gemsCostTextFront->gameObject()->setActive(false);
        touchAnimCO = startRoutine(TouchAnimation());
        resurrectionCost = 0;
        for (const ObjectRef& skip : skipButtons)
            setActive(skip, false);
        setActive(buttonSaveMe, false);
        setActive(buttonWatchVid, false);
        setActive(buttonSaveMeBig, true);
    }
}

// m_Animating is true for the 0.3 s of growing, and EndGame and the back button do nothing during
// that time.
engine::Routine MenuResurrection::AnimatedShow() {
    m_Animating = true;
    if (engine::GameObject* s = ScaleParent.get()) {
        s->transform()->setLocalScale(engine::Vec3{0.0f});
        engine::TweenScale* t = engine::TweenScale::Begin(s, 0.3f, engine::Vec3{1.0f});
        t->ease = engine::Ease::EaseInOut;
    }
    co_await engine::waitSeconds(0.3);
    // The tutorial offer has no clock.
    if (SaveData::CompletedResTutorial()) {
        // StartClock does nothing while a clock runs, so the stop makes sure that a fresh one
        // starts here.
        StopClock();
        StartClock();
    }
    m_Animating = false;
}

// Safe to repeat: a running clock is kept. The counted time lives in m_clock and not in the
// routine, so a stop and a start carry on from the same moment unless m_clock is reset.
void MenuResurrection::StartClock() {
    if (!timerCO.isRunning()) timerCO = startRoutine(CountdownMenu());
}

void MenuResurrection::StopClock() {
    if (timerCO.isRunning()) stopRoutine(timerCO);
    timerCO = {};
}

// The list holds pointers to the handles, so clearing one clears the member itself. FreeRevive and
// ResumeGame are not in it, which lets FreeRevive call this without stopping itself.
void MenuResurrection::StopOfferRoutines() {
    for (engine::RoutineHandle* h :
         {&timerCO, &screenBlockerTimer, &touchAnimCO, &m_show, &m_gems, &m_autoDisable}) {
        if (h->isRunning()) stopRoutine(*h);
        *h = {};
    }
}

// While one of these is up the player can't attend to the offer, so the clock is stepped as frozen
// and doesn't run out behind it.
bool MenuResurrection::clockFrozen() const {
    return notEnoughGemsShowing() || watchingVideo || ZXMsgBox::IsShowingDialog();
}

engine::Routine MenuResurrection::CountdownMenu() {
    for (;;) {
        // The picture is chosen from the time before this frame's step, so the first frame shows
        // the start of the clock.
        const float t = m_clock.countedTime();
        TimerSetObjectActive(ResurrectionClock::SegmentFor(t));
        const ResurrectionClock::Step step =
            m_clock.step(engine::Time::deltaTime(), speedPressed, clockFrozen());
        if (step == ResurrectionClock::Step::Blocker && InRunAds::get().InternetReachable())
            setActive(screenBlocker, true); // the death screen's interstitial is coming
        if (step == ResurrectionClock::Step::Expired) {
            EndGame();
            co_return;
        }
        co_await engine::endOfFrame();
    }
}

void MenuResurrection::ButtonSaveMeOnClick() {
    if (!m_Showing) return;
    // The clock is stopped while gems are bought; WaitOnGemsPurchased starts it again if the
    // purchase comes to nothing.
    StopClock();
    // Too few gems opens the gem page, with the price cut to what an int can hold. The waiting
    // routine starts in both cases; with enough gems and no page open it goes straight on to pay.
    if (SaveData::Gems() < resurrectionCost)
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the save me screen has no menu manager"))
            m->DisplayNotEnoughGemsMenu(static_cast<int>(std::min<int64_t>(resurrectionCost, INT_MAX)));
    if (m_gems.isRunning()) stopRoutine(m_gems);
    m_gems = startRoutine(WaitOnGemsPurchased());
}

engine::Routine MenuResurrection::WaitOnGemsPurchased() {
    while (notEnoughGemsShowing())
        co_await engine::nextFrame();
    if (touchAnimCO.isRunning()) stopRoutine(touchAnimCO);
    // The balance is read again after the page closes. If it is still short and the offer is open,
    // the clock goes on from where it stopped; if the offer was settled meanwhile, nothing is
    // spent.
    if (SaveData::Gems() < resurrectionCost || !m_Showing) {
        if (SaveData::Gems() < resurrectionCost && !notEnoughGemsShowing() && m_Showing) StartClock();
        co_return;
    }
    // The gems and the finished resurrection tutorial reach the file in one save; "revive" goes out before
    // the wallet's spend report.
    Wallet::Spend({Currency::Gems, static_cast<int>(resurrectionCost), "resurrection"}, [this] {
        char reason[32] = "gems_";
        const std::string_view cost = hud::FormatPlain(resurrectionCost, m_number);
        // The digits are copied in after the five characters of "gems_". A price of 10 gives
        // "gems_10", a view of 5 + 2 = 7 characters.
        cost.copy(reason + 5, cost.size());
        engine::Analytics::instance().logEvent("revive",
                                               {{"reason", std::string_view(reason, 5 + cost.size())}});
        SaveData::SetCompletedResTutorial(true);
    });
    TimerSetObjectActive(0);
    m_clock.reset();
    // Closed before the player is revived, so a skip or a second press can't act on a paid offer.
    m_Showing = false;
    // Counted after paying, so it is the next offer in this run that gets the new price.
    ++TempData::BoughtResurrectionsThisRun;
    if (GamePlayer* p = GamePlayer::m_GamePlayer; TIBBET_CHECK(p, "the save me screen has no player"))
        p->OnMenuResurrect();
    s_InResMenu = false;
    StopClock();
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the save me screen has no menu manager"))
        m->PopMenu();
}

// The free revival of the tutorial: no gems are spent and the count behind the price stays the
// same. Marking the tutorial as done makes the next offer a normal one, with a price and a clock.
void MenuResurrection::BigSaveMe() {
    if (!m_Showing) return;
    m_Showing = false;
    if (GamePlayer* p = GamePlayer::m_GamePlayer; TIBBET_CHECK(p, "the save me screen has no player"))
        p->OnMenuResurrect();
    s_InResMenu = false;
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the save me screen has no menu manager"))
        m->PopMenu();
    SaveData::SetCompletedResTutorial(true);
    if (touchAnimCO.isRunning()) stopRoutine(touchAnimCO);
}

void MenuResurrection::WatchVidPressed() {
    if (!m_Showing) return;
    StopClock();
    GameAudioController::StopSaveMeCountdown();
    // The blocker covers the screen while the video is fetched; each way out of here or of the
    // answer takes it off again.
    setActive(screenBlocker, true);
    InRunAds& ads = InRunAds::get();
    if (ads.RewardedReady()) {
        engine::Analytics::instance().logEvent("RewardedVideo", {{"slot_name", "resurrection"}});
        engine::Analytics::instance().logEvent("revive", {{"reason", "video"}});
        watchingVideo = true;
        timeInBlocker = 0;
        if (screenBlockerTimer.isRunning()) stopRoutine(screenBlockerTimer);
        screenBlockerTimer = startRoutine(CountdownLoading());
        // The new number is taken before the video is asked for, and both answers carry it. An
        // answer to an earlier request no longer matches and is ignored.
        const uint32_t request = ++m_videoRequest;
        // The answers may come after this menu is gone, so they hold a Ref and check it instead of
        // using this.
        engine::Ref<MenuResurrection> self(this);
        ads.ShowRewarded(
            "resurrection",
            [self, request] {
                if (MenuResurrection* m = self.get()) m->VideoWatched(request);
            },
            [self, request] {
                if (MenuResurrection* m = self.get()) m->RewardedFailed(request);
            });
        if (m_autoDisable.isRunning()) stopRoutine(m_autoDisable);
        m_autoDisable = startRoutine(AutoDisableWatchVideo());
        return;
    }
    // With a box already up the player is told nothing new; the clock goes on once the box closes.
    if (!ZXMsgBox::IsShowingDialog()) ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
    setActive(screenBlocker, false);
    // No video was to be had, so the clock that was stopped above goes on with the time it had
    // left.
    StartClock();
}

// watchingVideo freezes the clock and holds off EndGame, so it is dropped after 0.1 s instead of
// waiting for an answer.
engine::Routine MenuResurrection::AutoDisableWatchVideo() {
    co_await engine::waitSeconds(0.1);
    watchingVideo = false;
}

// The limit for a video that gives no answer: after BLOCKER_LIMIT seconds of fixed steps the
// screen is freed again.
engine::Routine MenuResurrection::CountdownLoading() {
    while (timeInBlocker < BLOCKER_LIMIT) {
        co_await engine::fixedStep();
        timeInBlocker += engine::Time::fixedDeltaTime();
    }
    setActive(screenBlocker, false);
}

void MenuResurrection::VideoWatched(uint32_t request) {
    // A late answer (the player skipped, the clock ran out, the death screen is up) changes nothing.
    if (request != m_videoRequest || !m_Showing) return;
    if (!InRunAds::get().LastVideoWasResurrection()) return;
    EditorDebug::Log("Video Watched: Resurrection");
    ++TempData::ResurrectionsThisRun;
    ++TempData::BoughtResurrectionsThisRun;
    ++TempData::FreeResurrectionsThisRun;
    // Using up the number makes a second answer to the same request a late one, so a video revives
    // only once.
    ++m_videoRequest;
    TimerSetObjectActive(0);
    m_clock.reset();
    if (touchAnimCO.isRunning()) stopRoutine(touchAnimCO);
    setActive(screenBlocker, false);
    watchingVideo = false;
    // The revival and the return to play run as two routines, because the first may have to wait
    // for a message box to close.
    startRoutine(FreeRevive());
    startRoutine(ResumeGame());
}

engine::Routine MenuResurrection::FreeRevive() {
    StopOfferRoutines();
    while (ZXMsgBox::IsShowingDialog())
        co_await engine::nextFrame();
    // Checked again after the wait, since the offer may have been settled while the box was up.
    if (m_Showing) {
        m_Showing = false;
        if (GamePlayer* p = GamePlayer::m_GamePlayer; TIBBET_CHECK(p, "the save me screen has no player"))
            p->OnMenuResurrect();
        s_InResMenu = false;
    }
}

engine::Routine MenuResurrection::ResumeGame() {
    co_await engine::endOfFrame();
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the save me screen has no menu manager")) {
        m->DisplayPlayMenu();
        m->ResumeGame();
    }
}

// The clock was stopped when the video was asked for; it goes on here without a reset, so a failed
// video costs no time and gives none. The speed button counts as released.
void MenuResurrection::RewardedFailed(uint32_t request) {
    if (request != m_videoRequest || !m_Showing) return;
    ++m_videoRequest;
    speedPressed = false;
    watchingVideo = false;
    StartClock();
    GameAudioController::PlaySaveMeCountdown();
    setActive(screenBlocker, false);
}

void MenuResurrection::SkipTimer() {
    setActive(screenBlocker, true);
    EndGame();
    GameAudioController::PlayMenuForward();
}

void MenuResurrection::EndGame() {
    NMenuManager* m = NMenuManager::Manager;
    // With the gem page open, this call only closes the page. The offer stays open, and it takes
    // another call to end it.
    if (m && m->morePopupOpen) {
        m->HideNotEnoughGemsMenu();
        m->morePopupOpen = false;
        return;
    }
    if (watchingVideo || m_Animating) return;
    // Once per death: a second skip, or the clock after a skip, finds the offer closed.
    if (!m_Showing) return;
    GameAudioController::StopSaveMeCountdown();
    StopOfferRoutines();
    s_InResMenu = false;
    m_Showing = false;
    // A video answer still on its way now carries an old number and can't revive a player who has
    // gone to the death screen.
    ++m_videoRequest;
    InRunAds& ads = InRunAds::get();
    // Offline no interstitial can come, so the blocker goes off; with one ready it goes on to
    // cover the change of screen. Online with none ready, it stays as it was.
    if (!ads.InternetReachable())
        setActive(screenBlocker, false);
    else if (ads.InterstitialReady())
        setActive(screenBlocker, true);
    if (GamePlayer* p = GamePlayer::m_GamePlayer; TIBBET_CHECK(p, "the save me screen has no player"))
        p->SendToDeathMenu();
}

void MenuResurrection::BackButtonOnClick() {
    // Ignored while the panel grows or the blocker is up, so the back key can't act behind either
    // of them.
    if (m_Animating || isActive(screenBlocker)) return;
    NMenuManager* m = NMenuManager::Manager;
    if (m) setActive(m->BG, false);
    GameAudioController::PlayMenuBack();
    // The back step: the not-enough-gems page closes; the offer itself is never declined by the back key.
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    if (m) m->HideNotEnoughGemsMenu();
    m_Animating = false;
}

// Switches between the two touch pictures, about 0.8 s each, and starts over after 1.6 s. It has
// no end of its own and runs until it is stopped through touchAnimCO.
engine::Routine MenuResurrection::TouchAnimation() {
    float a = 0;
    for (;;) {
        a += engine::Time::deltaTime();
        if (a < 0.8f) {
            setActive(touch1, true);
            setActive(touch2, false);
        } else if (a > 0.8f && a < 1.6f) {
            setActive(touch2, true);
            setActive(touch1, false);
        } else {
            a = 0;
        }
        co_await engine::nextFrame();
    }
}

void MenuResurrection::Update() {
    // The offer never shows the banner.
    if (IsPanelShowing() && InRunAds::get().BannerShowing()) {
        // The HUD-side strip and its "Ad" label are hidden along with the banner itself, so no
        // empty frame is left behind.
        if (Banner) Banner->gameObject()->setActive(false);
        setActive(AdLabel, false);
        adPause = startRoutine(AdPause());
        InRunAds::get().HideBanner();
    }
}
