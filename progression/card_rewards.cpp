/*
 * Holds the prize entries by value and draws over a second array of pointers to them, so the
 * result is an entry of the table itself and must not outlive it.
 */
#include "progression/card_rewards.h"

using R = CardRewards::RewardType;

// The chances add up to 62.5, not 100: six entries at 10 and coins5k at 2.5.
CardRewardsManager::CardRewardsManager()
    : cardRewards{CardRewards(R::coins100, 10.0f), CardRewards(R::coins500, 10.0f),
                  CardRewards(R::coins5k, 2.5f),   CardRewards(R::food1, 10.0f),
                  CardRewards(R::food2, 10.0f),    CardRewards(R::ball1, 10.0f),
                  CardRewards(R::ball2, 10.0f)} {
    for (size_t i = 0; i < cardRewards.size(); ++i)
        m_Items[i] = &cardRewards[i];
    m_instanceSlot.take(this);
}

CardRewardsManager::~CardRewardsManager() {
    m_instanceSlot.release();
}

const CardRewards* CardRewardsManager::GetRandomCardReward() {
    return dynamic_cast<const CardRewards*>(GetRandomFromWeightedList::GetRandomItem(m_Items));
}
