// The scratch card's prize table: seven weighted entries and a draw over them. The prize-wheel screen
// makes the table when the game scene starts; making one registers it as the shared `Instance`.
#pragma once

#include "foundation/weighted.h"

#include "engine/core/slot.h"

#include <array>

class CardRewards : public WeightedInterface {
public:
    enum class RewardType : int {
        coins5k = 0,
        coins2k = 1,
        coins500 = 2,
        coins100 = 3,
        gems5 = 4,
        gems3 = 5,
        gems50 = 6,
        food1 = 7,
        food2 = 8,
        ball1 = 9,
        ball2 = 10,
        shield = 11,
        superBoost = 12,
    };

    CardRewards(RewardType reward, float chance) : chance(chance), Reward(reward) {}
    float Chance() const override { return chance; }
    void SetChance(float c) override { chance = c; }

    float chance;
    RewardType Reward;
};

class CardRewardsManager {
public:
    CardRewardsManager();  // builds the table and becomes the shared Instance
    ~CardRewardsManager(); // the shared Instance is cleared when it is this table
    CardRewardsManager(const CardRewardsManager&) = delete;
    CardRewardsManager& operator=(const CardRewardsManager&) = delete;

    static constexpr engine::SlotRef<CardRewardsManager> Instance{};

    // The drawn entry itself; callers read its Reward.
    const CardRewards* GetRandomCardReward();
    const std::array<CardRewards, 7>& Entries() const { return cardRewards; }

private:
    engine::SlotInstall<CardRewardsManager> m_instanceSlot;
    std::array<CardRewards, 7> cardRewards;
    std::array<WeightedInterface*, 7> m_Items{};
};
