// The loop of the game as a player plays it, headless: Play, crash on the fixture level, the offer, skip
// or revive, the tally, Play again; pause and home; a scratch card.
#include "tests/menus/in_run/flow/in_run_fixture.h"

#include "menus/in_run/hud_text.h"

#include <cmath>

namespace {

constexpr const char* PLAY = "MenuMain2/bottomPanel/playBtn";
constexpr const char* SKIP = "MenuResurrection/SkipButton";
// Also the prefix for the button's price label, which is read as a child of this path.
constexpr const char* GEMS = "MenuResurrection/ScaleParent/buttonSaveMe";
constexpr const char* VIDEO = "MenuResurrection/ScaleParent/buttonWatchVid";
constexpr const char* AGAIN = "MenuDeath/PlayButton";

// Formats expected numbers with the HUD's own formatter, so the comparison does not depend on
// separators written by hand. The text is copied into a string before the local buffer goes away.
std::string n0(int64_t v) {
    hud::NumberBuffer b;
    return std::string(hud::FormatN0(v, b));
}

TEST_F(InRunTest, FiveRoundsFromTheMainMenuCountEachRunOnceAndTheFourthTakesTheHouseAd) {
    ads.interstitialReady = true;
    ads.houseAd = true;
    ASSERT_TRUE(boot());
    // A running total: each round adds its own coins, so a run banked twice or not at all shows up
    // in that round.
    int coins = SaveData::Coins();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        // The first run starts from the main menu, later ones from the death screen. Both ways
        // must end in the same two-entry stack, so no menus pile up from round to round.
        engine::UiResult r = click(round == 1 ? PLAY : AGAIN);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(stackNames(), (std::vector<std::string>{"MenuMain2", "MenuPlay"}));
        ASSERT_TRUE(untilOffer());
        // 20 frames cover the 0.3 s scale-in, which takes 18.
        harness->step(20); // the offer scales in
        r = click(SKIP);
        ASSERT_TRUE(r) << r.message;
        ASSERT_TRUE(until([&] { return deathUp(); }, 10));
        // Read while the death screen is up, since the next Play starts a new run with its own
        // count.
        const int runCoins = TempData::CoinsCollectedOnRun;
        coins += runCoins;
        if (round % 4 != 0) {
            // The house ad replaces each fourth advert. Rounds 1, 2 and 3 expect 1, 2 and 3
            // interstitials, round 4 adds none, and round 5 expects 5 - 5 / 4 = 4.
            EXPECT_EQ(ads.interstitials, round - round / 4);
            EXPECT_TRUE(active("MenuDeath/intBlocker"));
            harness->step(5);
            // Calling an empty std::function throws, so the test first makes sure that the death
            // screen really handed one over.
            ASSERT_TRUE(ads.closeInterstitial);
            ads.closeInterstitial();
        } else {
            EXPECT_EQ(ads.interstitials, 3) << "no interstitial on the fourth showing";
            ASSERT_TRUE(active("MenuDeath/fullScreenHouseAd"));
            r = click("MenuDeath/fullScreenHouseAd/fullScreenAdCloseButton");
            ASSERT_TRUE(r) << r.message;
        }
        // The flag comes up once the tally has been shown, so the final numbers can be read from
        // the labels after it.
        ASSERT_TRUE(until([] { return TempData::HasSeenDeathScreenThisRun; }, 600));
        EXPECT_EQ(text("MenuDeath/TallyWindow/ScoreValueRow/ScoreValue"),
                  n0(static_cast<int64_t>(TempData::ScoreThisRun)));
        EXPECT_EQ(text("MenuDeath/TallyWindow/CoinsValueRow/CoinsValue"), n0(runCoins));
        EXPECT_EQ(SaveData::TotalRuns(), round);
        EXPECT_EQ(SaveData::Coins(), coins) << "the run's coins are banked once";
    }
    // A sixth start, to show that the fifth death screen also closes cleanly and the game is
    // playing again.
    ASSERT_TRUE(click(AGAIN));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"MenuMain2", "MenuPlay"}));
    EXPECT_EQ(TempData::GameState, GameState::Playing);
}

