// The character page's feeding panel: the current character's care gauge and the four care items
// (PetCare holds the levels, the drain and the counts).
#include "progression_ui/menu_character_select.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/label.h"

// A null label is skipped, so a page without one of the count labels still works. The buffer of 16
// holds any int even with thousands separators: -2,147,483,648 takes 15 with its terminator.
void MenuCharacterSelect::writeCount(engine::Label* label, int count) {
    if (!label) return;
    char text[16];
    CommaCode(count, text);
    label->setText(text);
}

void MenuCharacterSelect::OpenFeedOnClick() {
    if (Panel) Panel->setActive(false);
    if (FeedPanel) FeedPanel->setActive(true);
    writeCount(Food1Amount.get(), SaveData::Food1());
    writeCount(Food2Amount.get(), SaveData::Food2());
    writeCount(Ball1Amount.get(), SaveData::Ball1());
    writeCount(Ball2Amount.get(), SaveData::Ball2());
    const int id = currentCharacter();
    // The id indexes dolphinNeeds, so an id out of range leaves the gauge as it was.
    if (id >= 0 && id < CharacterRules::COUNT) SetNeeds(care.dolphinNeeds[static_cast<size_t>(id)].needs);
    if (speechBubble) speechBubble->setActive(false);
    engine::Analytics::instance().setCurrentScreen("Feed_Character", "MenuCharacterSelect");
    MakeCharacter(id, TempData::CurrentCharacterCostume);
    wearCurrentHat();
    placeStage(STAGE_FAR);
    if (speechBubble) speechBubble->setActive(false); // the gauge stands where the bubble would
}

void MenuCharacterSelect::CloseFeedOnClick() {
    if (Panel) Panel->setActive(true);
    if (FeedPanel) FeedPanel->setActive(false);
    drawSpeechBubble(engine::Random::range(0, 3));
    engine::Analytics::instance().setCurrentScreen("Character_Select", "MenuCharacterSelect");
}

// With none of the item left nothing happens, not even the particles. The label is written after
// Use, from a fresh count. The gauge is not touched here; it follows at the next CheckNeeds.
void MenuCharacterSelect::FeedItem(PetCare::Item item) {
    if (PetCare::Count(item) <= 0) return;
    play(FoodParticles.get());
    care.Use(item, currentCharacter());
    // The item's number is the index, so this order has to match the values of PetCare::Item. A
    // new item without an entry here would read past the end.
    engine::Label* labels[] = {Food1Amount.get(), Food2Amount.get(), Ball1Amount.get(), Ball2Amount.get()};
    writeCount(labels[static_cast<int>(item)], PetCare::Count(item));
}

// The levels are advanced by the frame's time first, so the gauge shows this frame's value.
void MenuCharacterSelect::CheckNeeds() {
    care.CheckNeeds(engine::Time::deltaTime());
    const int id = currentCharacter();
    if (id >= 0 && id < CharacterRules::COUNT) SetNeeds(care.dolphinNeeds[static_cast<size_t>(id)].needs);
}

void MenuCharacterSelect::SetNeeds(float needsValue) {
    // A negative segment means there is nothing to show, and the gauge keeps its last state.
    const int segment = PetCare::SegmentFor(needsValue);
    if (segment >= 0) GaugeSetGOActive(segment);
}

void MenuCharacterSelect::GaugeSetGOActive(int index) {
    // Every frame asks again: only a change touches the segments.
    if (index == m_shownSegment) return;
    // The segments are assumed to match this number. Code that switches them elsewhere must change
    // it too, or the early return above keeps the wrong one lit.
    m_shownSegment = index;
    for (size_t i = 0; i < needsGauge.size(); ++i)
        if (needsGauge[i]) needsGauge[i]->setActive(static_cast<int>(i) == index);
}
