// The rewarded-video reward flow over the menus' message box and the recording ad network: what each
// request says when no video can be shown, what a completed video pays and stores at once, and that a
// video without its reward pays nothing and gives the screen back.
#include "platform_fixture.h"

#include "platform/platform_screens.h"

#include "menus/build_menus.h"
#include "menus/msg_box.h"

#include "progression/rewarded_video_seam.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/ui/ui_driver.h"

using engine::AdEvent;
using engine::AdFormat;
using engine::Prefs;

namespace {

// Sets up the menus, the reward helper and the two objects it switches in a scene of their own. A
// test asks for a video, plays it to its end with FinishVideo and then looks at balances, message
// box and screen.
class RewardFlow : public PlatformTest {
protected:
    // Does not call the base SetUp, which would boot the empty scene. The scene has to be
    // registered before Boot asks for it by name.
    void SetUp() override {
        engine::SceneManager::registerScene("platform_rewards", [](engine::Scene&) {
            MenuScene menus = BuildMenus();
            BuildVideoRewardHelper(menus.screens);
            engine::GameObject::create("Blocker")->setActive(false);
            engine::GameObject::create("BannerFrame");
        });
        Boot(engine::HarnessOptions{}, "platform_rewards");
        // Cached balances could come from an earlier engine, so they are dropped and read again
        // from the store.
        SaveData::ResetCaches();
        MakeAds();
        Step();
        m_helper = VideoRewardHelper::Instance();
        // The blocker starts inactive, so the plain search can miss it. The scene's own search
        // includes inactive objects.
        m_blocker = engine::findObject("Blocker")
                        ? engine::findObject("Blocker")
                        : engine::SceneManager::activeScene()->findIncludingInactive("Blocker");
        m_banner = engine::findObject("BannerFrame");
    }
    void LoadVideo() { Fire(AdFormat::Rewarded, AdEvent::loaded()); }
    // Plays the shown video to its close, with the reward or without.
    void FinishVideo(bool rewarded) {
        // The ad is held from the start, so both events reach the video that was shown even if a
        // new one is requested meanwhile.
        auto video = net().latest(AdFormat::Rewarded);
        // The reward has to come before the close, as a close without it counts as a failed video.
        // Its amount of 1 is not what the player gets: the coins case below pays 1000.
        if (rewarded) net().fire(*video, AdEvent::rewardEarned(1, "coins"), 3);
        net().fire(*video, AdEvent::closed());
        StepSeconds(2);
    }
    // Gives an empty string when there is no box or no current message, so a comparison fails
    // cleanly instead of crashing.
    std::string BoxMessage() {
        ZXMsgBox* box = ZXMsgBox::_Instance;
        return box && box->CurrentMessage() ? box->CurrentMessage()->Message : std::string();
    }
    int RewardedVideoEvents() {
        int n = 0;
        for (const auto& e : h().analytics().events())
            if (e.name == "RewardedVideo") ++n;
        return n;
    }

