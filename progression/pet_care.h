// PetCare: the care gauge of each character. Feeding raises the current character's level one step (33,
// 66, 100) and the gauge drains to 0 over the level's drain time, one point every 12 s; the gauges live in
// memory only and start every launch from the same values. The four care items (two foods, two balls) are
// counted in the save store and saved at every use.
#pragma once

#include "progression/character_rules.h"

#include <array>

class PetCare {
public:
    // One character's care entry.
    struct dolphin {
        const char* name = "";
        float needs = 0;    // the gauge, 0..100
        float timer = 0;    // drain progress, 0 just fed .. 1 empty
        float timerMax = 0; // seconds of the drain from the fed level to 0
        int temp = 0;       // the level of the last feeding: 0, 33, 66 or 100
    };
    enum class Item { Food1, Food2, Ball1, Ball2 };

    static constexpr float LONGEST_DRAIN = 1200.0f;
    static constexpr float CHANGED_CHARACTER_DRAIN = 60.0f;
    static constexpr int SEGMENTS = 11;

    std::array<dolphin, CharacterRules::COUNT> dolphinNeeds;

    PetCare(); // every gauge at its launch value

    // Raises character `id`'s level (nothing for an id outside the table).
    void Feed(int id);
    // One frame of drain for every entry.
    void CheckNeeds(float dt);
    // The character that was current drains within the next 60 s.
    void OnCharacterChanged(int previousId);
    // Uses one item on character `id`: false, and nothing done, when none of that kind is held.
    bool Use(Item item, int id);

    static int Count(Item item);
    // The gauge segment a value lights: 0 for (0, 10] .. 9 for (90, 100]; -1 (keep the last one) outside.
    static int SegmentFor(float needs);

private:
    static void setCount(Item item, int v);
};
