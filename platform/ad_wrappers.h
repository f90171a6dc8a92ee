// The three ad wrappers the ad manager owns: reached as PluginInterface::AdsInstance()->Banner(),
// ->Interstitial() and ->Rewarded(). Screens ask IsReady before Show.
#pragma once

#include "platform/backoff.h"
#include "platform/mossfen_ad_manager.h"
#include "platform/reward_type.h"

#include "engine/core/routine.h"
#include "engine/core/signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The bottom banner. isShowing is read by every screen that places itself above the banner.
class PluginInterface::MossfenAdManager::MFBanner {
public:
    explicit MFBanner(MossfenAdManager& owner) : m_owner(owner) {}

    // Makes a new banner for the unit (the previous one is released), loads it and hides it at once.
    void Create(const std::string& key);
    void Reload();
    float GetBannerHeight() const;
    float GetBannerWidth() const;
    // Ignored while showing or before the banner has loaded.
    void Show(engine::AdPosition position);
    // Ignored unless showing and the ads have been created.
    void Hide();

    bool isShowing = false;
    bool bannerLoaded = false;
    std::shared_ptr<engine::Ad> bannerView;
    engine::AdRequest bannerRequest;
    engine::RoutineHandle bannerShow;

private:
    engine::Routine IShow(engine::AdPosition position);
    void Release();

    MossfenAdManager& m_owner;
    engine::ScopedConnection m_loaded, m_failed, m_opening, m_closed, m_leaving;
};

// The interstitial between runs. Whoever shows one may pass the step to run when it is over (closed, or
// failed): the death screen passes its close step, and only a show it asked for ever calls it.
class PluginInterface::MossfenAdManager::MFInterstitial {
public:
    // A failed load is tried again after 7 s, then after ever longer waits up to RETRY_CAP.
    static constexpr double FIRST_RETRY = 7.0;
    static constexpr double RETRY_CAP = 120.0;
    static constexpr double OFFLINE_CHECK = 10.0;
    static constexpr double RECREATE_WAIT = 2.0;

    explicit MFInterstitial(MossfenAdManager& owner) : m_owner(owner) {}

    void Create(const std::string& key);
    bool IsReady() const;
    void Show();
    void Show(std::function<void()> onFinished);
    // The reload routine (real-time waits); run on the ad manager's object.
    engine::Routine Load(bool destroy, double waitTime);
    // Waits 0.1 s and then runs the pending step of the show that asked for one.
    engine::Routine SendToDeath();
    // Whether a show is waiting for its step (the death screen's interstitial is up).
    bool IsWaitingToFinish() const { return static_cast<bool>(m_onFinished); }

    std::shared_ptr<engine::Ad> interstitial;
    std::optional<engine::AdRequest> interRequest;
    int failedLoads = 0;

private:
    void StartReload(bool destroy, double waitTime);
    void Detach();
    void Finish();

    MossfenAdManager& m_owner;
    Backoff m_retry{FIRST_RETRY, RETRY_CAP, 2.0};
    std::function<void()> m_onFinished;
    engine::RoutineHandle m_reload;
    engine::ScopedConnection m_loaded, m_failed, m_opening, m_closed, m_failedToShow;
};

// The rewarded video. Show(kind, onComplete, onFail): after the video closes, the reward may still arrive;
// the wrapper waits at least MIN_REWARD_FRAMES frame ends and MIN_REWARD_WAIT seconds for it, then calls
// exactly one of the two. Each show keeps its own callbacks and kind, whatever later shows do.
class PluginInterface::MossfenAdManager::MFRewarded {
public:
    static constexpr int MIN_REWARD_FRAMES = 10;
    static constexpr double MIN_REWARD_WAIT = 0.5;
    static constexpr double FIRST_RETRY = 1.0;
    static constexpr double RETRY_CAP = 60.0;
    static constexpr double OFFLINE_CHECK = 1.0;

    explicit MFRewarded(MossfenAdManager& owner) : m_owner(owner) {}
    ~MFRewarded();

    void Create(const std::string& key);
    bool IsReady() const;
    void Show(RewardType rewardType, std::function<void()> onComplete, std::function<void()> onFail);
    // Makes a new ad as soon as the internet is reachable.
    void Load();
    void WaitForReward();
    void VideoComplete();
    void VideoFailed();

    std::function<void()> RewardedAdOpening;
    std::function<void()> RewardedAdClosing;

    std::shared_ptr<engine::Ad> rewardedAd;
    engine::AdRequest rewardedAdRequest;
    engine::RoutineHandle m_ILoadRewardedAdvert;
    engine::RoutineHandle m_IWaitForReward;
    int failedLoads = 0;
    int showsStarted = 0;

    // The flags of the show now running (false when none).
    bool earnedRewarded() const;
    bool adFinished() const;

    // One show: its ad, callbacks and kind, and what the network reported for it.
    struct ShowSession;

private:
    void StartLoad(double firstWait);
    engine::Routine ILoad(double firstWait);
    engine::Routine WaitForFinish(std::shared_ptr<ShowSession> session);
    engine::Routine IWaitForReward(std::shared_ptr<ShowSession> session);
    void Detach();

    MossfenAdManager& m_owner;
    Backoff m_retry{FIRST_RETRY, RETRY_CAP, 2.0};
    std::shared_ptr<ShowSession> m_current;
    engine::ScopedConnection m_loaded, m_failed, m_opening;
};
