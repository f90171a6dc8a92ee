/*
 * Pays out coins for rewarded videos and runs the adverts of the in-run screens on the engine's ad
 * network. A video request checks for a connection and a loaded advert, hides the banner, and
 * hands over one callback for the reward and one for failure. InRunAdNetwork keeps them until an
 * event of the advert answers, then clears them and loads the next advert. A rewarded advert that
 * closes without its reward gets some frames of grace, counted in Update.
 */
#include "menus/death/in_run_ads.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/net/reachability.h"
#include "engine/services/analytics.h"
#include "engine/services/settings.h"

bool InRunAds::InternetReachable() {
    return MenuServices::IsInternetReachable();
}
void InRunAds::ShowBanner() {
    MenuServices::ShowBanner();
}
void InRunAds::HideBanner() {
    MenuServices::HideBanner();
}
bool InRunAds::BannerShowing() {
    return MenuServices::BannerShowing();
}

namespace {

void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Shared by both coin videos. Blocker, banner and notice may each be null, since show skips null.
// The two early exits release the blocker, and open a message only if no dialog is up already.
void watch(std::string_view slot, bool doubleCoins, engine::GameObject* blocker, engine::GameObject* banner,
           engine::GameObject* notice) {
    engine::Analytics::instance().logEvent("RewardedVideo", {{"slot_name", slot}});
    InRunAds& ads = InRunAds::get();
    if (!ads.InternetReachable()) {
        if (!ZXMsgBox::IsShowingDialog())
            ZXMsgBox::Show("Video Advert", "No Internet Connection", ZXMsgBoxType::OK);
        show(blocker, false);
        return;
    }
    if (!ads.RewardedReady()) {
        if (!ZXMsgBox::IsShowingDialog())
            ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
        show(blocker, false);
        return;
    }
    ads.HideBanner();
    show(blocker, true);
    show(banner, false);
    engine::Ref<engine::GameObject> b(blocker), bn(banner), n(notice);
    // Copied at the press, so the payout does not depend on what CoinsCollectedOnRun holds when
    // the video ends. With 250 coins saved and 120 from the run, "double_coins" leaves 370 and
    // "coins" leaves 1250.
    const int runCoins = TempData::CoinsCollectedOnRun;
    ads.ShowRewarded(
        slot,
        [b, bn, n, doubleCoins, runCoins] {
            SaveData::SetCoins(SaveData::Coins() +
                               (doubleCoins ? runCoins : InRunVideoRewards::COINS_REWARD));
            SaveData::SaveCoins();
            SaveData::SaveAll();
            InRunVideoRewards::VideoWatched(b.get(), bn.get(), n.get());
        },
        [b] { show(b.get(), false); });
}

} // namespace

void InRunVideoRewards::WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                        engine::GameObject* notice) {
    watch("coins", false, blocker, banner, notice);
}

void InRunVideoRewards::WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                              engine::GameObject* notice) {
    watch("double_coins", true, blocker, banner, notice);
}

void InRunVideoRewards::VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                                     engine::GameObject* notice) {
    show(blocker, false);
    show(notice, true);
    show(banner, true);
    InRunAds::get().ShowBanner();
}

void InRunAdNetwork::Awake() {
    create();
}

// Tried in Awake and again in each Update until the network is initialized. m_created keeps the
// handlers from being connected twice.
void InRunAdNetwork::create() {
    engine::AdNetwork& network = engine::AdNetwork::instance();
    if (m_created) return;
    if (!network.isInitialized()) {
        // The ads of the game start the network; until it answers nothing is ready.
        return;
    }
    m_created = true;
    m_interstitial =
        network.createAd(engine::AdFormat::Interstitial,
                         engine::Settings::getString(engine::settings::AdInterstitialUnit, "interstitial"));
    m_rewarded = network.createAd(engine::AdFormat::Rewarded,
                                  engine::Settings::getString(engine::settings::AdRewardedUnit, "rewarded"));
    m_connections.emplace_back(m_interstitial->onClosed.connect([this] { answerInterstitial(); }));
    m_connections.emplace_back(
        m_interstitial->onFailedToShow.connect([this](const engine::AdEvent&) { answerInterstitial(); }));
    m_connections.emplace_back(
        m_rewarded->onRewardEarned.connect([this](const engine::AdEvent&) { answerRewarded(true); }));
    // The reward may come before or after the close. If it came first, answerRewarded has already
    // emptied both callbacks and no wait starts; otherwise a late reward can still pay while the
    // count runs.
    m_connections.emplace_back(m_rewarded->onClosed.connect([this] {
        if (m_rewardedDone || m_rewardedFailed) m_closedFrames = 0;
    }));
    m_connections.emplace_back(
        m_rewarded->onFailedToShow.connect([this](const engine::AdEvent&) { answerRewarded(false); }));
    m_interstitial->load({});
    m_rewarded->load({});
}

void InRunAdNetwork::Update() {
    if (!m_created) create();
    // With a grace of 10, a count started at 0 reaches 10 after ten updates and fails on the
    // eleventh.
    if (m_closedFrames >= 0 && ++m_closedFrames > REWARD_GRACE_FRAMES) answerRewarded(false);
}

bool InRunAdNetwork::InternetReachable() {
    return engine::Reachability::isReachable();
}

bool InRunAdNetwork::InterstitialReady() {
    return m_interstitial && m_interstitial->isLoaded();
}

void InRunAdNetwork::ShowInterstitial(std::function<void()> onClosed) {
    m_interstitialDone = std::move(onClosed);
    if (!InterstitialReady()) {
        answerInterstitial();
        return;
    }
    m_interstitial->show();
}

// Closing and failing to show both end here. A moved-from std::function has no specified content,
// so the member is set to null and a second event finds nothing to run. The callback runs last, so
// one that calls ShowInterstitial again keeps its new callback.
void InRunAdNetwork::answerInterstitial() {
    std::function<void()> done = std::move(m_interstitialDone);
    m_interstitialDone = nullptr;
    if (m_interstitial) m_interstitial->load({});
    if (done) done();
}

bool InRunAdNetwork::RewardedReady() {
    return m_rewarded && m_rewarded->isLoaded();
}

void InRunAdNetwork::ShowRewarded(std::string_view, std::function<void()> onRewarded,
                                  std::function<void()> onFailed) {
    m_rewardedDone = std::move(onRewarded);
    m_rewardedFailed = std::move(onFailed);
    // A count left from an earlier close must not fail the new request.
    m_closedFrames = -1;
    if (!RewardedReady()) {
        answerRewarded(false);
        return;
    }
    m_rewarded->show();
}

void InRunAdNetwork::answerRewarded(bool earned) {
    // Takes one callback and drops the other, so a request gets at most one answer.
    std::function<void()> done = std::move(earned ? m_rewardedDone : m_rewardedFailed);
    m_rewardedDone = m_rewardedFailed = nullptr;
    m_closedFrames = -1;
    if (m_rewarded) m_rewarded->load({});
    if (done) done();
}
