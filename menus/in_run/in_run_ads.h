// What the resurrection offer and the death screen ask of the ads layer: is an interstitial or a
// rewarded video ready, show it and say when it is over, is the house-ad list there, has the player
// rated, the death screen's house advert and coin videos. Every ad call of these two screens goes through
// here.
//
// The platform installs its ad managers' answers when the game scene builds its screens; with nothing
// installed (scenes without the platform) nothing is ever ready and the screens go straight on.
#pragma once

#include "engine/core/slot.h"

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

class InRunAds {
public:
    virtual ~InRunAds() = default;
    static InRunAds& get() { return engine::Slot<InRunAds>::orDefault(); }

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
    // The death screen's full-screen house-ad renderer (the ads layer's own, which its scene builder puts
    // into the screen's house-ad panel) picks the advert it shows, before the panel is shown.
    virtual void EnableHouseAdRenderer(engine::GameObject* renderer) { (void)renderer; }
    virtual bool HasRated() { return false; }
    // The bottom banner, the menus' own.
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual bool BannerShowing();

    // The death screen's coin videos: 1000 coins, or the run's coins once more. The default shows the
    // rewarded video above, pays when it completes and shows the notice.
    virtual void WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                 engine::GameObject* notice);
    virtual void WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                       engine::GameObject* notice);
    // The death screen's own completion step of a coin video.
    virtual void VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                              engine::GameObject* notice);
    // The rewarded video shown last was the resurrection offer's (a late answer of another video must not
    // revive the runner).
    virtual bool LastVideoWasResurrection() { return true; }
};

// The death screen's coin videos, through the installed answer.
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
