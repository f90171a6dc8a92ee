// What the resurrection offer and the death screen ask of the ads layer: is an interstitial or a
// rewarded video ready, show it and say when it is over, is the house-ad list there, has the player
// rated. Every ad call of these two screens goes through here, so the platform's ad managers replace
// this one file.
//
// Until then the installed answer is the engine's ad network (a labelled test advert on the desktop);
// with nothing installed nothing is ever ready and the screens go straight on.
#pragma once

#include "menus/inrun_framework_stub.h"

#include "engine/core/seam.h"

#include <functional>
#include <string_view>

class InRunAds {
public:
    virtual ~InRunAds() = default;
    static InRunAds& get() { return engine::Seam<InRunAds>::get(); }

    virtual bool InternetReachable() { return true; }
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
    // The bottom banner.
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool BannerShowing() { return false; }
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