    VideoRewardHelper* m_helper = nullptr;
    engine::GameObject* m_blocker = nullptr;
    engine::GameObject* m_banner = nullptr;
    engine::UiDriver m_ui;
};

TEST_F(RewardFlow, NoVideoToShowSaysWhyAndStillReports) {
    engine::Reachability::setTestOverride(false);
    m_helper->WatchVideoCoins(m_blocker, m_banner);
    Step(2);
    EXPECT_EQ(BoxMessage(), "No Internet Connection");
    // The request is reported even though no video was shown.
    EXPECT_EQ(RewardedVideoEvents(), 1);
    // The first box has to be answered, since a request made while a box is up adds no second one.
    ZXMsgBox::_Instance->FinishMsgDialog(ZXMsgBoxResponse::OK);
    Step(2);
    engine::Reachability::setTestOverride(true);
    // Now online, but LoadVideo was not called, so the reason changes from the connection to the
    // missing video.
    m_helper->WatchVideoGems(m_blocker, m_banner);
    Step(2);
    EXPECT_EQ(BoxMessage(), "No Video Available");
    m_helper->WatchVideoGems(m_blocker, m_banner); // a box is up: no second one queued
    EXPECT_EQ(ZXMsgBox::_Instance->QueuedCount(), 0u);
    EXPECT_EQ(SaveData::Gems(), 5);
}

TEST_F(RewardFlow, CompletedVideosPayAndStoreAtOnce) {
    struct Case {
        RewardType kind;
        int runCoins;
        int coins, gems;
        const char* text;
        const char* currency;
    };
    // Balances start at 0 coins and 5 gems. Doubling pays the run's coins once more, so 37
    // collected adds 37, and a run with none still shows its text and logs its event. One gem
    // makes 6.
    const Case cases[] = {
        {RewardType::Coins, 0, 1000, 5, "You earned 1000 Coins", "coins"},
        {RewardType::DoubleCoins, 37, 37, 5, "You earned 37 Coins", "double_coins"},
        {RewardType::DoubleCoins, 0, 0, 5, "You earned 0 Coins", "double_coins"},
        {RewardType::Gems, 0, 0, 6, "You earned  1 Gem", "gems"},
    };
    for (const Case& c : cases) {
        // Called by hand to give each case a new engine and fresh balances. Otherwise the 1000
        // coins of the first case would be added to the second.
        TearDown();
        SetUp();
        TempData::CoinsCollectedOnRun = c.runCoins;
        LoadVideo();
        if (c.kind == RewardType::Coins)
            m_helper->WatchVideoCoins(m_blocker, m_banner);
        else if (c.kind == RewardType::DoubleCoins)
            m_helper->WatchVideoDoubleCoins(m_blocker, m_banner);
        else
            m_helper->WatchVideoGems(m_blocker, m_banner);
        // The blocker goes up with the request and must stay up until the video has closed.
        EXPECT_TRUE(m_blocker->activeSelf()) << c.text;
        FinishVideo(true);
        EXPECT_FALSE(m_blocker->activeSelf()) << c.text;
        EXPECT_EQ(SaveData::Coins(), c.coins) << c.text;
        EXPECT_EQ(SaveData::Gems(), c.gems) << c.text;
        // Stored, not only in the cache.
        SaveData::ResetCaches();
        // With the cache dropped, this value comes from the store, so the payment was saved
        // without waiting for a later save.
        EXPECT_EQ(SaveData::Coins(), c.coins) << c.text;
        EXPECT_EQ(m_ui.text("VideoRewardHelper/videoWatchedObject/backPanel/rewardText"), c.text);
        EXPECT_TRUE(m_ui.active("VideoRewardHelper/videoWatchedObject"));
        bool earned = false;
        for (const auto& e : h().analytics().events())
            earned |= e.kind == engine::AnalyticsKind::EarnCurrency &&
                      e.text("virtual_currency_name") == c.currency;
        EXPECT_TRUE(earned) << c.text;
        // Put back by hand, so that a later test does not start with this run's coins.
        TempData::CoinsCollectedOnRun = 0;
    }
}

TEST_F(RewardFlow, AVideoWithoutItsRewardPaysNothingAndFreesTheScreen) {
    LoadVideo();
    m_helper->WatchVideoCoins(m_blocker, m_banner);
    FinishVideo(false);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_FALSE(m_blocker->activeSelf());
    EXPECT_FALSE(m_ui.active("VideoRewardHelper/videoWatchedObject"));
    // The log line shows that the helper took the failure path, and that the unpaid coins do not
    // come from the request being ignored.
    EXPECT_TRUE(m_log.contains("Rewarded failed"));
}

TEST_F(RewardFlow, TheWheelsVideoLogsOnceAndPaysNothingUntilTheWheelExists) {
    // Two full videos are played with no wheel installed. The second shows that the message is not
    // repeated.
    for (int i = 0; i < 2; ++i) {
        LoadVideo();
        m_helper->WatchVideoSpinWheel(m_blocker, m_banner);
        FinishVideo(true);
    }
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(SaveData::Gems(), 5);
    EXPECT_FALSE(m_ui.active("VideoRewardHelper/videoWatchedObject"));
    size_t lines = 0;
    for (const auto& m : m_log.messages())
        lines += m.text.find("prize wheel") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
    struct Wheel : PrizeWheelSpin {
        int spins = 0;
        void StartWheelSpin() override { ++spins; }
    } wheel;
    // Installed for the rest of the test only. It is declared after the wheel and so destroyed
    // before it, which keeps the slot from pointing at a dead object.
    engine::SlotInstall<PrizeWheelSpin> installed{&wheel};
    LoadVideo();
    m_helper->WatchVideoSpinWheel(m_blocker, m_banner);
    FinishVideo(true);
    // Only the video watched after the wheel was installed spins it. The two earlier ones are not
    // made up for.
    EXPECT_EQ(wheel.spins, 1);
}

} // namespace
