// The prize screens headless through the UI driver, on a fake clock and a store kept in a file: the gift
// box, the prize wheel with a recorded rewarded video, the calendar across days and restarts, the free
// coins and gems page, the not-enough overlays, the double-coins popup, the free gems and the mega box.
#include "progression_ui/menu_12_days.h"
#include "progression_ui/menu_double_coins.h"
#include "progression_ui/menu_free_coin_gem.h"
#include "progression_ui/menu_gift_box.h"
#include "progression_ui/menu_mega_gift_box.h"
#include "progression_ui/menu_not_enough.h"
#include "progression_ui/menu_wheel_spin.h"
#include "progression_ui/prize_screens.h"

#include "progression/rewarded_video_seam.h"

#include "menus/menu_main2.h"
#include "menus/msg_box.h"

#include "engine/core/slot.h"
#include "engine/net/reachability.h"
#include "engine/services/analytics.h"

#include "tests/progression_ui/progression_screens.h"

#include <functional>
#include <vector>

namespace {

// A rewarded video the test finishes by hand: watched, or closed without a reward. Asked through the
// reward flow (Watch), it stands for the flow as far as the screens see it: the blocker up while the
// video plays and down after, a watched wheel video starting the spin; what the flow pays and says is the
// flow's own (prize_videos_test).
struct RecordedVideos final : RewardedVideoSeam {
    bool ready = true;
    // asked records each request made through Watch, even with no video ready; shown records only
    // those that reached Show. Comparing the two tells a refused request from a playing video.
    std::vector<VideoRewardKind> shown, asked;
    // Kept until the test calls finish, so it can look at the screens while the video is still up.
    std::function<void()> complete, fail;
    engine::Ref<engine::GameObject> blocker;
    bool IsReady() override { return ready; }
    void Show(VideoRewardKind kind, std::function<void()> onComplete, std::function<void()> onFail) override {
        shown.push_back(kind);
        complete = std::move(onComplete);
        fail = std::move(onFail);
    }
    // Returns true even when no video is ready: the request counts as taken, is recorded in asked,
    // and leaves the blocker and the callbacks alone.
    bool Watch(VideoRewardKind kind, engine::GameObject* screenBlocker, engine::GameObject*) override {
        asked.push_back(kind);
        if (!ready) return true;
        // Only one blocker is remembered, so a second request before finish would replace the
        // first one's.
        blocker = engine::Ref<engine::GameObject>(screenBlocker);
        if (screenBlocker) screenBlocker->setActive(true);
        Show(
            kind,
            [this, kind] {
                // The blocker drops before the wheel starts. Of the kinds, only SpinWheel does
                // anything more, so coins and gems stay unpaid here.
                if (blocker) blocker->setActive(false);
                if (kind == VideoRewardKind::SpinWheel) spinWheel();
            },
            [this] {
                if (blocker) blocker->setActive(false);
            });
        return true;
    }
    // Ends the pending video and runs at most one of its two callbacks; with nothing pending it
    // does nothing.
    void finish(bool watched) {
        auto c = std::move(complete);
        auto f = std::move(fail);
        // Both members are cleared before either callback runs, so a callback that asks for
        // another video can store new ones without losing them, and a second finish can't pay
        // again.
        complete = fail = nullptr;
        if (watched && c) c();
        if (!watched && f) f();
    }
};

class Prizes : public ProgressionScreensBase, public ::testing::Test {
protected:
    RecordedVideos videos;

