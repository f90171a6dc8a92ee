// The character page's hat panel: seven hats in three sizes tried on the previewed character, bought for
// coins and worn (HatRules holds the prices and the purchase).
#include "progression_ui/menu_character_select.h"

#include "progression/character_rules.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace {
// Parts of the page may be left unset, so a null reference is skipped.
void setActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}
} // namespace

// The size last tried on a hat is read back from two flags: tiny is tested first, and neither flag
// means normal. Hat 0 and numbers out of range count as normal. Hat h is kept at index h - 1.
int MenuCharacterSelect::triedSize(int hat) const {
    if (hat < 1 || hat > HatRules::HAT_COUNT) return HatRules::SIZE_NORMAL;
    const Hats& e = hats[static_cast<size_t>(hat - 1)];
    return e.isTiny ? HatRules::SIZE_TINY : e.isMassive ? HatRules::SIZE_MASSIVE : HatRules::SIZE_NORMAL;
}

// Three states: worn shows the selected mark in place of the button, owned shows "Select", and
// otherwise the coin sprite and the price appear. The price is ignored in the first two.
void MenuCharacterSelect::showHatButton(bool worn, bool owned, int price) {
    if (BuyEquipHatBtn) BuyEquipHatBtn->gameObject()->setActive(!worn);
    setActive(SelectedHatObj, worn);
    if (worn) return;
    setActive(BuyEquipHatBtnSprite, !owned);
    char text[16] = "Select";
    if (!owned) CommaCode(price, text);
    if (equipbuyHattext) equipbuyHattext->setText(text);
}

void MenuCharacterSelect::OpenCustomOnClick() {
    setActive(Panel, false);
    setActive(CustomPanel, true);
    // The panel opens on the saved hat, which is being worn, so the selected mark is shown
    // straight away.
    selectedHat = SaveData::CurrentHat();
    if (BuyEquipHatBtn) BuyEquipHatBtn->gameObject()->setActive(false);
    setActive(SelectedHatObj, true);
    engine::Analytics::instance().setCurrentScreen("Customize_Character", "MenuCharacterSelect");
    setActive(speechBubble, false);
    MakeCharacter(currentCharacter(), TempData::CurrentCharacterCostume);
    wearCurrentHat();
    // Has to come after MakeCharacter, which ends by drawing a random speech bubble and may move
    // the stage near.
    placeStage(STAGE_FAR);
    setActive(speechBubble, false); // the hats need the whole stage
    UpdateHatTicks();
}

void MenuCharacterSelect::CloseCustomOnClick() {
    setActive(Panel, true);
    setActive(CustomPanel, false);
    // Drops a hat that was tried but not bought; wearCurrentHat below then puts the saved one back
    // on the model.
    selectedHat = SaveData::CurrentHat();
    currentHatType = SaveData::CurrentHatType();
    const int r = engine::Random::range(0, 3);
    engine::Analytics::instance().setCurrentScreen("Character_Select", "MenuCharacterSelect");
    MakeCharacter(currentCharacter(), TempData::CurrentCharacterCostume);
    wearCurrentHat();
    // Comes last so that this draw replaces the one MakeCharacter made.
    drawSpeechBubble(r);
}

// Previews a hat without saving anything. Each press goes back to the normal size and clears both
// size flags, so SelectHat cannot pick up a size from an earlier try.
void MenuCharacterSelect::HatOnClick(int hat) {
    if (hat < 0 || hat > HatRules::HAT_COUNT) return;
    wearHat(hat, HatRules::SIZE_NORMAL);
    selectedHat = hat;
    if (hat > 0) {
        hats[static_cast<size_t>(hat - 1)].isTiny = false;
        hats[static_cast<size_t>(hat - 1)].isMassive = false;
    }
    play(HatParticles.get());
    // Hat 0 has no sizes, so the saved size is not compared for it.
    const bool worn = SaveData::CurrentHat() == hat && (hat == 0 || SaveData::CurrentHatType() == 0);
    showHatButton(worn, HatRules::Owned(hat, HatRules::SIZE_NORMAL), HatRules::Price(hat, 0));
    UpdateHatTicks();
}

// Works on the hat picked before, and does nothing for hat 0. The flags set here are what
// triedSize reads when SelectHat runs.
void MenuCharacterSelect::TrySize(int size) {
    const int h = selectedHat;
    if (h < 1 || h > HatRules::HAT_COUNT) return;
    wearHat(h, size);
    Hats& e = hats[static_cast<size_t>(h - 1)];
    e.isTiny = size == HatRules::SIZE_TINY;
    e.isMassive = size == HatRules::SIZE_MASSIVE;
    const bool worn = SaveData::CurrentHat() == h && SaveData::CurrentHatType() == size;
    showHatButton(worn, HatRules::Owned(h, size), HatRules::Price(h, size));
}

// WearOrBuy decides and changes the save; this method only shows the outcome.
void MenuCharacterSelect::SelectHat() {
    const int h = selectedHat;
    const int size = h == 0 ? HatRules::SIZE_NORMAL : triedSize(h);
    switch (HatRules::WearOrBuy(h, size)) {
    case HatRules::WearResult::Worn:
        play(HatSelectParticles.get());
        showHatButton(true, true, 0);
        return;
    case HatRules::WearResult::NotEnoughCoins:
        // The main panel must be back before the page slides out and in again, or it would return
        // with the hat panel open.
        setActive(CustomPanel, false);
        setActive(Panel, true);
        NotEnoughtMoney(true, HatRules::Price(h, size) + 1 - SaveData::Coins());
        return;
    case HatRules::WearResult::Bought:
        play(HatSelectParticles.get());
        if (size == HatRules::SIZE_NORMAL) wearHat(h, 0);
        showHatButton(true, true, 0);
        UpdateHatTicks();
        return;
    case HatRules::WearResult::Invalid:
        return;
    }
}

// Ticks mark hats that are unlocked, not the one being worn.
void MenuCharacterSelect::UpdateHatTicks() {
    setActive(HatTick[0], SaveData::Hat0Unlocked());
    for (int h = 1; h <= HatRules::HAT_COUNT; ++h)
        setActive(HatTick[static_cast<size_t>(h)], SaveData::HatUnlocked(h));
}