TEST_F(InRunTest, TheOfferEndsFourAndAHalfSecondsAfterItsScaleInAndThreeTimesFasterHeld) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click(PLAY));
    ASSERT_TRUE(untilOffer());
    int64_t opened = harness->frame();
    ASSERT_TRUE(until([&] { return deathUp(); }));
    // (0.3 + 4.5) * 60 is 288 frames. The tolerance of 3 allows for the frames lost between the
    // event and the poll that sees it.
    EXPECT_NEAR(harness->frame() - opened, (0.3 + 4.5) * 60, 3);

    // The Play button is used only after the advert step is over and the tally has begun.
    ASSERT_TRUE(until([&] { return death().TallyStarted(); }));
    ASSERT_TRUE(click(AGAIN));
    ASSERT_TRUE(untilOffer());
    opened = harness->frame();
    // The press is never released, so the faster rate holds for the whole countdown. Only the 4.5
    // s shrink, to 1.5 s; the scale-in keeps its 0.3 s, which gives 108 frames.
    offer().SpeedPressed();
    ASSERT_TRUE(until([&] { return deathUp(); }));
    EXPECT_NEAR(harness->frame() - opened, (0.3 + 1.5) * 60, 3);
}

TEST_F(InRunTest, GemRevivesCostOneThenTwo) {
    ASSERT_TRUE(boot());
    // Enough for both purchases, which cost 1 + 2 = 3 gems.
    SaveData::SetGems(10);
    ASSERT_TRUE(click(PLAY));
    // Both revives happen in one run: the runner reaches an obstacle again, and the offer comes
    // back with the higher price.
    for (int bought = 0; bought < 2; ++bought) {
        SCOPED_TRACE(bought);
        ASSERT_TRUE(untilOffer());
        harness->step(20);
        EXPECT_EQ(text(std::string(GEMS) + "/gemsCostTextFront"), bought == 0 ? "1" : "2");
        const int gems = SaveData::Gems();
        engine::UiResult r = click(GEMS);
        ASSERT_TRUE(r) << r.message;
        // The price charged must be the price that the label showed before the click.
        EXPECT_EQ(SaveData::Gems(), gems - (bought == 0 ? 1 : 2));
        EXPECT_EQ(TempData::BoughtResurrectionsThisRun, bought + 1);
        // The offer has to leave the stack at once and uncover the HUD, although play itself
        // resumes a little later.
        EXPECT_EQ(top(), manager().m_MenuPlay.get());
        EXPECT_FALSE(offer().InResMenu());
        // Gives the revive a full second before the state must be Playing.
        harness->step(60);
        EXPECT_EQ(TempData::GameState, GameState::Playing);
    }
}

TEST_F(InRunTest, AVideoRevivesAndAnAnswerAfterTheOfferClosedChangesNothing) {
    ads.rewardedReady = true;
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click(PLAY));
    ASSERT_TRUE(untilOffer());
    harness->step(20);
    // Asking for a video only stores the callbacks in the fake ads. The screen stays blocked and
    // the run stays ended until one of them is called.
    ASSERT_TRUE(click(VIDEO));
    ASSERT_EQ(ads.rewardeds, 1);
    EXPECT_TRUE(active("MenuResurrection/screenBlocker"));
    ads.rewarded();
    harness->step(3);
    EXPECT_EQ(top(), manager().m_MenuPlay.get());
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
    EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1) << "the next gem price doubles too";

    // The next death: a video asked for, then the player skips before it answers.
    ASSERT_TRUE(untilOffer());
    harness->step(20);
    ASSERT_TRUE(click(VIDEO));
    harness->step(10);
    // Closes the offer through its own method while the video has still not answered.
    offer().SkipTimer();
    ASSERT_TRUE(deathUp());
    const std::vector<std::string> stack = stackNames();
    // Snapshot of what a late answer could change: a run counted again, coins banked again or a
    // revive granted after the run is over.
    const int runs = SaveData::TotalRuns(), coins = SaveData::Coins(),
              revives = TempData::ResurrectionsThisRun;
    // The ads layer answers both ways, and the closed offer is skipped once more. Each of the
    // three calls arrives after the offer has ended and must do nothing.
    ads.rewarded();
    ads.failed();
    offer().SkipTimer();
    harness->step(5);
    EXPECT_TRUE(deathUp());
    EXPECT_EQ(stackNames(), stack) << "no HUD over the death screen";
    EXPECT_EQ(SaveData::TotalRuns(), runs);
    EXPECT_EQ(SaveData::Coins(), coins);
    EXPECT_EQ(TempData::ResurrectionsThisRun, revives);
    EXPECT_EQ(TempData::GameState, GameState::Death);
}

