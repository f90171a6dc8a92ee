// What the prize screens ask of the rewarded videos.
//
// RewardedVideoSeam is installed by the platform's reward flow. Until it is, no video is ever ready and
// nothing is paid.
//
// The free coins and gems page and the prize wheel hand their videos to the flow (Watch): it reports the
// request, says why no video can be shown ("No Internet Connection", "No Video Available"), covers the
// screen with the blocker while the video plays and, for a watched video only, pays it and shows its "You
// earned" box. A watched wheel video spins the installed PrizeWheelSpin (the wheel's screen):
//
//   auto& videos = engine::Slot<RewardedVideoSeam>::orDefault();
//   if (!videos.Watch(VideoRewardKind::SpinWheel, blocker, bannerFrame)) ... no flow: no video ...
//
// The double-coins popup pays its own way from the raw rewarded video (Show): onComplete for a watched
// video, onFail (no video, closed early, no reward) for the rest.
#pragma once

#include <functional>

namespace engine {
class GameObject;
} // namespace engine

// The prize wheel a watched wheel video spins: the wheel's screen installs itself while it lives. Without
// it the reward flow has nothing to spin.
struct PrizeWheelSpin {
    virtual ~PrizeWheelSpin() = default;
    virtual void StartWheelSpin() = 0;
};

// The kinds of reward a rewarded video is shown for, numbered as the reward flow numbers them.
enum class VideoRewardKind { Resurrection = 0, Coins = 1, Gems = 2, DoubleCoins = 3, SpinWheel = 4 };

class RewardedVideoSeam {
public:
    virtual ~RewardedVideoSeam() = default;
    virtual bool IsReady() { return false; }
    // Shows a video for `kind`; exactly one of the callbacks runs later (or onFail at once).
    virtual void Show(VideoRewardKind /*kind*/, std::function<void()> /*onComplete*/,
                      std::function<void()> onFail) {
        if (onFail) onFail();
    }
    // The flow's request for a video of `kind` (Coins, Gems or SpinWheel) with the screen's blocker and
    // banner frame. False, and nothing asked, when there is no flow.
    virtual bool Watch(VideoRewardKind /*kind*/, engine::GameObject* /*blocker*/,
                       engine::GameObject* /*bannerFrame*/) {
        return false;
    }
    // The flow's video-watched box, which a screen's back key closes first (none without the flow).
    virtual engine::GameObject* WatchedBox() { return nullptr; }
};
