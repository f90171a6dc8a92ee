/*
 * Runs the death screen from the end of a run to the player's next choice. Show() resets the
 * screen and picks an opening: an interstitial, the rate prompt, a house ad or none. These lead to
 * CloseInterstitial(), which opens the screen proper and starts the TallyScores() routine. That
 * routine steps a DeathTally and turns its events into labels and sounds, while Update() follows
 * the rate prompt, the banner and the coin balance. The flags m_closed and m_tallyStarted keep a
 * second answer from opening the screen or starting the count twice.
 */
#include "menus/in_run/menu_death.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "menus/in_run/in_run_ads.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "track/run/run_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

// Looks at the whole hierarchy, so an object that is switched on under a hidden parent counts as
// not active.
bool isActive(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* go = o.get();
    return go && go->activeInHierarchy();
}

// An object that is absent or has no Button is passed over, so the remaining buttons still get
// wired.
void wire(const engine::Ref<engine::GameObject>& o, std::function<void()> f) {
    if (engine::GameObject* go = o.get())
        if (auto* b = go->getComponent<engine::Button>()) b->onClick.connect(std::move(f));
}

} // namespace

// Compares first, so callers can pass the same text again without touching the label.
void MenuDeath::setText(const LabelRef& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

void MenuDeath::Start() {
    wire(PlayButton, [this] { PlayButtonOnClick(); });
    wire(HomeButton, [this] { HomeButtonOnClick(); });
    wire(ShopButton, [this] { ShopButtonOnClick(); });
    wire(CharactersButton2, [this] { CharactersButton_OnClick(); });
    wire(DblCoinsBtn, [this] { DoubleCoinsOnClick(); });
    wire(freeCoinsButton, [this] { CoinsOnClick(); });
    wire(fullScreenAdCloseButton, [this] { CloseInterstitial(); });
    wire(closeAdBtn, [this] { CloseInterstitial(); });
    wire(rateBtn, [this] { CloseInterstitial(); });
    // The index is captured by value, so each button keeps its own number.
    for (int i = 0; i < 5; ++i)
        wire(scratchButtons[i], [this, i] { ScratchOnClick(i); });
    // The label's resting place, taken before anything moves it; Update() measures the lift above
    // the banner from here.
    if (AdLabel) AdLabelStart = AdLabel->transform()->localPosition();
}

void MenuDeath::Show() {
    scratchPauseTimer = 0;
    // These flags must be cleared before an opening is picked below: CloseInterstitial() stops
    // early while m_closed is set and starts no tally while m_tallyStarted is set.
    m_closed = false;
    m_waitingForRate = false;
    m_tallyStarted = false;
    StopTally();
    setText(ScoreValue, "0");
    setText(CoinsValue, "0");
    setText(DistanceValue, "0m");
    engine::Analytics::instance().setCurrentScreen("Death", "MenuDeath");
    setActive(intBlocker, true);
    // The back key measures from this moment how long the blocker has been up.
    m_blockerSince = engine::Time::unscaledTime();
    setActive(Panel, true);

    // Hide() judges a card only when it was set up and not yet judged, so a run without a card
    // must leave both flags false.
    m_cardSetUp = m_cardJudged = false;
    if (TempData::ScratchCardThisRun) {
        ScratchCardShow();
        setText(scratchWinText, "");
        if (scratchWinText) scratchWinText->transform()->setLocalPosition({0, 920, 0});
    } else {
        setActive(scratchCard, false);
        if (rewardNumText) rewardNumText->gameObject()->setActive(false);
        setText(scratchWinText, "Good Run!");
        if (scratchWinText) scratchWinText->transform()->setLocalPosition({0, 850, 0});
    }
    // Counted before the openings are picked, because the rate prompt below tests the new total.
    SaveData::SetTotalRuns(SaveData::TotalRuns() + 1);
    ++GameCount;

    NMenuManager* manager = NMenuManager::Manager;
    InRunAds& ads = InRunAds::get();
    const bool online = ads.InternetReachable();
    if ((manager && manager->fromDoubleCoins) || !IsPanelShowing()) {
        // No advert this time: the screen goes straight on rather than waiting under its blocker.
        setActive(intBlocker, false);
        CloseInterstitial();
    } else if (GameCount % 4 != 0) {
        // Three deaths in four come here: a GameCount of 5, 6 or 7 may show an interstitial, while
        // 8 goes to the rate prompt or the house ad.
        if (!online || isActive(Rate1)) {
            setActive(intBlocker, false);
            CloseInterstitial();
        } else if (ads.InterstitialReady()) {
            setActive(intBlocker, true);
            adPause = startRoutine(AdPause());
            // Ties the answer to this death. If the advert shown at count 5 reports back when the
            // count is 6, the callback does nothing and can't close the newer opening.
            const int showing = GameCount;
            engine::Ref<MenuDeath> self(this);
            ads.ShowInterstitial([self, showing] {
                MenuDeath* d = self.get();
                if (d && d->GameCount == showing) d->CloseInterstitial();
            });
            // A limit left from an earlier death would otherwise run out during this advert and
            // close it too soon.
            if (m_advertLimit.isRunning()) stopRoutine(m_advertLimit);
            m_advertLimit = startRoutine(AdvertLimit());
        } else {
            setActive(intBlocker, false);
            CloseInterstitial();
        }
    } else {
        // Both stay off during this opening; CloseInterstitial() turns them on again.
        showBanner = false;
        showTopBar = false;
        // The total already includes this run, so this is the fourth one, and GameCount must be a
        // multiple of four as well.
        if (SaveData::TotalRuns() == 4 && !ads.HasRated()) {
            setActive(intBlocker, false);
            if (topBar) topBar->SetShouldShow(true, false);
            if (manager) manager->ShowRate();
        }
        if (isActive(Rate1)) {
            // The house ad, and the tally, wait for the prompt: its close, its Confirm or the back key.
            setActive(intBlocker, false);
            setActive(fullScreenHouseAd, false);
            m_waitingForRate = true;
        } else if (!online || !ads.HouseAdDownloaded()) {
            setActive(intBlocker, false);
            setActive(fullScreenHouseAd, false);
            if (topBar) topBar->SetShouldShow(true, false);
            CloseInterstitial();
        } else {
            // With the blocker down the ad's close button can be pressed, and
            // OnBackButtonPressed() closes a house ad only in that state.
            setActive(intBlocker, false);
            ads.EnableHouseAdRenderer(fullScreenHouseAdRenderer.get());
            setActive(fullScreenHouseAd, true); // waits for its close button or the back key
        }
    }
    if (!online) setActive(intBlocker, false);
    // Used up here, so the skipped advert applies to one showing of the screen.
    if (manager) manager->fromDoubleCoins = false;
}

// Opens the screen when the advert's answer doesn't come in time. It waits in real seconds, so a
// paused or slowed game clock doesn't lengthen it.
engine::Routine MenuDeath::AdvertLimit() {
    co_await engine::waitRealSeconds(ADVERT_LIMIT);
    if (!m_closed) CloseInterstitial();
}

// The common end of each opening. The lines up to the m_closed test run on each call while the
// panel shows and only hide things; the rest runs once per Show().
void MenuDeath::CloseInterstitial() {
    if (!IsPanelShowing()) return;
    setActive(intBlocker, false);
    setActive(fullScreenHouseAd, false);
    setActive(Rate1, false);
    m_waitingForRate = false;
    // The ads layer's answer and a close button may both arrive: the first one closes the step.
    if (m_closed) return;
    m_closed = true;
    if (m_advertLimit.isRunning()) stopRoutine(m_advertLimit);
    showBanner = true;
    showTopBar = true;
    showPlusButtons = false;
    IMenu::Show();
    if (topBar) topBar->SetShouldShow(true, false);
    if (InRunAds::get().InternetReachable()) {
        if (Banner) Banner->gameObject()->setActive(true);
        setActive(AdLabel, true);
        // Back to the resting place; Update() lifts the label once the banner is really up.
        if (AdLabel) AdLabel->transform()->setLocalPosition(AdLabelStart);
        adPause = startRoutine(AdPause());
        InRunAds::get().ShowBanner();
    } else {
        if (Banner) Banner->gameObject()->setActive(false);
        setActive(AdLabel, false);
    }
    // InterstitialCountdown() uses the same flag, so whichever gets here first starts the only
    // tally.
    if (!m_tallyStarted) {
        m_tallyStarted = true;
        m_tallyRoutine = startRoutine(TallyScores());
    }
}

// The sum is made in 64 bits, so a large balance can't overflow. With 5000 coins saved after a run
// of 200, the balance before is 4800 and the label climbs from 4,800 to 5,000.
void MenuDeath::showTotals(int shownCoins) {
    setText(TotalCoins, hud::FormatN0(static_cast<int64_t>(m_balanceBefore) + shownCoins, m_number));
}

engine::Routine MenuDeath::TallyScores() {
    // The values fill DeathTally::Run by position, so they must keep the order of its fields:
    // score, distance, coins, highscore.
    m_tally.start({TempData::ScoreThisRun, TempData::DistanceThisRun, TempData::CoinsCollectedOnRun,
                   TempData::HitHighscore});
    // The run's coins are already in the balance; the tally counts them in again from the balance before.
    m_balanceBefore = SaveData::Coins() - TempData::CoinsCollectedOnRun;
    // The step that reports finished also makes running() false, but its events are still handled
    // below before the loop tests again.
    while (m_tally.running()) {
        co_await engine::endOfFrame();
        const DeathTally::Events e =
            m_tally.step(engine::Time::deltaTime(), TempData::GameState == GameState::Pause);
        if (e.balancesShown) {
            showTotals(0);
            setText(TotalGems, hud::FormatN0(SaveData::Gems(), m_number));
            // Stopping first makes the sound start from its beginning. m_tallySound remembers that
            // it is playing, so StopTally() knows whether there is anything to silence.
            GameAudioController::StopScoreTally();
            GameAudioController::PlayScoreTally();
            m_tallySound = true;
        }
        if (e.scoreChanged) setText(ScoreValue, hud::FormatN0(m_tally.shownScore(), m_number));
        if (e.scoreDone) {
            GameAudioController::StopScoreTally();
            m_tallySound = false;
        }
        // Without a new best this comes in the same step as scoreDone, so the sound stops and
        // restarts at once. With one, it follows the silent hold.
        if (e.distanceStarted) {
            GameAudioController::StopScoreTally();
            GameAudioController::PlayScoreTally();
            m_tallySound = true;
        }
        if (e.distanceChanged) {
            // Room for the longest number, which fits in the 32 characters of a NumberBuffer, and
            // the "m" after it: 1234 becomes "1,234m".
            char buf[40];
            const std::string_view n = hud::FormatN0(m_tally.shownDistance(), m_number);
            n.copy(buf, n.size());
            buf[n.size()] = 'm';
            setText(DistanceValue, std::string_view(buf, n.size() + 1));
        }
        if (e.coinsStarted) {
            GameAudioController::PlayScoreTally();
            m_tallySound = true;
        }
        if (e.coinsChanged) {
            setText(CoinsValue, hud::FormatN0(m_tally.shownCoins(), m_number));
            showTotals(m_tally.shownCoins());
        }
        if (e.finished) {
            GameAudioController::StopScoreTally();
            m_tallySound = false;
            // Set only when the count runs to its end; leaving the screen earlier doesn't set it.
            TempData::HasSeenDeathScreenThisRun = true;
        }
    }
}

// Called on both Show() and Hide(), so it must also work when nothing is running. The sound is
// stopped only if the tally left it on.
void MenuDeath::StopTally() {
    m_tally.stop();
    if (m_tallyRoutine.isRunning()) stopRoutine(m_tallyRoutine);
    m_tallyRoutine = {};
    if (m_tallySound) GameAudioController::StopScoreTally();
    m_tallySound = false;
}

void MenuDeath::Hide() {
    // Leaving the screen ends what it was counting, so nothing counts against the next run.
    StopTally();
    m_waitingForRate = false;
    if (m_advertLimit.isRunning()) stopRoutine(m_advertLimit);
    // A card that was dealt but not yet judged is settled before the screen goes, as there is no
    // later chance for this run.
    if (m_cardSetUp && !m_cardJudged) JudgeCard(true);
    IMenu::Hide();
}

// A timed way into the screen: it ignores the advert's answer and opens after two seconds of frame
// time. It doesn't set m_closed, so only the tally is guarded against a second start.
engine::Routine MenuDeath::InterstitialCountdown() {
    co_await engine::nextFrame();
    if (InRunAds::get().InterstitialReady()) InRunAds::get().ShowInterstitial([] {});
    timeInCountdown = 0;
    while (timeInCountdown < 2.0f) {
        timeInCountdown += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    setActive(intBlocker, false);
    showBanner = true;
    showTopBar = true;
    IMenu::Show();
    if (!m_tallyStarted) {
        m_tallyStarted = true;
        m_tallyRoutine = startRoutine(TallyScores());
    }
}

void MenuDeath::PlayButtonOnClick() {
    // A scene without the sound board plays silently.
    if (AudioManager* a = AudioManager::Manager)
        if (GameAudioController* g = GameAudioController::Instance) a->PlaySoundOneShot(g->MenuBongoTry);
    // Clears the finished run's data before PlayGame() starts the next one. Anything that still
    // needs the old values must have copied them by now.
    TempData::ResetData();
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the death screen has no menu manager")) {
        m->EndGame();
        m->PopMenu();
        m->PlayGame();
    }
}

void MenuDeath::HomeButtonOnClick() {
    // Unlike the other exits, which pop this screen and open another, this one clears back to the
    // main menu.
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the death screen has no menu manager")) {
        m->EndGame();
        m->ClearToMainMenu();
    }
}

