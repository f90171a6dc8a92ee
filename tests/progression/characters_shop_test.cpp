// The character page's and the shop's rules on a store kept in a file: prices met or not, what a purchase
// changes, and that a game killed right after the purchase finds all of it saved.
#include "progression/character_rules.h"
#include "progression/mission.h"
#include "progression/pet_care.h"
#include "progression/shop_rules.h"

#include "foundation/save_data.h"

#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include "file_store_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>


namespace {

class ShopRulesTest : public FileStoreTest {
protected:
    // Replaces the balance rather than adding to it, and saves it at once. Tests that kill the
    // game after a refused purchase rely on this, because they expect the full starting balance to
    // be read back.
    void coins(int c) {
        SaveData::SetCoins(c);
        SaveData::SaveCoins();
        SaveData::SaveAll();
    }
    // Counts only the spend events, so other analytics kinds do not disturb a test that expects
    // none or one.
    int spends() const {
        int n = 0;
        for (const auto& e : analytics->events())
            n += e.kind == engine::AnalyticsKind::SpendCurrency;
        return n;
    }
};

// Covers the three outcomes for a coin character. Exactly 10000 coins buy character 1 and leave 0,
// 24999 coins miss character 2 by one, and an owned character is merely selected. Each kill()
// comes before the checks, so they read what was saved and not what was still in memory.
TEST_F(ShopRulesTest, ACharacterIsBoughtWithExactlyItsPriceAndKeptWithTheChoiceAfterAKill) {
    coins(10000);
    EXPECT_EQ(CharacterRules::Buy(1), CharacterRules::BuyResult::Bought);
    kill();
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_TRUE(CharacterRules::Owned(1));
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(MissionType::SpendCoins, 10000.0f));
    EXPECT_EQ(spends(), 0) << "character purchases send no spend event";

    // One coin short: nothing changes, and the page is told the shortfall.
    coins(24999);
    EXPECT_EQ(CharacterRules::Shortfall(2), 1);
    EXPECT_EQ(CharacterRules::Buy(2), CharacterRules::BuyResult::NotEnoughCoins);
    kill();
    EXPECT_EQ(SaveData::Coins(), 24999);
    EXPECT_FALSE(CharacterRules::Owned(2));
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);

    // Owned: choosing again only makes it current.
    EXPECT_EQ(CharacterRules::Buy(0), CharacterRules::BuyResult::Selected);
    kill();
    EXPECT_EQ(SaveData::CurrentCharacter(), 0);
    EXPECT_EQ(SaveData::Coins(), 24999);
    // Ids on both sides of the valid range are refused with their own result, distinct from a lack
    // of coins.
    EXPECT_EQ(CharacterRules::Buy(8), CharacterRules::BuyResult::Invalid);
    EXPECT_EQ(CharacterRules::Buy(-1), CharacterRules::BuyResult::Invalid);
}

// Token characters take two steps: Buy only reports whether the tokens suffice, and
// UnlockWithTokens spends them and makes the character current. The cases share one store, which
// works because each uses its own token kind.
TEST_F(ShopRulesTest, TokenCharactersAskFirstAndUnlockForTheirTokensOfTheirKind) {
    struct Case {
        int id;
        int kind;
        int price;
    };
    for (const Case c : {Case{5, 1, 15}, Case{6, 2, 25}, Case{7, 3, 50}}) {
        SCOPED_TRACE(c.id);
        const auto setTokens = [&](int v) {
            if (c.kind == 1) SaveData::SetTokenOne(v);
            if (c.kind == 2) SaveData::SetTokenTwo(v);
            if (c.kind == 3) SaveData::SetTokenThree(v);
        };
        // One token below the price, for example 14 of 15 for character 5, must fail both in the
        // question and in the unlock itself, so the unlock checks the count again and does not
        // rely on Buy having been called.
        setTokens(c.price - 1);
        EXPECT_EQ(CharacterRules::Buy(c.id), CharacterRules::BuyResult::NeedTokens);
        EXPECT_FALSE(CharacterRules::UnlockWithTokens(c.id));
        setTokens(c.price);
        EXPECT_EQ(CharacterRules::Buy(c.id), CharacterRules::BuyResult::ConfirmTokens);
        EXPECT_FALSE(CharacterRules::Owned(c.id)) << "asking buys nothing";
        EXPECT_TRUE(CharacterRules::UnlockWithTokens(c.id));
        kill();
        EXPECT_EQ(CharacterRules::Tokens(c.kind), 0);
        EXPECT_TRUE(CharacterRules::Owned(c.id));
        EXPECT_EQ(SaveData::CurrentCharacter(), c.id);
    }
    EXPECT_FALSE(CharacterRules::UnlockWithTokens(3)) << "a coin character is not unlocked with tokens";
}