TEST_F(InRunTest, TheDeathScreenClosesItsAdvertStepWhenTheAdsLayerNeverAnswersAndTalliesOnce) {
    // An interstitial is shown, but the test does not answer it until after the tally has started
    // on its own.
    ads.interstitialReady = true;
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click(PLAY));
    ASSERT_TRUE(untilOffer());
    harness->step(20);
    ASSERT_TRUE(click(SKIP));
    ASSERT_TRUE(until([&] { return deathUp(); }, 10));
    // One second is not enough for the death screen to give up on the advert; the next wait allows
    // five more.
    harness->step(60);
    EXPECT_FALSE(death().TallyStarted()) << "the advert is still up";
    ASSERT_TRUE(until([&] { return death().TallyStarted(); }, 60 * 5));
    EXPECT_FALSE(active("MenuDeath/intBlocker"));
    // 30 frames go past the 0.3 s wait at the start of a tally, which takes 18, so the score has
    // begun to count and a restart would show.
    harness->step(30);
    const std::string score = text("MenuDeath/TallyWindow/ScoreValueRow/ScoreValue");
    ads.closeInterstitial(); // the late answer
    // The same close again, this time directly on the screen, so both ways of closing arrive after
    // the step is already over.
    death().CloseInterstitial();
    harness->step(1);
    EXPECT_NE(text("MenuDeath/TallyWindow/ScoreValueRow/ScoreValue"), "0") << "the tally did not start again";
    (void)score;
    ASSERT_TRUE(until([] { return TempData::HasSeenDeathScreenThisRun; }, 600));
    // Play again: nothing of the old tally reaches the new run.
    ASSERT_TRUE(click(AGAIN));
    EXPECT_FALSE(death().TallyRunning());
    // Two seconds into the new run, a tally left over from the old one would have had time to
    // raise the flag.
    harness->step(120);
    EXPECT_FALSE(TempData::HasSeenDeathScreenThisRun);
}

TEST_F(InRunTest, PauseCountsDownThreeTwoOneAndHomeBanksTheCoinsWithoutADeathScreen) {
    // Runs on the ordinary level and at normal speed, because the fixture level would crash the
    // runner before the pause checks are done.
    fixtureLevel = false;
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click(PLAY));
    TempData::IsInvincible = true; // nothing on the way ends the run before the test is done with it
    ASSERT_TRUE(until([] { return TempData::DistanceThisRun >= 30; }));
    harness->step(3); // the runner shows the pause button from 30 m on
    engine::UiResult r = click("MenuPlay/PauseButton");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(top(), manager().m_MenuPause.get());
    EXPECT_EQ(TempData::GameState, GameState::Pause);
    // Focus coming back under the pause menu keeps the run paused; a loss opens no second menu.
    harness->input().focus(harness->frame() + 1, false);
    harness->input().focus(harness->frame() + 3, true);
    harness->step(6);
    EXPECT_TRUE(TempData::IsPaused);
    // MenuMain2, MenuPlay and one pause menu; a second pause menu would make it four.
    EXPECT_EQ(manager().MenuStack.size(), 3u);

    r = click("MenuPause/ResumeObject/ResumeButton");
    ASSERT_TRUE(r) << r.message;
    // The click helper has already stepped one frame, so the countdown began on the frame before
    // this one.
    const int64_t resumed = harness->frame() - 1;
    EXPECT_EQ(top(), manager().m_MenuPlay.get());
    EXPECT_EQ(text("MenuPlay/ResumeCountdownLabel"), "3");
    // Each digit stays for 0.7 s, which is 42 frames, and the whole countdown takes 3 * 0.7 = 2.1
    // s, or 126 frames.
    harness->step(42);
    EXPECT_EQ(text("MenuPlay/ResumeCountdownLabel"), "2");
    harness->step(42);
    EXPECT_EQ(text("MenuPlay/ResumeCountdownLabel"), "1");
    // The game stays paused through the last digit; only the end of the countdown sets it going
    // again.
    EXPECT_TRUE(TempData::IsPaused);
    ASSERT_TRUE(until([] { return TempData::GameState == GameState::Playing; }, 60));
    EXPECT_NEAR(harness->frame() - resumed, 2.1 * 60, 2);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_FALSE(active("MenuPlay/ResumeCountdownLabel"));

    // Losing focus during the countdown pauses again.
    ASSERT_TRUE(click("MenuPlay/PauseButton"));
    ASSERT_TRUE(click("MenuPause/ResumeObject/ResumeButton"));
    // 30 frames are less than one digit, so focus is lost while the countdown is still on 3.
    harness->step(30);
    harness->input().focus(harness->frame() + 1, false);
    harness->step(3);
    EXPECT_EQ(top(), manager().m_MenuPause.get());
    EXPECT_FALSE(hud().ResumeCountdownRunning());
    // Longer than the 126 frames of a full countdown, so one that was still running unseen would
    // have set the game to Playing by now.
    harness->step(150);
    EXPECT_EQ(TempData::GameState, GameState::Pause);

    // Taken before Home is pressed, as going back to the main menu ends the run these numbers
    // belong to.
    const int coins = SaveData::Coins(), runCoins = TempData::CoinsCollectedOnRun,
              runs = SaveData::TotalRuns();
    r = click("MenuPause/HomeObject/HomeButton");
    ASSERT_TRUE(r) << r.message;
    harness->step(5);
    EXPECT_EQ(SaveData::Coins(), coins + runCoins);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"MenuMain2"});
    EXPECT_EQ(SaveData::TotalRuns(), runs) << "no death screen";
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
}