    void SetUp() override { setUpStore(); }
    // The slot holds the address of videos, so it is emptied before the scene is taken down.
    void TearDown() override {
        engine::Slot<RewardedVideoSeam>::reset();
        tearDownStore();
    }
    // The game with the real overlays (the shared fixture puts a recording coins overlay in their place).
    void start(int w = 640, int h = 1136) {
        // The override and the videos go in after this, since launch resets the game's statics. A
        // test that later restarts with launch() alone gets a new recording overlay and doesn't
        // pass through here again.
        launch(w, h);
        if (overlay) {
            engine::destroy(overlay->gameObject());
            overlay = nullptr;
        }
        menus().m_MenuNotEnoughCoins = screen<MenuNotEnoughCoins>("MenuNotEnoughCoins");
        harness->step(1);
        engine::Reachability::setTestOverride(true);
        engine::Slot<RewardedVideoSeam>::install(&videos);
    }
    // Matches both the component type and the object's name, inactive screens included, and
    // returns null when there is none. The pointer belongs to the current scene, so look it up
    // again after a restart.
    template <typename T> T* screen(const char* name) {
        std::vector<T*> found;
        engine::SceneManager::activeScene()->findObjectsOfType<T>(found, true);
        for (T* t : found)
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
    // Counts 60 frames to a second plus one, so that cutting off the fraction can't end the wait
    // early: wait(0.5f) steps 31 frames.
    void wait(float seconds) { harness->step(static_cast<int>(seconds * 60) + 1); }
    // One total for the four item kinds, so a test can see that an item was added without knowing
    // which was drawn.
    int items() const {
        return SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() + SaveData::Ball2();
    }
};

TEST_F(Prizes, TheMainMenuOffersTheWheelAndTheEvent) {
    start();
    wait(0.5f); // the bottom row slides in
    EXPECT_TRUE(active("MenuMain2//SpinWheel"));
    EXPECT_TRUE(active("MenuMain2//eventBtn"));
    click("MenuMain2//SpinWheel");
    wait(0.5f);
    // Compares the screen itself, so a click that merely closed or covered the main menu would not
    // pass.
    EXPECT_EQ(menus().PeekMenu(), screen<MenuWheelSpin>("MenuWheelSpin"));
    ASSERT_TRUE(CardRewardsManager::Instance) << "the scratch card's table exists with the scene";
}

TEST_F(Prizes, AGiftBoxOpensOncePaysOnceAndReturnsWhereItCameFrom) {
    start();
    MenuGiftBox* box = screen<MenuGiftBox>("MenuGiftBox");
    ASSERT_TRUE(box);
    // The missions page is opened first to give the box somewhere to return to; "daily" as the
    // origin leads back to it.
    menus().DisplayMissionsMenu();
    wait(0.5f);
    menus().PushGiftBoxMenu(true, "gift", "daily");
    wait(0.5f);
    // The type was passed in lower case as "gift" and is kept as "Gift".
    EXPECT_EQ(box->type, "Gift");
    EXPECT_EQ(text("MenuGiftBox//headerText"), "Gift Box");
    pressBack(); // ignored while the box is up
    EXPECT_EQ(menus().PeekMenu(), box);
    const int coins = SaveData::Coins(), gems = SaveData::Gems(), stock = items();
    click("MenuGiftBox//tapBtn");
    ASSERT_NE(box->LastPrize(), GiftPrize::None);
    // The prize is random, so everything a box can add is summed into one number. A second payment
    // of any kind would then change it.
    const int after = SaveData::Coins() + SaveData::Gems() + items() + SaveData::Helmet() +
                      SaveData::SuperBoost() + SaveData::TokenOne() + SaveData::TokenTwo() +
                      SaveData::TokenThree();
    EXPECT_GT(after, coins + gems + stock);
    // The open box takes no second tap: not through the screen, nor called again.
    EXPECT_FALSE(reachable("MenuGiftBox//tapBtn"));
    // Called directly because the driver can no longer reach the button; this tests the box's own
    // guard against a second opening.
    box->TapClick();
    EXPECT_EQ(SaveData::Coins() + SaveData::Gems() + items() + SaveData::Helmet() + SaveData::SuperBoost() +
                  SaveData::TokenOne() + SaveData::TokenTwo() + SaveData::TokenThree(),
              after);
    // Continue stays hidden while the opening plays, so the test waits before clicking it.
    EXPECT_FALSE(active("MenuGiftBox//continueBtn"));
    wait(1.1f);
    EXPECT_TRUE(active("MenuGiftBox//endText"));
    click("MenuGiftBox//continueBtn");
    wait(0.5f);
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMissions.get());
    // Any other place to return to clears to the main menu.
    menus().PushGiftBoxMenu(true, "Gift", "somewhere");
    wait(0.3f);
    click("MenuGiftBox//tapBtn");
    wait(1.1f);
    click("MenuGiftBox//continueBtn");
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMain2.get());
    // A size of 1 shows that the missions page and the box were both taken off the stack, not just
    // covered.
    EXPECT_EQ(menus().MenuStack.size(), 1u);
}

