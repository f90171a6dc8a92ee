// The wallet on a store kept in a file: a spend and what it bought reach the file in one save or not at
// all, one report each, and balances never wrap.
#include "progression/mission.h"
#include "progression/prize_rules.h"
#include "progression/wallet.h"

#include "foundation/save_data.h"

#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include "file_store_test.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>


namespace {

// Runs the wallet on a store file: each test sets balances, moves money, calls kill() and reads
// back what the file kept. The balances come from the save data, while the analytics events and
// the mission reports are counted separately, so a missing save and a missing or doubled report
// show up apart. A check made after kill() is about the file, one made before it about memory.
class WalletTest : public FileStoreTest {
protected:
    // Saves the opening balances, so a later kill() falls back to them, and then clears the events
    // so a test counts its own. The mission reports are not cleared here.
    void start(int coins, int gems) {
        SaveData::SetCoins(coins);
        SaveData::SetGems(gems);
        SaveData::SaveCoins();
        SaveData::SaveAll();
        analytics->clear();
    }
};

TEST_F(WalletTest, ASpendAndWhatItBoughtAreSavedTogether) {
    start(1000, 10);
    // The callback runs as part of the spend, so the boost shares the save that takes 1000 - 750 =
    // 250.
    ASSERT_TRUE(Wallet::Spend({Currency::Coins, 750, "gift_box"}, [] { SaveData::SetSuperBoost(3); }));
    kill();
    EXPECT_EQ(SaveData::Coins(), 250);
    EXPECT_EQ(SaveData::SuperBoost(), 3);
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].kind, engine::AnalyticsKind::SpendCurrency);
    EXPECT_EQ(analytics->events()[0].text("item_name"), "gift_box");
    EXPECT_EQ(analytics->events()[0].text("value"), "750");
    EXPECT_EQ(reports, (std::vector<std::pair<MissionType, float>>{{MissionType::SpendCoins, 750.f}}));
}

// The refusals in turn: one coin short, exactly the price where strictly more is asked for, one
// gem short, and a negative amount, which must not turn into a grant.
TEST_F(WalletTest, AShortBalanceTakesNothingRecordsNothingAndReportsNothing) {
    struct Case {
        Purchase purchase;
        bool strictlyMore;
    };
    for (const Case& c :
         {Case{{Currency::Coins, 1001, "x"}, false}, Case{{Currency::Coins, 1000, "hat"}, true},
          Case{{Currency::Gems, 11, "revive"}, false}, Case{{Currency::Coins, -5, "x"}, false}}) {
        start(1000, 10);
        bool ran = false;
        EXPECT_FALSE(Wallet::Spend(
            c.purchase, [&] { ran = true; }, c.strictlyMore))
            << c.purchase.item;
        EXPECT_FALSE(ran);
        kill();
        EXPECT_EQ(SaveData::Coins(), 1000);
        EXPECT_EQ(SaveData::Gems(), 10);
        EXPECT_TRUE(analytics->events().empty());
    }
    // Checked once after the loop, because start() leaves the reports alone: one made in any pass
    // would still be here.
    EXPECT_TRUE(reports.empty());
}

// Each coin purchase switches off a different one of the two flags, so the pair leaves one event
// and one mission report. The gem spend adds the second event but no report, since the mission
// counts coins. The balances still pay for all three: 1000 - 200 = 800 and 10 - 4 = 6.
TEST_F(WalletTest, PurchasesThatSkipTheReportOrTheProgressSkipOnlyThat) {
    start(1000, 10);
    ASSERT_TRUE(Wallet::Spend({Currency::Coins, 100, "character", false, true}));
    ASSERT_TRUE(Wallet::Spend({Currency::Coins, 100, "character_hat", true, false}));
    ASSERT_TRUE(Wallet::Spend({Currency::Gems, 4, "resurrection"}));
    EXPECT_EQ(analytics->events().size(), 2u);
    EXPECT_EQ(reports, (std::vector<std::pair<MissionType, float>>{{MissionType::SpendCoins, 100.f}}));
    kill();
    EXPECT_EQ(SaveData::Coins(), 800);
    EXPECT_EQ(SaveData::Gems(), 6);
}

