// WeightedInterface and GetRandomFromWeightedList: one item drawn with a probability proportional to its
// weight (`Chance`). The draw lies in [0, total), so an item of weight 0 is never drawn.
#pragma once

#include <span>

class WeightedInterface {
public:
    virtual ~WeightedInterface() = default;
    virtual float Chance() const = 0;
    virtual void SetChance(float chance) = 0;
};

class GetRandomFromWeightedList {
public:
    static float GetTotalWeight(std::span<WeightedInterface* const> list);
    // None for an empty list; the first item when no item has a positive weight.
    static WeightedInterface* GetRandomItem(std::span<WeightedInterface* const> list);
    // The walk for a given draw r: the first item with r below its weight, r reduced by each weight passed;
    // past the end, the last item with a positive weight.
    static WeightedInterface* PickAt(std::span<WeightedInterface* const> list, float r);
};