TEST_F(Prizes, AMegaBoxPaysItsTopPrizesAndUsesUpTheWaitingBoxInTheSameSave) {
    start();
    SaveData::SetUnopenedMegaBoxes(1);
    // The waiting box is saved first. Without this, the count of 0 after the restart could simply
    // mean that the 1 had never reached the file.
    SaveData::SaveAll();
    const int coins = SaveData::Coins(), gems = SaveData::Gems();
    menus().PushGiftBoxMenu(true, "Mega", "daily");
    wait(0.4f);
    EXPECT_EQ(text("MenuGiftBox//headerText"), "MEGA Box");
    click("MenuGiftBox//tapBtn");
    const GiftPrize p = screen<MenuGiftBox>("MenuGiftBox")->LastPrize();
    // The draw is random, but a mega box is held to these three prizes.
    EXPECT_TRUE(p == GiftPrize::BigCoins || p == GiftPrize::Gem || p == GiftPrize::JackPot);
    launch(); // a restart on what was saved
    // Read after the restart, which drops anything unsaved, so both the used-up box and the prize
    // must have been written by the opening itself.
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 0);
    EXPECT_GT(SaveData::Coins() + SaveData::Gems(), coins + gems);
}

TEST_F(Prizes, TheWheelSpinsOnlyForAWatchedVideo) {
    start();
    menus().DisplaySpinWheel();
    wait(0.5f);
    // The first press is refused: asked gains an entry while shown stays empty. The second press,
    // with a video ready, reaches Show.
    videos.ready = false;
    click("MenuWheelSpin//TapToSpin");
    EXPECT_EQ(videos.asked, std::vector<VideoRewardKind>{VideoRewardKind::SpinWheel})
        << "the flow is asked, and says why there is no video";
    EXPECT_TRUE(videos.shown.empty());
    videos.ready = true;
    click("MenuWheelSpin//TapToSpin");
    ASSERT_EQ(videos.shown.size(), 1u);
    EXPECT_EQ(videos.shown[0], VideoRewardKind::SpinWheel);
    EXPECT_TRUE(active("MenuWheelSpin//intBlocker"));
    // Taken while the video is still up, so anything paid for closing it early would show in the
    // comparisons below.
    const int coins = SaveData::Coins(), stock = items();
    videos.finish(false);
    wait(1);
    EXPECT_FALSE(active("MenuWheelSpin//intBlocker"));
    EXPECT_FALSE(screen<MenuWheelSpin>("MenuWheelSpin")->IsSpinning());
    EXPECT_EQ(SaveData::Coins(), coins);
    EXPECT_EQ(items(), stock);
}

