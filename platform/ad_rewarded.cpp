/*
 * Shows rewarded video ads and answers each show with either its completion or its failure
 * callback. Ad events mostly just set flags on a session object, and routines read those flags at
 * the end of a frame: one waits for the close, the next for the reward, which may arrive later.
 * The next ad starts loading as soon as the close is seen, so an old ad can outlive its place in
 * rewardedAd while its session still waits. Loads go through a single routine that waits out retry
 * delays and lost connections.
 */
#include "platform/ad_wrappers.h"

#include "platform/video_reward_helper.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/reachability.h"

using Manager = PluginInterface::MossfenAdManager;

// One show's callbacks, flags and connections, kept apart so that a later show cannot mix with it.
// The over flag is a latch: the first of Complete and Fail wins, and the other then does nothing.
struct Manager::MFRewarded::ShowSession {
    std::shared_ptr<engine::Ad> ad; // kept until the show is over: the reward may come after the close
    RewardType kind = RewardType::Coins;
    std::function<void()> onComplete;
    std::function<void()> onFail;
    bool earnedRewarded = false;
    bool adFinished = false;
    bool failedToShow = false;
    bool over = false;
    engine::ScopedConnection reward, closed, failedToShow_;

    void Complete() {
        if (over) return;
        // Set before the callback, so a callback that leads back here is ignored.
        over = true;
        if (onComplete) onComplete();
        Release();
    }
    void Fail() {
        if (over) return;
        over = true;
        if (onFail) onFail();
        Release();
    }
    void Release() {
        reward.disconnect();
        closed.disconnect();
        failedToShow_.disconnect();
    }
};

Manager::MFRewarded::~MFRewarded() = default;

// Only the load and opening handlers are dropped. Those for reward and close belong to the
// session, so replacing the ad does not cut off a show that still waits.
void Manager::MFRewarded::Detach() {
    m_loaded.disconnect();
    m_failed.disconnect();
    m_opening.disconnect();
}

void Manager::MFRewarded::Create(const std::string& key) {
    Detach();
    // A show still waiting for its reward keeps its own handle on the old ad; everyone else lets it go.
    if (rewardedAd && !(m_current && !m_current->over && m_current->ad == rewardedAd)) rewardedAd->destroy();
    rewardedAd = engine::AdNetwork::instance().createAd(engine::AdFormat::Rewarded, key);
    m_loaded = rewardedAd->onLoaded.connect([this] {
        m_retry.Reset();
        engine::Log::info(Manager::Diagnostic("GoogleAds: MF_ADVERT REWARDED LOADED  | MAX CONTENT RATING = ",
                                              rewardedAdRequest));
    });
    m_failed = rewardedAd->onFailedToLoad.connect([this](const engine::AdEvent& e) {
        engine::Log::infof("HandleRewardedAdFailedToLoad event received with message: {}", e.message);
        ++failedLoads;
        // Unlike the interstitial, a retry builds a new ad through Create instead of loading the
        // same one again.
        StartLoad(m_retry.Next());
    });
    m_opening = rewardedAd->onOpening.connect([this] {
        engine::Log::info("HandleRewardedAdOpening event received");
        if (RewardedAdOpening) RewardedAdOpening();
    });
    rewardedAdRequest = Manager::BuildRequest();
    rewardedAd->load(rewardedAdRequest);
}

bool Manager::MFRewarded::IsReady() const {
    return rewardedAd && rewardedAd->isLoaded();
}

// True only during a show: once the session is over this is false again, even if the reward was
// earned. adFinished follows the same rule.
bool Manager::MFRewarded::earnedRewarded() const {
    return m_current && !m_current->over && m_current->earnedRewarded;
}

bool Manager::MFRewarded::adFinished() const {
    return m_current && !m_current->over && m_current->adFinished;
}