void MenuDeath::ShopButtonOnClick() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the death screen has no menu manager")) {
        m->EndGame();
        m->PopMenu();
        m->DisplayShopMenu();
    }
}

void MenuDeath::CharactersButton_OnClick() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the death screen has no menu manager")) {
        m->EndGame();
        m->PopMenu();
        m->DisplayCharacterSelect();
    }
}

void MenuDeath::DoubleCoinsOnClick() {
    if (InRunAds::get().RewardedReady()) {
        setActive(intBlocker, true);
        // Restarts the back key's limit, so it counts from this press and not from when the screen
        // opened.
        m_blockerSince = engine::Time::unscaledTime();
        GameAudioController::StopSaveMeCountdown();
        // The blocker is handed over because the video flow lowers it, whether the video is
        // watched, fails or can't be shown.
        InRunVideoRewards::WatchVideoDoubleCoins(intBlocker.get(), Banner ? Banner->gameObject() : nullptr,
                                                 videoWatchedObject.get());
    } else if (!ZXMsgBox::IsShowingDialog()) {
        ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
    }
}

void MenuDeath::CoinsOnClick() {
    if (InRunAds::get().RewardedReady()) {
        setActive(intBlocker, true);
        m_blockerSince = engine::Time::unscaledTime();
        GameAudioController::StopSaveMeCountdown();
        InRunVideoRewards::WatchVideoCoins(intBlocker.get(), Banner ? Banner->gameObject() : nullptr,
                                           videoWatchedObject.get());
    } else if (!ZXMsgBox::IsShowingDialog()) {
        ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
    }
}