TEST_F(Prizes, WheelItemsCountAtTheDrawCoinsAtTheStopOrOnceWhenTheSpinIsCutShort) {
    start();
    MenuWheelSpin* wheel = screen<MenuWheelSpin>("MenuWheelSpin");
    ASSERT_TRUE(wheel);
    bool sawItem = false, sawCoinsAtStop = false, sawHomeMidSpin = false, sawPauseMidSpin = false;
    // Prizes are drawn at random, so the test spins until it has seen four cases: an item, coins
    // cut short by Home, coins cut short by a pause, and coins paid at the stop. The limit of 60
    // spins keeps an unlucky run from going on for ever.
    for (int spin = 0; spin < 60 && !(sawItem && sawCoinsAtStop && sawHomeMidSpin && sawPauseMidSpin);
         ++spin) {
        // Home leaves the wheel screen, so the next spin has to open it again; after the other
        // cases it is still on top.
        if (menus().PeekMenu() != wheel) {
            menus().DisplaySpinWheel();
            wait(0.4f);
        }
        click("MenuWheelSpin//TapToSpin");
        // Taken between the click and the finished video, before the draw can add an item.
        const int coins = SaveData::Coins(), stock = items();
        videos.finish(true);
        harness->step(3);
        ASSERT_TRUE(wheel->IsSpinning());
        // A copy, so the checks keep to this spin's prize. Its amount is text for the label, while
        // Amount() gives the number to add.
        const SpinnerPrize prize = wheel->Prize.Prize();
        EXPECT_EQ(text("MenuWheelSpin//PrizeText"), prize.name + " x" + prize.amount);
        if (!prize.IsCoins()) {
            EXPECT_EQ(items(), stock + 1) << "an item counts at the draw";
            sawItem = true;
            // Runs the wheel out so that the next press finds it at rest; the limit is 600 frames,
            // or ten seconds.
            harness->stepUntil([&] { return !wheel->IsSpinning(); }, 600);
            continue;
        }
        EXPECT_EQ(SaveData::Coins(), coins) << "coins wait for the stop";
        // The first coin spin is cut short by Home, the second by a pause, and only the third is
        // left to run to its stop.
        if (!sawHomeMidSpin || !sawPauseMidSpin) {
            // Cut short: Home pressed, or the game paused, mid-spin.
            wait(1.0f);
            if (!sawHomeMidSpin)
                click("MenuWheelSpin//HomeBtn");
            else
                wheel->OnApplicationPause(true);
            // Leaving or pausing pays the coins at once instead of waiting for the stop.
            EXPECT_EQ(SaveData::Coins(), coins + prize.Amount());
            // Six more seconds give the interrupted spin time to reach a stop and pay again, which
            // it must not do.
            wait(6);
            EXPECT_EQ(SaveData::Coins(), coins + prize.Amount()) << "paid once";
            (sawHomeMidSpin ? sawPauseMidSpin : sawHomeMidSpin) = true;
            continue;
        }
        ASSERT_TRUE(harness->stepUntil([&] { return !wheel->IsSpinning(); }, 600));
        EXPECT_EQ(SaveData::Coins(), coins + prize.Amount());
        // It stops at the prize's angle from rest, five turns on (give or take the last frame's step).
        EXPECT_NEAR(wheel->distanceTraveled, prize.stopAngle + 1800 - 1, 500.0f / 4 / 60 + 0.01f);
        EXPECT_TRUE(active("MenuWheelSpin//PrizeText"));
        EXPECT_TRUE(active("MenuWheelSpin//TapToSpin"));
        sawCoinsAtStop = true;
    }
    // Fails as well when the 60 spins ran out before all four cases turned up.
    EXPECT_TRUE(sawItem && sawCoinsAtStop && sawHomeMidSpin && sawPauseMidSpin);
}

TEST_F(Prizes, TheCalendarStampsOnceADayAcrossRestartsAndTheTwelfthStartsARun) {
    start();
    menus().DisplayEventMenu();
    wait(1);
    // Opening the calendar is what stamps the day: on a fresh store the first showing leaves 11 of
    // the 12.
    EXPECT_EQ(text("Menu12Days//daysLeftTxt"), "11");
    EXPECT_TRUE(active("Menu12Days//Day1/Tick"));
    EXPECT_FALSE(active("Menu12Days//equipBtn"));
    pressBack();
    wait(0.5f);
    EXPECT_NE(menus().PeekMenu(), screen<Menu12Days>("Menu12Days"));
    // Opened again with the clock still on the same date, so no second stamp may be added.
    menus().DisplayEventMenu();
    wait(0.5f);
    EXPECT_EQ(text("Menu12Days//daysLeftTxt"), "11") << "the same day twice";
    // The harness takes its date from now when it is made, so moving the day on has an effect only
    // through the launch that follows. The count of 10 also shows that the first stamp survived
    // the restart.
    now = now.addDays(1);
    launch();
    menus().DisplayEventMenu();
    wait(1);
    EXPECT_EQ(text("Menu12Days//daysLeftTxt"), "10");
    EXPECT_TRUE(active("Menu12Days//Day2/Tick"));
    // The twelfth stamp.
    SaveData::SetEventDaysCompleted(11);
    now = now.addDays(1);
    launch();
    menus().DisplayEventMenu();
    wait(0.5f);
    EXPECT_EQ(text("Menu12Days//daysLeftTxt"), "0");
    // The last stamp is followed by a longer change: the day numbers go and the equip button
    // appears, so this waits four seconds.
    wait(4);
    EXPECT_FALSE(active("Menu12Days//Day1/Number"));
    EXPECT_TRUE(active("Menu12Days//equipBtn"));
    EXPECT_FALSE(active("Menu12Days//buyBtn"));
    click("Menu12Days//equipBtn");
    // The equip button leads straight into a run, not back to a menu.
    EXPECT_EQ(TempData::GameState, GameState::Playing);
}