// Hats use a strict comparison, unlike characters: a balance equal to the price is refused, and
// price + 1 buys the hat and leaves 1 coin. Reading the price from HatRules keeps the test valid
// when the table's numbers change.
TEST_F(ShopRulesTest, AHatNeedsMoreCoinsThanItsPriceAndIsWornAtOnceAndAfterAKill) {
    const int price = HatRules::Price(4, HatRules::SIZE_MASSIVE);
    ASSERT_GT(price, 0);
    coins(price);
    EXPECT_EQ(HatRules::WearOrBuy(4, HatRules::SIZE_MASSIVE), HatRules::WearResult::NotEnoughCoins);
    kill();
    EXPECT_EQ(SaveData::Coins(), price);
    EXPECT_FALSE(HatRules::Owned(4, HatRules::SIZE_MASSIVE));
    coins(price + 1);
    EXPECT_EQ(HatRules::WearOrBuy(4, HatRules::SIZE_MASSIVE), HatRules::WearResult::Bought);
    kill();
    EXPECT_EQ(SaveData::Coins(), 1);
    EXPECT_TRUE(HatRules::Owned(4, HatRules::SIZE_MASSIVE));
    EXPECT_FALSE(HatRules::Owned(4, HatRules::SIZE_NORMAL)) << "each size is bought on its own";
    EXPECT_EQ(SaveData::CurrentHat(), 4);
    EXPECT_EQ(SaveData::CurrentHatType(), 2);
    // Exactly one event also shows that the refused attempt above sent none. The assertion stops
    // the test before back() could be called on an empty list.
    ASSERT_EQ(spends(), 1);
    EXPECT_EQ(analytics->events().back().text("item_name"), "character_hat");
    EXPECT_TRUE(reports.empty()) << "hat purchases report no mission progress";

    // A fresh store owns no hat and the normal feather: both are worn for nothing.
    EXPECT_EQ(HatRules::WearOrBuy(1, HatRules::SIZE_NORMAL), HatRules::WearResult::Worn);
    // The second choice replaces the first, so after the kill hat 0 is the one found, and the coin
    // left over from the purchase is still there.
    EXPECT_EQ(HatRules::WearOrBuy(0, HatRules::SIZE_TINY), HatRules::WearResult::Worn);
    kill();
    EXPECT_EQ(SaveData::CurrentHat(), 0);
    EXPECT_EQ(SaveData::CurrentHatType(), 0);
    EXPECT_EQ(SaveData::Coins(), 1);
    EXPECT_EQ(HatRules::WearOrBuy(8, 0), HatRules::WearResult::Invalid);
    // The ladder climbs with the hats and the sizes.
    for (int h = 1; h <= HatRules::HAT_COUNT; ++h) {
        EXPECT_LT(HatRules::Price(h, 0), HatRules::Price(h, 1));
        EXPECT_LT(HatRules::Price(h, 1), HatRules::Price(h, 2));
        // Hat 1 has no lower hat to compare with, since 0 stands for wearing none.
        if (h > 1) {
            EXPECT_GT(HatRules::Price(h, 0), HatRules::Price(h - 1, 0));
        }
    }
}