void MenuDeath::DoubleCoins() {
    // This blocker isn't among the objects passed on below; WatchVideoComplete() or
    // WatchVideoFailed() lowers it.
    setActive(intBlocker, true);
    InRunVideoRewards::WatchVideoDoubleCoins(fullScreenFade.get(), Banner ? Banner->gameObject() : nullptr,
                                             videoWatchedObject.get());
}

void MenuDeath::WatchVideoComplete() {
    setActive(intBlocker, false);
    InRunVideoRewards::VideoWatched(fullScreenFade.get(), Banner ? Banner->gameObject() : nullptr,
                                    videoWatchedObject.get());
}

void MenuDeath::WatchVideoFailed() {
    setActive(intBlocker, false);
}

void MenuDeath::MoveToLayer(engine::Transform* root, int layer) {
    if (root && root->gameObject()) root->gameObject()->setLayerRecursive(layer);
}

void MenuDeath::OnBackButtonPressed() {
    // A message box answers the back key itself.
    if (ZXMsgBox::IsShowingDialog()) return;
    // Read once, before the branches change it. What lies on top answers first: house ad, video
    // notice, rate prompt, then the blocker. Only a clear screen takes the key as Home.
    const bool blocker = isActive(intBlocker);
    if (isActive(fullScreenHouseAd) && !blocker) {
        CloseInterstitial();
    } else if (isActive(videoWatchedObject) && !blocker) {
        setActive(videoWatchedObject, false);
    } else if (isActive(Rate1) && !blocker) {
        setActive(intBlocker, false);
        if (topBar) topBar->SetShouldShow(true, false);
        setActive(Rate1, false);
        CloseInterstitial();
    } else if (blocker) {
        // Under the blocker the back key waits, but never longer than the ads layer may take.
        if (engine::Time::unscaledTime() - m_blockerSince >= ADVERT_LIMIT) {
            // If the screen hasn't opened yet, the stuck advert is treated as closed. If it has,
            // the blocker belongs to a coin video and only needs lowering.
            if (!m_closed)
                CloseInterstitial();
            else
                setActive(intBlocker, false);
        }
    } else {
        HomeButtonOnClick();
    }
}