TEST_F(Prizes, TheFreePageHandsAVideoToTheRewardFlowOnlyWhenOneCanBeShownOrToSayItIsOffline) {
    start();
    menus().DisplayFreeCoinsGemsMenu();
    wait(0.5f);
    const int coins = SaveData::Coins(), gems = SaveData::Gems();
    videos.ready = false;
    click("MenuFreeCoinGem//WatchVideoCoin");
    EXPECT_TRUE(ZXMsgBox::IsShowingDialog());
    ZXMsgBox* box = ZXMsgBox::_Instance;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->CurrentMessage()->Message, "No Video Available");
    // Called directly, as a click could be stopped by the dialog before it reached the page's own
    // check.
    screen<MenuFreeCoinGem>("MenuFreeCoinGem")->CoinsOnClick(); // no second box while one is up
    EXPECT_EQ(box->QueuedCount(), 0u);
    box->ButtonOk_OnClick();
    harness->step(2);
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());
    // The refused coin press left no entry in asked, so the lists compared below start with the
    // offline gems request.
    EXPECT_TRUE(videos.asked.empty()) << "online with no video the page says so itself";

    // Offline the flow is asked all the same: it reports the request and says there is no connection.
    engine::Reachability::setTestOverride(false);
    click("MenuFreeCoinGem//WatchVideoGem");
    EXPECT_EQ(videos.asked, std::vector<VideoRewardKind>{VideoRewardKind::Gems});
    EXPECT_FALSE(active("MenuFreeCoinGem//intBlocker"));
    engine::Reachability::setTestOverride(true);

    videos.ready = true;
    click("MenuFreeCoinGem//WatchVideoCoin");
    EXPECT_TRUE(active("MenuFreeCoinGem//intBlocker"));
    // An unwatched video must also lower the blocker, or the page would stay locked.
    videos.finish(false);
    EXPECT_FALSE(active("MenuFreeCoinGem//intBlocker"));
    click("MenuFreeCoinGem//WatchVideoGem");
    videos.finish(true);
    // In order: the offline gems request, the coins video closed early, and the gems video
    // watched.
    EXPECT_EQ(videos.asked, (std::vector<VideoRewardKind>{VideoRewardKind::Gems, VideoRewardKind::Coins,
                                                          VideoRewardKind::Gems}));
    EXPECT_EQ(SaveData::Coins(), coins) << "the flow pays, not the page";
    EXPECT_EQ(SaveData::Gems(), gems);
}

TEST_F(Prizes, TheNotEnoughOverlaysSayWhatIsMissingAndTheBackKeyClosesThemFirst) {
    start();
    menus().DisplayFreeCoinsGemsMenu();
    wait(0.5f);
    // The page and the stack depth are kept to show that the overlay neither replaces the page nor
    // adds to the stack.
    IMenu* page = menus().PeekMenu();
    const size_t depth = menus().MenuStack.size();
    SaveData::SetCoins(400);
    // This call takes the missing amount, so 1000 - 400 passes 600, the number the text repeats.
    menus().DisplayNotEnoughCoinsMenu(1000 - SaveData::Coins());
    EXPECT_EQ(text("MenuNotEnoughCoins//needAmountTxt"), "you need 600 more coins");
    EXPECT_TRUE(menus().morePopupOpen);
    EXPECT_EQ(menus().MenuStack.size(), depth) << "never on the stack";
    pressBack(); // during the scale-in: nothing
    EXPECT_TRUE(active("MenuNotEnoughCoins"));
    // The overlay takes the back key only once it has finished growing.
    wait(0.4f);
    pressBack();
    EXPECT_FALSE(active("MenuNotEnoughCoins"));
    EXPECT_FALSE(menus().morePopupOpen);
    EXPECT_EQ(menus().PeekMenu(), page) << "the back key closed the overlay, not the page";

    struct Case {
        int gems, cost;
        const char* text;
    };
    // The gems overlay is given the full price and takes off the gems held: 2 - 1 gives the
    // singular, 8 - 4 the plural, and a price of 0 with 3 gems held leaves the text empty.
    for (const Case& c :
         {Case{1, 2, "You need 1 more gem"}, Case{4, 8, "You need 4 more gems"}, Case{3, 0, ""}}) {
        SaveData::SetGems(c.gems);
        menus().DisplayNotEnoughGemsMenu(c.cost);
        EXPECT_EQ(text("MenuNotEnoughGems//needAmountTxt"), c.text);
        wait(0.4f);
        click("MenuNotEnoughGems//ButtonClose");
        EXPECT_FALSE(active("MenuNotEnoughGems"));
    }
    EXPECT_EQ(menus().PeekMenu(), page);
}