void Manager::MFRewarded::Show(RewardType rewardType, std::function<void()> onComplete,
                               std::function<void()> onFail) {
    auto session = std::make_shared<ShowSession>();
    session->kind = rewardType;
    session->onComplete = std::move(onComplete);
    session->onFail = std::move(onFail);
    // Recorded and counted before the readiness test, so attempts that fail for want of an ad are
    // included. In that case onFail runs inside this call and m_current keeps the earlier session.
    VideoRewardHelper::lastVideoRewardType = rewardType;
    ++showsStarted;
    if (!IsReady()) {
        session->Fail();
        return;
    }
    session->ad = rewardedAd;
    // The handlers take a plain pointer, as a shared one stored in the ad's signal would form a
    // ring with session->ad. The waiting routines and m_current keep the session alive.
    ShowSession* s = session.get();
    session->reward = rewardedAd->onRewardEarned.connect([s](const engine::AdEvent& e) {
        engine::Log::infof("HandleRewardedAdRewarded event received for {} {}", e.rewardAmount, e.rewardType);
        s->earnedRewarded = true;
    });
    session->closed = rewardedAd->onClosed.connect([s] {
        engine::Log::info("HandleRewardedAdClosed event received");
        s->adFinished = true;
    });
    session->failedToShow_ = rewardedAd->onFailedToShow.connect([this, s](const engine::AdEvent&) {
        engine::Log::info("HandleRewardedAdFailedToShow event received");
        s->failedToShow = true;
        // Fail comes first because it marks the show as over, which leaves the Create that follows
        // from Load free to destroy this ad.
        s->Fail();
        Load();
    });
    m_current = session;
    rewardedAd->show();
    m_owner.startRoutine(WaitForFinish(session));
}

engine::Routine Manager::MFRewarded::WaitForFinish(std::shared_ptr<ShowSession> session) {
    while (true) {
        co_await engine::endOfFrame();
        // A failed show has already been answered: nothing more to wait for.
        if (session->over) co_return;
        if (session->adFinished) break;
    }
    // An earlier show's wait, if any, goes on with its own callbacks.
    m_IWaitForReward = m_owner.startRoutine(IWaitForReward(session));
    // The session is not yet over here, so Create leaves the old ad alone while the reward is
    // awaited. RewardedAdClosing then fires before the outcome is known.
    Load();
    if (RewardedAdClosing) RewardedAdClosing();
}

// Restarts the wait for the current show, with frames and time counted from zero again.
void Manager::MFRewarded::WaitForReward() {
    if (!m_current || m_current->over) return;
    if (m_IWaitForReward.valid()) m_owner.stopRoutine(m_IWaitForReward);
    m_IWaitForReward = m_owner.startRoutine(IWaitForReward(m_current));
}

engine::Routine Manager::MFRewarded::IWaitForReward(std::shared_ptr<ShowSession> session) {
    // The network may report the reward after the close: look for it at the end of at least ten frames
    // and for at least half a second, so a fast frame rate does not cut the wait short.
    const double started = engine::Time::unscaledTime();
    // Both limits must pass. At 60 frames a second ten frames take about 0.17 s, so the half
    // second decides; at 10 a second the half second is only five frames, so the wait lasts ten,
    // about 1 s. The reward is tested before the count, so one arriving on the last frame still
    // wins.
    int frames = 0;
    while (!session->over) {
        co_await engine::endOfFrame();
        if (session->earnedRewarded) {
            session->Complete();
            break;
        }
        ++frames;
        if (frames >= MIN_REWARD_FRAMES && engine::Time::unscaledTime() - started >= MIN_REWARD_WAIT) {
            session->Fail();
            break;
        }
    }
    // The old ad is released once its show is over.
    if (session->ad && session->ad != rewardedAd) session->ad->destroy();
    // m_current may keep the session long after the show, so the handle is dropped here. An ad
    // that is still rewardedAd is left for Create to destroy.
    session->ad.reset();
}

void Manager::MFRewarded::Load() {
    StartLoad(0);
}

// Only the newest request counts: a plain Load cuts short a retry delay that is still running.
void Manager::MFRewarded::StartLoad(double firstWait) {
    if (m_ILoadRewardedAdvert.valid()) m_owner.stopRoutine(m_ILoadRewardedAdvert);
    m_ILoadRewardedAdvert = m_owner.startRoutine(ILoad(firstWait));
}

engine::Routine Manager::MFRewarded::ILoad(double firstWait) {
    if (firstWait > 0) co_await engine::waitSeconds(firstWait);
    while (!engine::Reachability::isReachable())
        co_await engine::waitSeconds(OFFLINE_CHECK);
    // Cleared before Create, so a load failure reported at once can start a new routine without
    // stopping this one midway.
    m_ILoadRewardedAdvert = {};
    Create(m_owner.RewardedKey);
}

// Calls the latest session's callback directly, leaving its flags and connections as they are.
// Before any ad has been shown there is no session and nothing happens; VideoFailed works alike.
void Manager::MFRewarded::VideoComplete() {
    if (m_current && m_current->onComplete) m_current->onComplete();
}

void Manager::MFRewarded::VideoFailed() {
    if (m_current && m_current->onFail) m_current->onFail();
}