void MenuDeath::Update() {
    // The prompt's Confirm closes it without the close button: the screen goes on all the same.
    if (m_waitingForRate && !isActive(Rate1)) CloseInterstitial();
    const bool bannerUp =
        IsPanelShowing() && InRunAds::get().BannerShowing() && InRunAds::get().InternetReachable();
    if (bannerUp) {
        // The lifted place is worked out once per banner and forgotten when the banner goes, so
        // the next one is measured afresh. A resting y of 10 and a padded height of 100 give 110.
        if (!assignedPos) {
            AdLabelEnd = AdLabelStart + engine::Vec3{0, csTibbetRun::PaddedBannerHeight(), 0};
            assignedPos = true;
        }
        if (engine::GameObject* a = AdLabel.get()) {
            engine::Vec3 p = a->transform()->localPosition();
            // Only the height is corrected, and only when it differs, so other code may move the
            // label sideways.
            if (p.y != AdLabelEnd.y) a->transform()->setLocalPosition({p.x, AdLabelEnd.y, p.z});
        }
        HoldRowsAboveBanner();
    } else {
        assignedPos = false;
    }
    ScratchCardUpdate();
    // Compared each frame, so a payout made elsewhere, such as a watched video, shows up without a
    // call to this screen, and the text is rebuilt only on a change.
    const int coins = SaveData::Coins();
    if (coins != m_shownCoinsBalance) {
        setText(coinsText, hud::FormatPlain(coins, m_number));
        m_shownCoinsBalance = coins;
    }
}
