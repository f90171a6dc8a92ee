/*
 * Draws one item by weight: GetRandomItem scales a random fraction by the sum of the weights, and
 * PickAt finds the item that number lands on.
 */
#include "foundation/weighted.h"

#include "engine/core/random.h"

float GetRandomFromWeightedList::GetTotalWeight(std::span<WeightedInterface* const> list) {
    float total = 0.0f;
    for (auto* item : list)
        if (item) total += item->Chance();
    return total;
}

WeightedInterface* GetRandomFromWeightedList::PickAt(std::span<WeightedInterface* const> list, float r) {
    if (list.empty()) return nullptr;
    WeightedInterface* lastPositive = nullptr;
    for (auto* item : list) {
        if (!item) continue;
        float chance = item->Chance();
        if (chance > 0.0f) {
            // With weights 2, 0, 3 and r = 2.5, the first item leaves 0.5, the second is passed
            // over and the third is returned.
            if (r < chance) return item;
            lastPositive = item;
        }
        r -= chance;
    }
    return lastPositive ? lastPositive : list.front();
}

WeightedInterface* GetRandomFromWeightedList::GetRandomItem(std::span<WeightedInterface* const> list) {
    if (list.empty()) return nullptr;
    float total = GetTotalWeight(list);
    // Written as a negation so that a NaN total also ends here.
    if (!(total > 0.0f)) return list.front();
    // 24 random bits give a float in [0, 1) exactly.
    float unit = static_cast<float>(engine::Random::nextU32() >> 8) * (1.0f / 16777216.0f);
    return PickAt(list, unit * total);
}