TEST_F(InRunTest, AForcedScratchCardWinIsPaidExactlyOnce) {
    ASSERT_TRUE(boot());
    ASSERT_NE(CardRewardsManager::Instance, nullptr) << "the prize table exists from the scene's start";
    MenuDeath& d = death();
    // Leaves a chance only to the symbol at index 0, so the five cells are the same and the card
    // must win. The change is made on the menu itself and lasts for both rounds.
    for (size_t i = 1; i < d.scratchSymbols.size(); ++i)
        d.scratchSymbols[i].chance = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(click(round == 0 ? PLAY : AGAIN));
        harness->step(5);
        // Asks for a card on this run, and is set again in each round after play has started.
        TempData::ScratchCardThisRun = true;
        ASSERT_TRUE(untilOffer());
        harness->step(20);
        ASSERT_TRUE(click(SKIP));
        ASSERT_TRUE(until([&] { return d.TallyStarted(); }, 30));
        // The prize is dereferenced further down, so a missing one has to stop the test here.
        ASSERT_NE(d.reward, nullptr);
        // Emptied after the tally has started, so the exact comparisons below also require that
        // nothing but the prize is added from here on.
        SaveData::SetCoins(0);
        SaveData::SetFood1(0);
        SaveData::SetFood2(0);
        SaveData::SetBall1(0);
        SaveData::SetBall2(0);
        const int before =
            SaveData::Coins() + SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() + SaveData::Ball2();
        // The first round waits for the judgement; the second leaves after three matching cells.
        const int cells = round == 0 ? 5 : 3;
        for (int c = 1; c <= cells; ++c) {
            engine::UiResult r = click("MenuDeath/scratchCard/scratch" + std::to_string(c));
            ASSERT_TRUE(r) << r.message;
        }
        if (round == 0) {
            // The judgement comes a fixed time after the last cell: 79 frames on it is still open,
            // and by frame 81 the card is judged.
            harness->step(79);
            EXPECT_FALSE(d.CardJudged());
            harness->step(2);
            EXPECT_TRUE(d.CardJudged());
            EXPECT_EQ(text("MenuDeath/Result/scratchWinText"), "You won!");
        }
        const int after =
            SaveData::Coins() + SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() + SaveData::Ball2();
        const scratch::Prize prize = scratch::PrizeFor(d.reward->Reward);
        // Coin prizes carry their amount as text, so "500" counts as 500; other prizes add one
        // item to a counter.
        const int amount = prize.currency == "coins" ? std::stoi(std::string(prize.value)) : 1;
        if (round == 0) {
            // Checked only in the first round, where the card has been judged by now. In the
            // second the payment is checked after the player leaves.
            EXPECT_EQ(after - before, amount);
        }
        harness->step(30);
        ASSERT_TRUE(until([] { return TempData::HasSeenDeathScreenThisRun; }, 600));
        if (round == 1) {
            // Leaving pays what the player could already see, once.
            ASSERT_TRUE(click(AGAIN));
            const int paid = SaveData::Coins() + SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() +
                             SaveData::Ball2();
            EXPECT_EQ(paid - before, amount);
            // Runs on into the new game to catch a judgement left pending by the closed card,
            // which would pay a second time.
            harness->step(100);
            EXPECT_EQ(SaveData::Coins() + SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() +
                          SaveData::Ball2(),
                      paid);
        } else {
            // The tally has finished and more time has passed on the same screen; the total must
            // still be what it was right after the judgement.
            harness->step(100);
            EXPECT_EQ(SaveData::Coins() + SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() +
                          SaveData::Ball2(),
                      after)
                << "judged once";
        }
    }
}

} // namespace
