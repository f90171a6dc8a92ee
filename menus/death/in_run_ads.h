// What the resurrection offer and the death screen ask of the ads layer: is an interstitial or a
// rewarded video ready, show it and say when it is over, is the house-ad list there, has the player
// rated. Every ad call of these two screens goes through here, so the platform's ad managers replace
// this one file.
//
// Until then the installed answer is the engine's ad network (a labelled test advert on the desktop);
// with nothing installed nothing is ever ready and the screens go straight on.
#pragma once

#include "menus/menu_screens.h"

#include "engine/core/component.h"
#include "engine/core/seam.h"
#include "engine/core/signal.h"
#include "engine/services/ad_network.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class InRunAds {
public:
    virtual ~InRunAds() = default;
    static InRunAds& get() { return engine::Seam<InRunAds>::get(); }

    virtual bool InternetReachable();
    virtual bool InterstitialReady() { return false; }
    // onClosed runs once, in a later frame, when the advert closes or fails to show.
    virtual void ShowInterstitial(std::function<void()> onClosed) { (void)onClosed; }
    virtual bool RewardedReady() { return false; }
    // slot names the reward ("resurrection"); exactly one of the two answers runs, in a later frame.
    virtual void ShowRewarded(std::string_view slot, std::function<void()> onRewarded,
                              std::function<void()> onFailed) {
        (void)slot, (void)onRewarded, (void)onFailed;
    }
    // The full-screen house ad's list has been downloaded.
    virtual bool HouseAdDownloaded() { return false; }
    virtual bool HasRated() { return false; }
    // The bottom banner, the menus' own.
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual bool BannerShowing();
};

namespace engine {
class GameObject;
}

// The death screen's coin videos, until the platform's reward flow exists: 1000 coins, or the run's
// coins once more, paid when the video completes; then the notice shows.
class InRunVideoRewards {
public:
    static constexpr int COINS_REWARD = 1000;
    static void WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                engine::GameObject* notice);
    static void WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                      engine::GameObject* notice);
    static void VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                             engine::GameObject* notice);
};

// The interim answer, on the engine's ad network: one interstitial and one rewarded ad, loaded when the
// network has started and again after each showing. Lives on the in-run screens' object.
class InRunAdNetwork : public engine::Component, public InRunAds {
public:
    static constexpr const char* TYPE_NAME = "InRunAdNetwork";
    // Frames a closed rewarded ad waits for its reward to arrive before it counts as failed.
    static constexpr int REWARD_GRACE_FRAMES = 10;

    void Awake() override;
    void Update() override;

    bool InternetReachable() override;
    bool InterstitialReady() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool RewardedReady() override;
    void ShowRewarded(std::string_view slot, std::function<void()> onRewarded,
                      std::function<void()> onFailed) override;

private:
    void create();
    void answerInterstitial();
    void answerRewarded(bool earned);

    engine::SeamInstall<InRunAds> m_install{this};
    std::shared_ptr<engine::Ad> m_interstitial, m_rewarded;
    std::vector<engine::ScopedConnection> m_connections;
    std::function<void()> m_interstitialDone, m_rewardedDone, m_rewardedFailed;
    bool m_rewardEarned = false;
    int m_closedFrames = -1; // frames since the rewarded ad closed without its reward; -1: not waiting
    bool m_created = false;
};