// Each upgrade is paid at the price of the current level, so the price has to be looked up again
// after every purchase. Levels read from the store are limited to 0 through 5 before they are used
// for a price.
TEST_F(ShopRulesTest, UpgradesClimbFiveLevelsAtTheTablesPricesAndATamperedLevelStaysInTheTable) {
    using ShopRules::PowerUpType;
    EXPECT_EQ(ShopRules::Price(PowerUpType::CoinBoost), 800);
    for (PowerUpType t : {PowerUpType::Magnet, PowerUpType::DoubleJump, PowerUpType::DoubleScore})
        EXPECT_EQ(ShopRules::Price(t), 250);

    // The sum of all five CoinBoost prices, 34050. The balance runs 33250, 31500, 26500, 17500 and
    // 0, so any wrong step would either refuse a purchase or leave coins over.
    coins(800 + 1750 + 5000 + 9000 + 17500);
    for (int level = 0; level < 5; ++level)
        EXPECT_TRUE(ShopRules::BuyUpgrade(PowerUpType::CoinBoost)) << level;
    EXPECT_FALSE(ShopRules::BuyUpgrade(PowerUpType::CoinBoost)) << "level 5 is the last";
    kill();
    EXPECT_EQ(SaveData::CoinMultiplier(), 5);
    EXPECT_EQ(SaveData::CoinBoost(), 0) << "the CoinBoost row raises the coin multiplier";
    EXPECT_EQ(SaveData::Coins(), 0);

    // The first Magnet level costs 250 and leaves 749, which is short of the 1000 asked for the
    // second.
    coins(999);
    EXPECT_TRUE(ShopRules::BuyUpgrade(PowerUpType::Magnet));
    EXPECT_FALSE(ShopRules::BuyUpgrade(PowerUpType::Magnet)) << "749 coins do not buy 1000";
    kill();
    EXPECT_EQ(SaveData::Magnet(), 1);
    EXPECT_EQ(SaveData::Coins(), 749);

    // A stored 9 reads as level 5 and so cannot be upgraded, while a stored -3 reads as level 0
    // with the first price of 250. Neither touches the 749 coins.
    SaveData::SetDoubleJump(9);
    EXPECT_EQ(ShopRules::Level(PowerUpType::DoubleJump), 5);
    EXPECT_FALSE(ShopRules::BuyUpgrade(PowerUpType::DoubleJump));
    SaveData::SetDoubleScore(-3);
    EXPECT_EQ(ShopRules::Level(PowerUpType::DoubleScore), 0);
    EXPECT_EQ(ShopRules::Price(PowerUpType::DoubleScore), 250);
    EXPECT_EQ(SaveData::Coins(), 749);

    PowerUpType parsed{};
    EXPECT_TRUE(ShopRules::ParsePowerUp("DoubleJump", parsed));
    EXPECT_EQ(parsed, PowerUpType::DoubleJump);
    EXPECT_FALSE(ShopRules::ParsePowerUp("Sprint", parsed));
}

