#include "progression/pet_care.h"

#include "foundation/save_data.h"

#include <algorithm>
#include <cmath>

namespace {

// A drain time that cannot be divided by (zero, negative, not a number) drains as slowly as any level can.
float drainTime(float timerMax) {
    return timerMax > 0.0f && std::isfinite(timerMax) ? timerMax : PetCare::LONGEST_DRAIN;
}

// Every feeding starts the drain again from the level it lands on, also when that is the level the gauge
// had: a gauge of 33 that has drained to 10 and is fed goes back to 33 (the food is never wasted).
void setLevel(PetCare::dolphin& e, int level, float drain) {
    e.timer = 0;
    e.needs = static_cast<float>(level);
    e.temp = level;
    e.timerMax = drain;
}

} // namespace

PetCare::PetCare() {
    // A launch finds every pet half fed and on its way down, asking for a feed soon.
    for (int id = 0; id < CharacterRules::COUNT; ++id) {
        dolphin& e = dolphinNeeds[static_cast<size_t>(id)];
        e.name = CharacterRules::Info(id)->name.data();
        e.temp = 66;
        e.timerMax = 792.0f;
        e.timer = 1.0f - 50.0f / 66.0f;
        e.needs = 50.0f;
    }
}

void PetCare::Feed(int id) {
    if (id < 0 || id >= CharacterRules::COUNT) return;
    dolphin& e = dolphinNeeds[static_cast<size_t>(id)];
    const float n = e.needs;
    switch (e.temp) {
    case 0:
        setLevel(e, 33, 396.0f);
        break;
    case 33:
        if (n < 15.0f)
            setLevel(e, 33, 396.0f);
        else
            setLevel(e, 66, 792.0f);
        break;
    case 66:
    case 100:
        if (n < 15.0f)
            setLevel(e, 33, 396.0f);
        else if (n > 15.0f && n < 50.0f)
            setLevel(e, 66, 792.0f);
        else
            setLevel(e, 100, 1200.0f); // exactly 15, or 50 and more
        break;
    default:
        break;
    }
}

void PetCare::CheckNeeds(float dt) {
    for (dolphin& e : dolphinNeeds) {
        if (e.needs > 0.0f) {
            e.needs = static_cast<float>(e.temp) * (1.0f - std::clamp(e.timer, 0.0f, 1.0f));
            e.timer += dt / drainTime(e.timerMax);
        } else {
            e.temp = 0;
            e.timer = 0;
        }
    }
}

void PetCare::OnCharacterChanged(int previousId) {
    if (previousId < 0 || previousId >= CharacterRules::COUNT) return;
    dolphinNeeds[static_cast<size_t>(previousId)].timerMax = CHANGED_CHARACTER_DRAIN;
}

bool PetCare::Use(Item item, int id) {
    const int held = Count(item);
    if (held <= 0) return false;
    Feed(id);
    setCount(item, held - 1);
    return true;
}

int PetCare::Count(Item item) {
    switch (item) {
    case Item::Food1:
        return SaveData::Food1();
    case Item::Food2:
        return SaveData::Food2();
    case Item::Ball1:
        return SaveData::Ball1();
    case Item::Ball2:
        return SaveData::Ball2();
    }
    return 0;
}

void PetCare::setCount(Item item, int v) {
    // Each setter saves the store at once.
    switch (item) {
    case Item::Food1:
        SaveData::SetFood1(v);
        break;
    case Item::Food2:
        SaveData::SetFood2(v);
        break;
    case Item::Ball1:
        SaveData::SetBall1(v);
        break;
    case Item::Ball2:
        SaveData::SetBall2(v);
        break;
    }
}

int PetCare::SegmentFor(float needs) {
    if (!(needs > 0.0f) || needs > 100.0f) return -1;
    return std::clamp(static_cast<int>(std::ceil(needs / 10.0f)) - 1, 0, 9);
}