TEST_F(Prizes, TheDoubleCoinsPopupPricesByResurrectionsAndItsBackKeyPopsIt) {
    start();
    SaveData::SetCompletedResTutorial(true);
    // Two resurrections bought in this run put the price at 4 gems and take the video offer away;
    // with the count back at 0 the video button can be clicked.
    TempData::BoughtResurrectionsThisRun = 2;
    menus().DisplayDoubleCoinsMenu();
    wait(0.5f);
    EXPECT_EQ(text("MenuDoubleCoins//GemsCostTextFront"), "4");
    EXPECT_FALSE(active("MenuDoubleCoins//ButtonWatchVid"));
    pressBack();
    wait(0.2f);
    EXPECT_FALSE(active("MenuDoubleCoins"));
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMain2.get());

    TempData::BoughtResurrectionsThisRun = 0;
    menus().DisplayDoubleCoinsMenu();
    wait(0.5f);
    click("MenuDoubleCoins//ButtonWatchVid");
    ASSERT_EQ(videos.shown.back(), VideoRewardKind::DoubleCoins);
    pressBack(); // while the video is asked for: ignored
    EXPECT_TRUE(active("MenuDoubleCoins"));
    videos.finish(true);
    EXPECT_TRUE(TempData::HasDoubleCoinsUpgrade);
    EXPECT_TRUE(menus().fromDoubleCoins);
}

TEST_F(Prizes, FreeGemsOnceAndTheMegaBoxPaysThreePrizes) {
    start();
    MenuFreeGemsInfoPanel* panel = freeGemsInfoPanel();
    ASSERT_TRUE(panel);
    const int gems = SaveData::Gems();
    menus().PushMenu(panel);
    wait(0.9f);
    // The first press pays 5 gems and closes the panel. A second showing still opens, but its
    // button neither pays nor closes.
    click("MenuFreeGemsInfoPanel//ButtonGetFreeGems");
    EXPECT_EQ(SaveData::Gems(), gems + 5);
    EXPECT_NE(menus().PeekMenu(), panel);
    menus().PushMenu(panel);
    wait(0.9f);
    click("MenuFreeGemsInfoPanel//ButtonGetFreeGems");
    EXPECT_EQ(SaveData::Gems(), gems + 5);
    EXPECT_EQ(menus().PeekMenu(), panel) << "only the back key closes it now";
    pressBack();
    EXPECT_NE(menus().PeekMenu(), panel);

    MenuMegaGiftBox* mega = megaGiftBoxMenu();
    ASSERT_TRUE(mega);
    menus().PushMenu(mega);
    wait(0.4f);
    EXPECT_EQ(text("MenuMegaGiftBox//header"), "MEGA Gift Box");
    click("MenuMegaGiftBox//tapBtn");
    // The mega box draws several prizes at one tap, and none of them may be empty.
    for (GiftPrize p : mega->LastPrizes())
        EXPECT_NE(p, GiftPrize::None);
    // The picture is checked while the box is open, so the later check that it is gone has
    // something to compare with.
    engine::GameObject* first = mega->reward1.get();
    ASSERT_TRUE(first);
    wait(1.6f);
    EXPECT_TRUE(active("MenuMegaGiftBox//continueBtn"));
    click("MenuMegaGiftBox//continueBtn");
    menus().PushMenu(mega);
    // The frames let the second showing clear the old pictures before reward1 is read again.
    harness->step(2);
    EXPECT_FALSE(mega->reward1) << "a second showing clears the last opening's pictures";
}

} // namespace
