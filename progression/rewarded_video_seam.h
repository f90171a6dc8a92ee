// What the prize screens ask of the rewarded videos.
//
// RewardedVideoSeam is installed by the platform's reward flow. Until it is, no video is ever ready: the
// screens say "No Video Available" and pay nothing. A screen asks for a video and pays only from
// onComplete (a watched video); onFail (no video, closed early, no reward) pays nothing.
//
// The flow reports the request and shows its "You earned" box as it does for the videos it pays itself;
// the screen tells it when it asks (Requested) and when it has paid (Paid), and the flow pays nothing:
//
//   auto& videos = engine::Slot<RewardedVideoSeam>::orDefault();
//   videos.Requested(VideoRewardKind::Coins, blocker, bannerFrame);
//   if (videos.IsReady())
//       videos.Show(
//           VideoRewardKind::Coins,
//           [&] {
//               VideoRewardRules::PayCoins();
//               videos.Paid(VideoRewardKind::Coins, bannerFrame);
//           },
//           {});
// The prize wheel spins from its onComplete, so a wheel video turns the wheel only when it was watched.
#pragma once

#include <functional>

namespace engine {
class GameObject;
} // namespace engine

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
    // A screen asks for a video of `kind` (whether or not one can be shown): the flow's "RewardedVideo"
    // report. `blocker` and `bannerFrame` are the screen's, for the flow's watch-again button.
    virtual void Requested(VideoRewardKind /*kind*/, engine::GameObject* /*blocker*/,
                           engine::GameObject* /*bannerFrame*/) {}
    // The screen has paid a watched video of `kind`: the flow's video-watched box ("You earned ..."), the
    // ad banner and the screen's banner frame back; nothing is paid here.
    virtual void Paid(VideoRewardKind /*kind*/, engine::GameObject* /*bannerFrame*/) {}
    // The flow's video-watched box, which a screen's back key closes first (none without the flow).
    virtual engine::GameObject* WatchedBox() { return nullptr; }
};
