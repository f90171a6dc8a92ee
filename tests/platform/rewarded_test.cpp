// The rewarded wrapper: exactly one answer per show, a reward that comes after the close still counts
// (also at a high frame rate), each show keeps its own callbacks, a failed show ends the wait, and the
// next video is loaded on the ad manager's own object, with growing waits after failed loads.
#include "platform_fixture.h"

#include "engine/core/time.h"

using engine::AdEvent;
using engine::AdFormat;

namespace {

struct Answers {
    int complete = 0;
    int fail = 0;
    std::function<void()> Complete() {
        return [this] { ++complete; };
    }
    std::function<void()> Fail() {
        return [this] { ++fail; };
    }
};

class RewardedTest : public PlatformTest {
protected:
    Manager::MFRewarded& Rewarded() { return PluginInterface::AdsInstance()->Rewarded(); }
    std::shared_ptr<engine::Ad> LoadedVideo() {
        MakeAds();
        Fire(AdFormat::Rewarded, AdEvent::loaded());
        EXPECT_TRUE(Rewarded().IsReady());
        return net().latest(AdFormat::Rewarded);
    }
    // Shows the loaded video and closes it; the reward (if any) arrives `rewardFrames` after the close
    // (negative: before it).
    void WatchAndClose(Answers& a, int rewardFrames, RewardType kind = RewardType::Coins) {
        auto video = net().latest(AdFormat::Rewarded);
        Rewarded().Show(kind, a.Complete(), a.Fail());
        Step();
        if (rewardFrames < 0) net().fire(*video, AdEvent::rewardEarned(10, "coins"));
        net().fire(*video, AdEvent::closed());
        if (rewardFrames >= 0) net().fire(*video, AdEvent::rewardEarned(10, "coins"), rewardFrames + 1);
    }
};

TEST_F(RewardedTest, NotReadyCallsOnlyTheFailure) {
    MakeAds();
    Answers a;
    Rewarded().Show(RewardType::Gems, a.Complete(), a.Fail());
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.complete, 0);
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Gems);
    Rewarded().Show(RewardType::Coins, nullptr, nullptr); // no callbacks: nothing to call, no crash
    EXPECT_EQ(Count("show", AdFormat::Rewarded), 0u);
}

TEST_F(RewardedTest, RewardBeforeOrAfterTheCloseIsPaidOnce) {
    for (int rewardFrames : {-1, 0, 3, 9}) {
        LoadedVideo();
        Answers a;
        WatchAndClose(a, rewardFrames);
        StepSeconds(2);
        EXPECT_EQ(a.complete, 1) << rewardFrames;
        EXPECT_EQ(a.fail, 0) << rewardFrames;
        TearDown();
        SetUp();
    }
}

TEST_F(RewardedTest, NoRewardFailsOnceAfterTheWait) {
    LoadedVideo();
    Answers a;
    WatchAndClose(a, 100000); // never within the test
    Step(5);
    EXPECT_EQ(a.fail, 0); // still waiting: ten frame ends and half a second
    StepSeconds(2);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.complete, 0);
}

TEST_F(RewardedTest, LateRewardAtAHighFrameRateStillCounts) {
    engine::HarnessOptions fast;
    fast.frameTime = 1.0f / 240.0f;
    Boot(fast);
    LoadedVideo();
    Answers a;
    WatchAndClose(a, 20); // 20 frames at 240 Hz: past ten frame ends, within half a second
    h().step(240);
    EXPECT_EQ(a.complete, 1);
    EXPECT_EQ(a.fail, 0);
}

TEST_F(RewardedTest, FailedShowAnswersAndEndsTheWait) {
    auto video = LoadedVideo();
    Answers a;
    Rewarded().Show(RewardType::Coins, a.Complete(), a.Fail());
    net().fire(*video, AdEvent::failedToShow(0, "cannot show"));
    Step(2);
    EXPECT_EQ(a.fail, 1);
    // A close or a reward that still arrives for that show changes nothing.
    net().fire(*video, AdEvent::rewardEarned(1, "coins"));
    net().fire(*video, AdEvent::closed());
    StepSeconds(2);
    EXPECT_EQ(a.fail, 1);
    EXPECT_EQ(a.complete, 0);
    EXPECT_NE(net().latest(AdFormat::Rewarded), video); // reloaded
}

TEST_F(RewardedTest, EachShowKeepsItsOwnCallbacks) {
    auto first = LoadedVideo();
    Answers a, b;
    WatchAndClose(a, 6); // the reward arrives while the next show has already begun
    Step(3);
    // The reload made a new video at the close; the next show starts on it before the first reward.
    Fire(AdFormat::Rewarded, AdEvent::loaded());
    ASSERT_NE(net().latest(AdFormat::Rewarded), first);
    Rewarded().Show(RewardType::Gems, b.Complete(), b.Fail());
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Gems);
    StepSeconds(2);
    EXPECT_EQ(a.complete, 1);
    EXPECT_EQ(a.fail, 0);
    EXPECT_EQ(b.complete + b.fail, 0); // the second video is still on screen
    EXPECT_TRUE(first->isDestroyed());
}

TEST_F(RewardedTest, ReloadsOnTheManagerAfterEachVideoAndBacksOffAfterFailures) {
    LoadedVideo();
    Answers a;
    WatchAndClose(a, 0);
    Step(3);
    EXPECT_EQ(Count("create", AdFormat::Rewarded), 2u); // a new video as soon as the old one closed

    // Failed loads: the first retry waits at least 1 s, the later ones longer.
    const std::vector<double> gaps = RetryGaps(AdFormat::Rewarded, "create", 5, false);
    ASSERT_EQ(gaps.size(), 5u);
    const size_t seen = Count("create", AdFormat::Rewarded);
    EXPECT_GE(gaps[0], 1.0);
    EXPECT_GT(gaps[4], gaps[0] * 4);

    // Offline: no attempt at all until the network is back.
    engine::Reachability::setTestOverride(false);
    net().fire(*net().latest(AdFormat::Rewarded),
               AdEvent::failedToLoad(engine::ad_error::Network, "offline"));
    StepSeconds(200);
    EXPECT_EQ(Count("create", AdFormat::Rewarded), seen);
    engine::Reachability::setTestOverride(true);
    StepSeconds(62);
    EXPECT_EQ(Count("create", AdFormat::Rewarded), seen + 1);
}

} // namespace