TEST_F(ShopRulesTest, BoostersAndTheGiftBoxAreBoughtForAtLeastTheirPrice) {
    using ShopRules::ItemType;
    // The shield costs exactly 300, as the later purchase from 300 down to 0 shows. It is refused
    // here because the SuperBoost leaves less than that of the 2299.
    coins(2299);
    EXPECT_TRUE(ShopRules::BuyBooster(ItemType::SuperBoost));
    EXPECT_FALSE(ShopRules::BuyBooster(ItemType::RainbowShield));
    coins(300);
    EXPECT_TRUE(ShopRules::BuyBooster(ItemType::RainbowShield));
    kill();
    EXPECT_EQ(ShopRules::Owned(ItemType::SuperBoost), 1);
    EXPECT_EQ(ShopRules::Owned(ItemType::RainbowShield), 1);
    EXPECT_EQ(SaveData::Coins(), 0);

    coins(749);
    EXPECT_FALSE(ShopRules::BuyGiftBox());
    coins(750);
    // Drops whatever the booster purchases reported, so the list below holds the gift box alone.
    // The vectors are compared in order: the gift box mission is reported before the coins spent.
    reports.clear();
    EXPECT_TRUE(ShopRules::BuyGiftBox());
    kill();
    EXPECT_EQ(SaveData::Coins(), 0);
    const std::vector<std::pair<MissionType, float>> expected{{MissionType::BuyGiftBox, 1.0f},
                                                              {MissionType::SpendCoins, 750.0f}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(analytics->events().back().text("item_name"), "gift_box");
}

// Pet care: the feed table, the drain, the items.

TEST_F(ShopRulesTest, FeedingFollowsTheLevelTable) {
    struct Case {
        int temp;
        float needs;
        int level;
        float drain;
    };
    const Case cases[] = {
        {0, 0, 33, 396},     {33, 10, 33, 396},   {33, 15, 66, 792},    {33, 20, 66, 792},
        {66, 10, 33, 396},   {100, 10, 33, 396},  {66, 20, 66, 792},    {100, 49, 66, 792},
        {66, 15, 100, 1200}, {66, 60, 100, 1200}, {100, 50, 100, 1200},
    };
    for (const Case& c : cases) {
        PetCare care;
        PetCare::dolphin& e = care.dolphinNeeds[2];
        e.temp = c.temp;
        e.needs = c.needs;
        // A timer already under way, so that the reset to 0 by Feed is visible.
        e.timer = 0.5f;
        care.Feed(2);
        EXPECT_EQ(e.temp, c.level) << c.temp << " " << c.needs;
        EXPECT_EQ(e.needs, static_cast<float>(c.level));
        EXPECT_EQ(e.timerMax, c.drain);
        EXPECT_EQ(e.timer, 0.0f) << "every feeding starts the drain again";
        // The level fed holds over the next frames: it drains from there, one point every 12 s.
        care.CheckNeeds(1.0f / 60.0f);
        care.CheckNeeds(1.0f / 60.0f);
        // Two frames drain about 0.003 points at one point per 12 s, which stays within the 0.01
        // tolerance. A gauge that jumped back to its value before feeding would fail here.
        EXPECT_NEAR(e.needs, static_cast<float>(c.level), 0.01f) << c.temp << " " << c.needs;
    }
    PetCare care;
    care.dolphinNeeds[0].temp = 50; // not a level: nothing changes
    care.dolphinNeeds[0].needs = 20;
    care.Feed(0);
    EXPECT_EQ(care.dolphinNeeds[0].temp, 50);
    care.Feed(8); // outside the table: nothing
}

TEST_F(ShopRulesTest, AGaugeDrainsOverItsTimeAndAnUnusableDrainTimeReadsAsTheLongest) {
    PetCare care;
    PetCare::dolphin& e = care.dolphinNeeds[0];
    e = {"", 0, 0, 0, 0};
    // Feeding from empty gives level 33, whose top lies in segment 3 because segments are ten
    // points wide and counted from 0.
    care.Feed(0);
    EXPECT_EQ(PetCare::SegmentFor(e.needs), 3);
    int lastSegment = PetCare::SegmentFor(e.needs);
    // Runs 397 seconds at 60 frames per second, one second more than the 396 s drain, so that
    // rounding in the summed frame times cannot leave a remainder.
    for (int f = 0; f < 60 * 397; ++f) {
        care.CheckNeeds(1.0f / 60.0f);
        // An empty gauge gives -1, which is skipped so that the last real segment is kept.
        if (const int s = PetCare::SegmentFor(e.needs); s >= 0) lastSegment = s;
    }
    EXPECT_EQ(e.needs, 0.0f);
    EXPECT_EQ(lastSegment, 0) << "an empty gauge keeps its last segment";
    // By the frame after the gauge has run out the level is 0 as well, so the next feeding starts
    // from the empty row of the table.
    care.CheckNeeds(1.0f / 60.0f);
    EXPECT_EQ(e.temp, 0);

    // Zero, negative and NaN drain times must not reach the division as they are. Each is read as
    // 1200 s, so 600 s take a full gauge from 100 to 50.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        PetCare c;
        PetCare::dolphin& d = c.dolphinNeeds[1];
        d = {"", 100, 0, bad, 100};
        c.CheckNeeds(600.0f);
        // Adds no time, so the gauge read below still stands for 600 s in total.
        c.CheckNeeds(0.0f);
        EXPECT_FALSE(std::isnan(d.needs)) << bad;
        EXPECT_NEAR(d.needs, 50.0f, 0.01f) << "half of the longest drain";
    }

    // Another character made current: the old one empties within 60 s.
    PetCare c;
    // The index passed is that of the character whose gauge is to empty quickly. After 61
    // one-second steps gauge 4 is at 0, while gauge 3 keeps its own slower drain and is still
    // above it.
    c.OnCharacterChanged(4);
    for (int f = 0; f < 61; ++f)
        c.CheckNeeds(1.0f);
    EXPECT_EQ(c.dolphinNeeds[4].needs, 0.0f);
    EXPECT_GT(c.dolphinNeeds[3].needs, 0.0f);
    // Each segment includes its upper bound: 10 is still segment 0, 10.5 is already segment 1 and
    // 100 is the last, 9. Values above 100 have no segment and give -1.
    EXPECT_EQ(PetCare::SegmentFor(100), 9);
    EXPECT_EQ(PetCare::SegmentFor(10), 0);
    EXPECT_EQ(PetCare::SegmentFor(10.5f), 1);
    EXPECT_EQ(PetCare::SegmentFor(101), -1);
}

// Use refuses an item with a count of 0 and leaves the pet as it was. With one in hand it feeds
// and lowers the count.
TEST_F(ShopRulesTest, AnItemIsUsedOnlyWhenHeldAndItsCountIsSavedAtOnce) {
    PetCare care;
    care.dolphinNeeds[0] = {"", 0, 0, 0, 0};
    EXPECT_FALSE(care.Use(PetCare::Item::Ball2, 0));
    EXPECT_EQ(care.dolphinNeeds[0].temp, 0);
    // Only set, not saved by the test, so the count of 1 found after the kill comes from the save
    // that Use makes itself.
    SaveData::SetFood1(2);
    EXPECT_TRUE(care.Use(PetCare::Item::Food1, 0));
    EXPECT_EQ(care.dolphinNeeds[0].temp, 33);
    kill();
    EXPECT_EQ(PetCare::Count(PetCare::Item::Food1), 1);
    EXPECT_EQ(PetCare::Count(PetCare::Item::Ball2), 0);
}

} // namespace