TEST_F(WalletTest, GrantsAndARunsCoinsReachTheFileAndStopAtTheLargestBalance) {
    start(INT_MAX - 10, 0);
    // Only 10 coins fit below INT_MAX, so adding 500 must stop there instead of overflowing to a
    // negative balance.
    Wallet::Give({Currency::Coins, 500, "double_coins"});
    Wallet::Give({Currency::Gems, 3, {}});
    Wallet::Give({Currency::Gems, 0, {}}); // nothing, and no report
    ASSERT_EQ(analytics->events().size(), 2u);
    EXPECT_EQ(analytics->events()[0].text("virtual_currency_name"), "double_coins");
    EXPECT_EQ(analytics->events()[1].text("virtual_currency_name"), "gems");
    kill();
    EXPECT_EQ(SaveData::Coins(), INT_MAX);
    EXPECT_EQ(SaveData::Gems(), 3);

    start(100, 0);
    // A run's coins are banked without an analytics event, and the lifetime total rises in the
    // same save through the callback.
    Wallet::BankRun(40, [] { SaveData::SetTotalCoins(SaveData::TotalCoins() + 40); });
    kill();
    EXPECT_EQ(SaveData::Coins(), 140);
    EXPECT_EQ(SaveData::TotalCoins(), 40);
    EXPECT_TRUE(analytics->events().empty());
}

TEST_F(WalletTest, OneSaveHoldsEverySaveToItsEndAndAKillBeforeItLosesTheWholeStep) {
    start(1000, 10);
    {
        Wallet::OneSave step;
        ASSERT_TRUE(Wallet::Spend({Currency::Coins, 100, "skip", false, false}));
        {
            Wallet::OneSave inner; // a nested step saves with the outer one
            Wallet::Give({Currency::Gems, 2});
        }
        SaveData::SetSuperBoost(1); // what the step records after the spend returned
        // The kill comes while the outer step is still open. The inner step has already ended, and
        // its 2 gems are lost too, which shows that its end alone wrote nothing.
        kill();                     // nothing of the step reached the file
        EXPECT_EQ(SaveData::Coins(), 1000);
        EXPECT_EQ(SaveData::Gems(), 10);
        EXPECT_EQ(SaveData::SuperBoost(), 0);
        // The same step object goes on after the kill and saves at its closing brace. The file
        // then holds 900, not 800, because the first spend was lost.
        ASSERT_TRUE(Wallet::Spend({Currency::Coins, 100, "skip", false, false}));
        SaveData::SetSuperBoost(1);
    }
    kill();
    EXPECT_EQ(SaveData::Coins(), 900);
    EXPECT_EQ(SaveData::SuperBoost(), 1);

    // With no money moved a step saves only when asked to.
    {
        Wallet::OneSave quiet;
        SaveData::SetHelmet(4);
    }
    kill();
    EXPECT_EQ(SaveData::Helmet(), 0);
    {
        // The argument forces the save at the end of the scope even though no money moved, so the
        // same helmet change now survives.
        Wallet::OneSave always(true);
        SaveData::SetHelmet(4);
    }
    kill();
    EXPECT_EQ(SaveData::Helmet(), 4);
}

TEST_F(WalletTest, AZeroGrantThatAsksToGoThroughSavesAndReportsNothingPaid) {
    start(100, 0);
    bool ran = false;
    // Unlike a plain zero grant, which is dropped, this one runs its callback and sends an event
    // with the value 0.
    Wallet::Give({Currency::Coins, 0, "double_coins", true, true}, [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].text("value"), "0");
    Wallet::Give({Currency::Coins, -5, "double_coins", true, true}); // never takes coins
    EXPECT_EQ(analytics->events().size(), 1u);
    kill();
    EXPECT_EQ(SaveData::Coins(), 100);
}

// The prize pays through the wallet, whose save waits for the opening's: a kill after the opening finds
// the prize paid and the box used up, never one without the other.
TEST_F(WalletTest, AGiftBoxsCoinPrizeAndTheBoxItCameFromAreSavedTogether) {
    start(0, 0);
    SaveData::SetUnopenedGiftBoxes(1);
    SaveData::SaveAll();
    // The roll is passed in, so the prize is fixed: 999 gives the jackpot.
    const GiftPrize prize = GiftBoxRules::Open(999, false); // the jackpot
    ASSERT_EQ(prize, GiftPrize::JackPot);
    kill();
    EXPECT_EQ(SaveData::Coins(), GiftBoxRules::CoinsOf(GiftPrize::JackPot));
    EXPECT_EQ(SaveData::UnopenedGiftBoxes(), 0);
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].kind, engine::AnalyticsKind::EarnCurrency);
}

TEST_F(WalletTest, ADoubleCoinsVideoPaysTheRunsCoinsOnceWithItsReport) {
    start(50, 0);
    // The return value is the amount paid, and the file must agree: 50 + 37 = 87.
    EXPECT_EQ(VideoRewardRules::PayDoubleCoins(37), 37);
    kill();
    EXPECT_EQ(SaveData::Coins(), 87);
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].text("virtual_currency_name"), "double_coins");
    EXPECT_EQ(analytics->events()[0].text("value"), "37");
}

} // namespace
