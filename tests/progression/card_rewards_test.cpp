/*
 * Checks that seeded card draws land close to their expected shares, and that the shared instance
 * pointer moves to the newest table and survives the destruction of an older one.
 */
#include "progression/card_rewards.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using R = CardRewards::RewardType;

TEST(CardRewards, DrawsFollowTheWeightsAndNeverPayWhatIsNotInTheTable) {
    engine::Random::seed(7);
    CardRewardsManager table;
    std::map<R, int> seen;
    // At 25000 draws a 4% share is about 1000 hits, and the 0.01 tolerance allows 250 either way,
    // far beyond ordinary random spread.
    const int draws = 25000;
    for (int i = 0; i < draws; ++i) {
        const CardRewards* r = table.GetRandomCardReward();
        ASSERT_NE(r, nullptr);
        ++seen[r->Reward];
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_NEAR(seen[R::coins5k] / double(draws), 0.04, 0.01);
    EXPECT_NEAR(seen[R::coins100] / double(draws), 0.16, 0.015);
    for (R never : {R::coins2k, R::gems5, R::gems3, R::gems50, R::shield, R::superBoost})
        EXPECT_EQ(seen.count(never), 0u);
}

TEST(CardRewards, TheLatestTableIsTheSharedOne) {
    // Held on the heap so that it can be destroyed before the newer table.
    auto first = std::make_unique<CardRewardsManager>();
    CardRewardsManager second;
    EXPECT_EQ(CardRewardsManager::Instance, &second);
    first.reset(); // an older table going away leaves the shared one alone
    EXPECT_EQ(CardRewardsManager::Instance, &second);
}

} // namespace
