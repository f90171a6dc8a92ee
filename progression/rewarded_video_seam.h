// What the prize screens ask of the rewarded videos.
//
// RewardedVideoSeam is installed by the platform's reward flow. Until it is, no video is ever ready: the
// screens say "No Video Available" and pay nothing. A screen asks for a video and pays only from
// onComplete (a watched video); onFail (no video, closed early, no reward) pays nothing.
//
//   auto& videos = engine::Seam<RewardedVideoSeam>::get();
//   if (videos.IsReady()) videos.Show(VideoRewardKind::Coins, [] { VideoRewardRules::PayCoins(); }, {});
// The prize wheel spins from its onComplete, so a wheel video turns the wheel only when it was watched.
#pragma once

#include <functional>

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
};
