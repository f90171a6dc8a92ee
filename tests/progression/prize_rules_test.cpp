/*
 * Checks the prize and reward rules: gift boxes, the wheel, the mega box tables, the calendar
 * stamps, the sale clock, the free gems and the double coins price. Random draws are repeated
 * thousands of times from a constant seed and compared with the expected shares, while the payment
 * tests look at balances before and after restart(). All of them work on the SaveData caches over
 * the Prefs store, so what a rule saved by itself is what a restart shows.
 */
#include "progression/prize_rules.h"

#include "progression/mission.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

using engine::DateTime;
using engine::Prefs;

namespace {

// The rules on a store kept in a file, so a case can restart on what was saved.
class PrizeRules : public ::testing::Test {
protected:
    std::string path;
    // Owned by the analytics backend and valid until TearDown replaces it.
    engine::RecordingAnalytics* analytics = nullptr;

    void SetUp() override {
        // Process id and test name together keep tests running side by side on separate files.
        path = (std::filesystem::temp_directory_path() /
                ("prize_rules_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        std::filesystem::remove(path);
        // The same draws come out on every run, so the shares checked below cannot fail by chance
        // from one run to the next.
        engine::Random::seed(11);
        auto rec = std::make_unique<engine::RecordingAnalytics>();
        analytics = rec.get();
        engine::Analytics::setBackend(std::move(rec));
        Prefs::openSqlite(path);
        // Caches, per-run data and mission statics outlive a test, so they are cleared once the
        // new store is open.
        SaveData::ResetCaches();
        TempData::ResetToLaunch();
        Mission::ResetStatics();
    }
    void TearDown() override {
        // The store leaves the file before it is removed. The console and the clock are put back
        // here for every test, since some of them silence the one or fake the other.
        Prefs::useMemory();
        SaveData::ResetCaches();
        engine::Log::setConsoleEnabled(true);
        engine::Analytics::setBackend(nullptr);
        engine::Clock::clearFake();
        std::filesystem::remove(path);
    }
    // What survived: the file opened again without what was never saved.
    void restart() {
        // Going through the memory store drops unsaved changes, and the caches must be emptied too
        // or they would hide the loss. TempData is left as it was.
        Prefs::useMemory();
        SaveData::ResetCaches();
        Prefs::openSqlite(path);
    }
    // Thousands of draws: a store in memory and a quiet console.
    void manyDraws() {
        Prefs::useMemory();
        SaveData::ResetCaches();
        engine::Log::setConsoleEnabled(false);
    }
    // Amount and currency are compared as text, the form in which the event holds them. Spending
    // events are passed over.
    int earned(std::string_view currency, std::string_view value) const {
        int n = 0;
        for (const auto& e : analytics->events())
            if (e.kind == engine::AnalyticsKind::EarnCurrency &&
                e.text("virtual_currency_name") == currency && e.text("value") == value)
                ++n;
        return n;
    }
};

using P = GiftPrize;

// The prizes allowed for a draw from 0 to 999: 570 values in the first band, 390 in the second, 39
// in the third and the single value 999 for the jackpot.
std::set<P> bandPrizes(int rand) {
    if (rand < 570)
        return {P::TokenOne, P::TokenTwo, P::TokenThree, P::BigCoins, P::Food1, P::Food2, P::Ball1, P::Ball2};
    if (rand < 960) return {P::SmallCoins, P::Shield, P::HeadStart};
    if (rand < 999) return {P::BigCoins, P::Gem};
    return {P::JackPot};
}

TEST_F(PrizeRules, EveryGiftBoxDrawPaysAPrizeOfItsOwnBand) {
    manyDraws();
    for (bool mega : {false, true}) {
        std::map<P, int> seen;
        std::set<int> draws;
        for (int i = 0; i < 10000; ++i) {
            // The draw is made apart from the opening, so the prize can be held against the band
            // of the very number that produced it.
            const int rand = GiftBoxRules::Draw(mega);
            draws.insert(rand);
            const P prize = GiftBoxRules::Open(rand, mega);
            ASSERT_NE(prize, P::None) << rand;
            ASSERT_TRUE(bandPrizes(rand).count(prize)) << rand << " mega " << mega;
            ++seen[prize];
        }
        if (mega) {
            // A mega box draws from 961 to 999, which skips the first two bands entirely. Ten
            // thousand draws over 39 values reach both ends.
            EXPECT_EQ(*draws.begin(), 961);
            EXPECT_EQ(*draws.rbegin(), 999);
            for (const auto& [prize, n] : seen)
                EXPECT_TRUE(prize == P::BigCoins || prize == P::Gem || prize == P::JackPot);
        } else {
            EXPECT_EQ(*draws.begin(), 0);
            EXPECT_EQ(*draws.rbegin(), 999);
            // Shield is one of three prizes in a band of 390 out of 1000, so 0.39 / 3 = 0.13.
            EXPECT_NEAR(seen[P::Shield] / 10000.0, 0.13, 0.015);
        }
    }
    // The draw the bands leave out pays as the third band.
    for (int i = 0; i < 20; ++i) {
        const P p = GiftBoxRules::Open(998, false);
        EXPECT_TRUE(p == P::BigCoins || p == P::Gem);
    }
}

TEST_F(PrizeRules, GiftBoxTokensGoOnlyToCharactersStillWaitingForThem) {
    struct Case {
        int tokenOne, tokenTwo, tokenThree;
        bool unlockAll;
        std::set<P> tokensPaid; // besides the big coins
    };
    // The tokens are complete at 15, 25 and 50. A character already unlocked takes its token out
    // of the draw even at a count of 0.
    const Case cases[] = {
        {0, 0, 0, true, {}},                // every token character unlocked
        {15, 25, 50, false, {}},            // every token complete
        {15, 0, 50, false, {P::TokenTwo}},  // only the second wanted
        {14, 25, 50, false, {P::TokenOne}}, // one short of the first
    };
    for (const Case& c : cases) {
        // Tokens won in the previous case would change what is still wanted, so store and caches
        // both start empty.
        Prefs::deleteAll();
        SaveData::ResetCaches();
        SaveData::SetTokenOne(c.tokenOne);
        SaveData::SetTokenTwo(c.tokenTwo);
        SaveData::SetTokenThree(c.tokenThree);
        SaveData::SetCharacterSixUnlocked(c.unlockAll);
        SaveData::SetCharacterSevenUnlocked(c.unlockAll);
        SaveData::SetCharacterEightUnlocked(c.unlockAll);
        std::set<P> tokens;
        for (int i = 0; i < 400; ++i) {
            // A draw of 0 lies in the first band, the one that holds the tokens.
            const P p = GiftBoxRules::Open(0, false);
            if (p == P::TokenOne || p == P::TokenTwo || p == P::TokenThree) tokens.insert(p);
            // The first token can reach its price and then is wanted no more.
            if (c.tokenOne == 14 && p == P::TokenOne) break;
        }
        EXPECT_EQ(tokens, c.tokensPaid) << c.tokenOne << "/" << c.tokenTwo;
    }
    // The last case began at 14 and stopped at its first token, so a token prize adds exactly one.
    EXPECT_EQ(SaveData::TokenOne(), 15);
}

TEST_F(PrizeRules, AGiftBoxPrizeIsSavedWithTheMegaBoxItUsedUp) {
    SaveData::SetUnopenedMegaBoxes(2);
    SaveData::SaveAll();
    // Set after the save, so these 100 coins reach the file only if opening the box saves.
    SaveData::SetCoins(100);
    EXPECT_EQ(GiftBoxRules::Open(999, true), P::JackPot);
    EXPECT_EQ(earned("coins", "50000"), 1);
    restart();
    // 100 + 50000 coins and one box fewer are both in the file, so no restart can find the prize
    // paid with the box still unopened.
    EXPECT_EQ(SaveData::Coins(), 50100);
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 1);
    // An ordinary box uses up none.
    GiftBoxRules::Open(600, false);
    restart();
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 1);
}

TEST_F(PrizeRules, TheWheelCreditsItemsAtTheDrawAndCoinsOnceWhenPaid) {
    manyDraws();
    SpinnerReward wheel;
    std::map<std::string, int> seen;
    int coinsOwed = 0, items = 0;
    for (int i = 0; i < 10000; ++i) {
        // Taken before each draw to show that even a coin prize leaves the balance alone until
        // PayPending().
        const int before = SaveData::Coins();
        const SpinnerPrize& p = wheel.RandomReward();
        EXPECT_EQ(SaveData::Coins(), before) << "coins wait for the stop";
        // Name, amount and angle together tell the wheel's positions apart; eight different ones
        // must turn up.
        ++seen[p.name + " " + p.amount + " @" + std::to_string(p.stopAngle)];
        if (p.IsCoins()) {
            EXPECT_TRUE(wheel.HasPending());
            coinsOwed += p.Amount();
            EXPECT_TRUE(wheel.PayPending());
            EXPECT_FALSE(wheel.PayPending()) << "paid twice";
        } else {
            ++items;
            EXPECT_FALSE(wheel.HasPending());
        }
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(SaveData::Coins(), coinsOwed);
    // Each item prize adds one unit to one of the four counts, so their sum equals the number of
    // item draws.
    EXPECT_EQ(SaveData::Food1() + SaveData::Food2() + SaveData::Ball1() + SaveData::Ball2(), items);
    EXPECT_NEAR(SaveData::Food1() / 10000.0, 0.293, 0.02);
    EXPECT_NEAR(seen["Coins 5000 @25"] / 10000.0, 0.04, 0.008);
    const std::string* vals = wheel.GetRewardVals();
    // The array repeats the latest prize as text, with the name at index 1 and the stop angle at
    // index 3.
    EXPECT_EQ(vals[1], wheel.Prize().name);
    EXPECT_EQ(vals[3], std::to_string(wheel.Prize().stopAngle));
}

TEST_F(PrizeRules, TheWheelPaysCoinsLeftPendingBeforeItsNextDraw) {
    SpinnerReward wheel;
    int owed = 0;
    for (int i = 0; i < 200; ++i) {
        // Nothing is paid by hand inside the loop, so each draw has to settle the one before it or
        // its coins would be overwritten.
        const SpinnerPrize& p = wheel.RandomReward();
        if (p.IsCoins()) owed += p.Amount();
    }
    // Settles the last draw, which has no later draw to do it. If that was an item there is
    // nothing to pay and the call does no harm.
    wheel.PayPending();
    EXPECT_EQ(SaveData::Coins(), owed);
    restart();
    EXPECT_EQ(SaveData::Coins(), owed);
}

TEST_F(PrizeRules, TheMegaBoxTablesFollowTheUnlockedCharacters) {
    // The three flags say which token characters are unlocked. With all of them set no token may
    // come out; with the first one clear its token appears and the other two stay away.
    std::map<P, int> seen;
    for (int i = 0; i < 6000; ++i)
        ++seen[MegaGiftBoxRules::AddReward(true, true, true)];
    for (P token : {P::TokenOne, P::TokenTwo, P::TokenThree})
        EXPECT_EQ(seen.count(token), 0u);
    const int middle = seen[P::Shield] + seen[P::HeadStart] + seen[P::SmallCoins];
    // Shield, HeadStart and SmallCoins are measured together, so this holds the share of the group
    // and not the split inside it.
    EXPECT_NEAR(middle / 6000.0, 0.85, 0.02);
    seen.clear();
    for (int i = 0; i < 3000; ++i)
        ++seen[MegaGiftBoxRules::AddReward(false, true, true)];
    EXPECT_GT(seen[P::TokenOne], 0);
    EXPECT_EQ(seen.count(P::TokenTwo) + seen.count(P::TokenThree), 0u);
}

TEST_F(PrizeRules, TheCalendarGivesOneStampADayInOneSave) {
    // One second before midnight, so a single added second reaches the next date.
    const DateTime day{2026, 12, 24, 23, 59, 59, 0};
    // The stamp compares this text with the stored one. It holds the date but no time, which is
    // why an hour earlier is refused.
    EXPECT_EQ(CalendarRules::DayKey(day), "Thursday, December 24, 2026Christmas2016");
    EXPECT_TRUE(CalendarRules::TryGiveStamp(day));
    EXPECT_FALSE(CalendarRules::TryGiveStamp(day.addSeconds(-3600))) << "the same day twice";
    restart();
    EXPECT_EQ(CalendarRules::StampsGiven(), 1);
    EXPECT_EQ(SaveData::PrevEventDate(), CalendarRules::DayKey(day));
    EXPECT_TRUE(CalendarRules::TryGiveStamp(day.addSeconds(1))) << "past midnight";
    // Any key other than the last one stored counts as a new day, so the order of the dates does
    // not matter.
    EXPECT_TRUE(CalendarRules::TryGiveStamp(day.addDays(-30))) << "an earlier date also stamps";
    restart();
    EXPECT_EQ(CalendarRules::StampsGiven(), 3);
}

TEST_F(PrizeRules, TheCalendarStopsAtTwelveAndClampsWhatTheStoreHolds) {
    DateTime day{2026, 1, 1, 9, 0, 0, 0};
    // Fifteen different days are offered, and the last three are turned down at the limit.
    for (int i = 0; i < 15; ++i)
        CalendarRules::TryGiveStamp(day.addDays(i));
    EXPECT_EQ(CalendarRules::StampsGiven(), 12);
    // Stored counts outside 0 to 12 are clamped on reading: 40 blocks further stamps, and -3
    // counts as 0, so the next stamp gives 1 and not -2.
    SaveData::SetEventDaysCompleted(40);
    EXPECT_EQ(CalendarRules::StampsGiven(), 12);
    EXPECT_FALSE(CalendarRules::TryGiveStamp(day.addDays(100)));
    SaveData::SetEventDaysCompleted(-3);
    EXPECT_EQ(CalendarRules::StampsGiven(), 0);
    EXPECT_TRUE(CalendarRules::TryGiveStamp(day.addDays(200)));
    EXPECT_EQ(CalendarRules::StampsGiven(), 1);
}

TEST_F(PrizeRules, TheSaleClockCountsToMondayAndToSaturdayMidnight) {
    const DateTime sunday{2026, 12, 27, 18, 30, 0, 0};
    const DateTime friday{2026, 12, 25, 23, 0, 0, 0};
    const DateTime saturdayMidnight{2026, 12, 26, 0, 0, 0, 0};
    ASSERT_EQ(sunday.dayOfWeek(), 0);
    // The sale ends at midnight before Monday: from Sunday 18:30 that is 5 hours 30 minutes.
    EXPECT_EQ(SaleManager::TimeUntilSaleEnd(sunday), "0 DAYS 05:30:00");
    EXPECT_EQ(SaleManager::TimeUntilNextSale(friday), "0 DAYS 01:00:00");
    // Exactly at the start of Saturday the sale has begun, so the next one is a full week off and
    // the end of this one two days off.
    EXPECT_EQ(SaleManager::TimeUntilNextSale(saturdayMidnight), "7 DAYS 00:00:00");
    EXPECT_EQ(SaleManager::TimeUntilSaleEnd(saturdayMidnight), "2 DAYS 00:00:00");
    EXPECT_EQ(SaleManager::TimeUntilSaleEnd(friday), "2 DAYS 01:00:00");
    // Asking for the weekday it already is gives the same time a week later, not the moment
    // itself.
    EXPECT_EQ(SaleManager::Next(friday, 5), friday.addDays(7));
    EXPECT_EQ(SaleManager::Countdown(friday, friday.addSeconds(86400 + 3 * 3600 + 7 * 60 + 9)),
              "1 DAYS 03:07:09");
    // The forms without an argument read the game clock, hence the fake one.
    engine::Clock::setFake(sunday);
    EXPECT_TRUE(SaleManager::IsSaleDay());
    EXPECT_EQ(SaleManager::TimeUntilSaleEnd(), "0 DAYS 05:30:00");
    engine::Clock::setFake(friday);
    EXPECT_FALSE(SaleManager::IsSaleDay());
}

TEST_F(PrizeRules, FreeGemsOnceAndTheDoubleCoinsPrice) {
    // Compared as a difference, so the test does not depend on how many gems a new store starts
    // with.
    const int gems = SaveData::Gems();
    EXPECT_TRUE(FreeGemsRules::Give());
    EXPECT_FALSE(FreeGemsRules::Give());
    restart();
    EXPECT_EQ(SaveData::Gems(), gems + 5);
    EXPECT_TRUE(FreeGemsRules::Awarded());
    EXPECT_EQ(earned("gems", "5"), 1);

    EXPECT_EQ(DoubleCoinsRules::GemPrice(), 0) << "before the resurrection tutorial";
    SaveData::SetCompletedResTutorial(true);
    // With the tutorial done, two resurrections bought in this run give a price of 4 gems.
    TempData::BoughtResurrectionsThisRun = 2;
    EXPECT_EQ(DoubleCoinsRules::GemPrice(), 4);
}

} // namespace
