// The prize screens' rewarded videos in the whole game scene, through the game's reward flow and the
// recording ad network: the flow reports each request, says why no video can be shown, pays a watched
// video once under its "You earned" box, and turns the wheel for a watched wheel video.
#include "progression_ui/menu_free_coin_gem.h"
#include "progression_ui/menu_wheel_spin.h"

#include "platform/ad_wrappers.h"
#include "platform/plugin_interface.h"

#include "menus/msg_box.h"

#include "engine/net/reachability.h"
#include "engine/services/analytics.h"
#include "engine/services/services.h"

#include "tests/progression_ui/progression_screens.h"

namespace {

using engine::AdFormat;

constexpr const char* BOX = "VideoRewardHelper/videoWatchedObject";

// No test seam is put in the slot here, so a press on a prize button runs through the game's own
// reward flow down to the recording network, which the tests then drive by firing ad events.
class PrizeVideos : public ProgressionScreens {
protected:
    // launchGame comes first because it builds a new harness and resets the game's statics, and
    // net() reaches the network through that harness. Initialization is completed without any
    // video being loaded; a test that wants one calls videoReady.
    void SetUp() override {
        ProgressionScreens::SetUp();
        launchGame();
        harness->step(3);
        engine::Reachability::setTestOverride(true);
        PluginInterface::AdsInstance()->Create();
        net().completeInitialization();
        harness->step(2);
    }
    engine::RecordingAdNetwork& net() { return *harness->services().ads; }
    // Answers the outstanding rewarded request as loaded, or does nothing when a video is already
    // there. A failed ASSERT leaves only this helper, so the test itself would run on.
    void videoReady() {
        if (PluginInterface::AdsInstance()->Rewarded().IsReady()) return;
        auto ad = net().latest(AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        net().fire(*ad, engine::AdEvent::loaded());
        harness->step(1);
    }
    // The player watches the video being shown to its end.
    void watch() {
        // The latest rewarded ad is taken as the one on screen, so the button must have been
        // clicked before this is called.
        auto video = net().latest(AdFormat::Rewarded);
        ASSERT_TRUE(video);
        // The reward comes before the close, as for a video seen to its end. The frames stepped
        // afterwards give the flow time to pay and raise its box before the test looks.
        net().fire(*video, engine::AdEvent::rewardEarned(1, "reward"), 3);
        net().fire(*video, engine::AdEvent::closed());
        harness->step(120);
    }
    // Counts since the harness was made, so a test compares the number before and after a press.
    size_t showCalls() {
        size_t n = 0;
        for (const auto& c : net().calls())
            if (c.what == "show" && c.format == AdFormat::Rewarded) ++n;
        return n;
    }
    // An empty slot counts the event under every slot name, which lets a test show that no other
    // slot was reported either.
    int events(std::string_view name, std::string_view slot = {}) const {
        int n = 0;
        for (const auto& e : harness->analytics().events())
            if (e.name == name && (slot.empty() || e.text("slot_name") == slot)) ++n;
        return n;
    }
};

TEST_F(PrizeVideos, AWatchedFreePageVideoIsPaidOnceUnderOneBoxAndOneReport) {
    const struct {
        const char* button;
        // Serves twice: as the slot_name of the video report and as the currency name of the
        // earnings report.
        const char* slot;
        int coins, gems;
        const char* text;
    } offers[] = {
        {"MenuFreeCoinGem//WatchVideoCoin", "coins", 1000, 0, "You earned 1000 Coins"},
        {"MenuFreeCoinGem//WatchVideoGem", "gems", 0, 1, "You earned  1 Gem"},
    };
    // Both offers run in one launch, so each round measures from fresh baselines instead of fixed
    // totals: the gems round expects coins + 0 and gems + 1, whatever the coins round left behind.
    for (const auto& o : offers) {
        menus().DisplayFreeCoinsGemsMenu();
        harness->step(30);
        // Needed in each round, because the previous round may have used up the loaded video.
        videoReady();
        const int coins = SaveData::Coins(), gems = SaveData::Gems();
        const int reports = events("RewardedVideo", o.slot), earnings = earned(o.slot);
        click(o.button);
        // The report belongs to the press, before anything is watched; the same count is checked
        // again after the payment.
        EXPECT_EQ(events("RewardedVideo", o.slot), reports + 1) << o.slot;
        EXPECT_FALSE(active(BOX)) << "nothing is shown before the video is watched";
        watch();
        EXPECT_EQ(SaveData::Coins(), coins + o.coins) << o.slot;
        EXPECT_EQ(SaveData::Gems(), gems + o.gems) << o.slot;
        EXPECT_EQ(earned(o.slot), earnings + 1) << o.slot;
        EXPECT_TRUE(active(BOX)) << o.slot;
        EXPECT_EQ(text(std::string(BOX) + "/backPanel/rewardText"), o.text);
        EXPECT_EQ(events("RewardedVideo", o.slot), reports + 1) << "one report for one video";

        // The back key closes the box first and leaves the page up; once closed the box stays closed.
        pressBack();
        EXPECT_FALSE(active(BOX));
        EXPECT_EQ(menus().PeekMenu(), engine::findObjectOfType<MenuFreeCoinGem>(true));
        // Another 60 frames would expose a second payment or a box that comes back after closing.
        harness->step(60);
        EXPECT_FALSE(active(BOX));
        EXPECT_EQ(SaveData::Coins(), coins + o.coins);
        EXPECT_EQ(SaveData::Gems(), gems + o.gems);
        menus().ClearToMainMenu();
        harness->step(30);
    }
}

TEST_F(PrizeVideos, AWheelVideoIsReportedOnceAndTurnsTheWheelWithoutTheBox) {
    MenuWheelSpin* wheel = engine::findObjectOfType<MenuWheelSpin>(true);
    ASSERT_TRUE(wheel);
    menus().DisplaySpinWheel();
    harness->step(30);
    videoReady();
    click("MenuWheelSpin//TapToSpin");
    // A plain 1 is enough here, since this is the first press after a fresh launch.
    EXPECT_EQ(events("RewardedVideo", "wheel_spin"), 1);
    watch();
    EXPECT_TRUE(wheel->hadFirstSpin) << "the watched video turns the wheel";
    EXPECT_FALSE(active(BOX));
    // Asked without a slot, so a report under any other name would fail it too.
    EXPECT_EQ(events("RewardedVideo"), 1);
}

TEST_F(PrizeVideos, OfflineTheWheelAndTheFreePageSayThereIsNoConnectionAndStillReport) {
    const struct {
        bool wheel;
        const char* button;
        const char* slot;
    } presses[] = {
        {true, "MenuWheelSpin//TapToSpin", "wheel_spin"},
        {false, "MenuFreeCoinGem//WatchVideoCoin", "coins"},
        {false, "MenuFreeCoinGem//WatchVideoGem", "gems"},
    };
    // A video is loaded before the connection goes, so the refusal can only come from being
    // offline and not from having nothing to show.
    videoReady();
    engine::Reachability::setTestOverride(false);
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button);
        if (p.wheel)
            menus().DisplaySpinWheel();
        else
            menus().DisplayFreeCoinsGemsMenu();
        harness->step(30);
        const int reports = events("RewardedVideo", p.slot), coins = SaveData::Coins();
        const size_t shows = showCalls();
        click(p.button);
        EXPECT_EQ(events("RewardedVideo", p.slot), reports + 1);
        // An ASSERT, because the next line reads through the current message.
        ASSERT_TRUE(ZXMsgBox::IsShowingDialog());
        EXPECT_EQ(ZXMsgBox::_Instance->CurrentMessage()->Message, "No Internet Connection");
        EXPECT_EQ(showCalls(), shows) << "no video offline";
        // The dialog is dismissed before the next round, which needs to see its own message.
        ZXMsgBox::_Instance->ButtonOk_OnClick();
        harness->step(2);
        EXPECT_EQ(SaveData::Coins(), coins);
        EXPECT_FALSE(active(p.wheel ? "MenuWheelSpin//intBlocker" : "MenuFreeCoinGem//intBlocker"));
        menus().ClearToMainMenu();
        harness->step(30);
    }
}

TEST_F(PrizeVideos, AWheelPressWithNoVideoIsStillReportedAndPaysNothing) {
    menus().DisplaySpinWheel();
    harness->step(30);
    const int coins = SaveData::Coins();
    // Checks the premise: SetUp completes the network's initialization but fires no loaded event.
    ASSERT_FALSE(PluginInterface::AdsInstance()->Rewarded().IsReady()) << "nothing loaded yet";
    click("MenuWheelSpin//TapToSpin");
    EXPECT_EQ(events("RewardedVideo", "wheel_spin"), 1);
    EXPECT_EQ(SaveData::Coins(), coins);
    EXPECT_FALSE(active(BOX));
}

} // namespace
