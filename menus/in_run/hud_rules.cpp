/*
 * Works out what the HUD should show and leaves the showing to its caller. PowerFractions() reads
 * the run state and the saved upgrade levels; its slots can then be sorted by OrderPowerBars() and
 * counted by SeveralPowerUps(). The other functions depend on their arguments alone, and nothing
 * here keeps state between calls.
 */
#include "menus/in_run/hud_rules.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include <algorithm>
#include <cmath>

namespace hud {

int CoinSprintSegment(bool sprintEnabled, int coinSprint, int coinSprintValue) {
    if (sprintEnabled) return 10;
    // Without a full value there is no ratio, and the division below would be by zero.
    if (coinSprintValue <= 0) return 0;
    const float ratio = static_cast<float>(coinSprint) / static_cast<float>(coinSprintValue);
    if (!(ratio >= 0.0f)) return 0;
    // Picks the first tenth that lies above the ratio: 35 of 100 is 0.35, which is below 0.4, so k
    // is 3. From 0.9 up, an overfull gauge included, the answer is 9.
    for (int k = 0; k <= 8; ++k)
        if (ratio < static_cast<float>(k + 1) / 10.0f) return k;
    return 9;
}

bool ShieldIconShown(float invincibilityCooldown) {
    if (invincibilityCooldown <= 0.0f) return true;
    // The blink depends on the fraction alone: 2.6 seconds left gives 0.6 and hides the icon, 2.3
    // gives 0.3 and shows it.
    const float f = invincibilityCooldown - std::trunc(invincibilityCooldown);
    return !(f < 0.25f || (f > 0.5f && f < 0.75f));
}

namespace {

// The level picks the full length that the remaining time is measured against, so 5 seconds left
// of 10 give 0.5. A level outside the table uses the nearest entry, and a length of zero gives 0
// rather than a division by zero.
template <size_t N> float share(float remaining, const std::array<float, N>& lengths, int level) {
    if (remaining <= 0.0f) return 0.0f;
    const size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(N) - 1));
    return lengths[i] > 0.0f ? remaining / lengths[i] : 0.0f;
}

} // namespace

std::array<PowerBarSlot, 5> PowerFractions() {
    using PT = PowerBar::PowerType;
    // The shield has one length for all levels, so it doesn't go through share().
    const float shield = TempData::InvincibilityTimeRemaining > 0.0f
                             ? TempData::InvincibilityTimeRemaining / SaveData::InvincibilityTime
                             : 0.0f;
    return {{
        {PT::Magnet, share(TempData::MagnetTimeRemaining, SaveData::MagnetLengths, SaveData::Magnet())},
        {PT::DoubleJump,
         share(TempData::DoubleJumpTimeRemaining, SaveData::DoubleJumpLengths, SaveData::DoubleJump())},
        {PT::Shield, shield},
        {PT::X2, share(TempData::ScoreMultiplierTimeRemaining, SaveData::ScoreMultiplierLengths,
                       SaveData::DoubleScore())},
        {PT::Coin, share(TempData::CoinMultiplierTimeRemaining, SaveData::CoinMultiplierLengths,
                         SaveData::CoinMultiplier())},
    }};
}

std::array<PowerBarSlot, 5> OrderPowerBars(std::array<PowerBarSlot, 5> slots) {
    // Sorting loses the fixed order, which is why each slot carries its kind. Equal fractions,
    // such as several idle power-ups at 0, may come out in any order.
    std::sort(slots.begin(), slots.end(),
              [](const PowerBarSlot& a, const PowerBarSlot& b) { return a.fraction > b.fraction; });
    return slots;
}

bool SeveralPowerUps(const std::array<PowerBarSlot, 5>& slots) {
    int running = 0;
    for (const PowerBarSlot& s : slots)
        if (s.kind != PowerBar::PowerType::Shield && s.fraction > 0.0f) ++running;
    return running > 1;
}

namespace {

// The size test must come first: with a longer ending the unsigned subtraction would wrap and
// substr would throw.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

using Arrow = TutorialPrompt::Arrow;

struct PromptRow {
    std::string_view ending;
    TutorialPrompt prompt;
};

// Tested in this order. Every prompt either sets the arrow or hides it, so the arrow never points the
// way of an earlier tile.
const std::array<PromptRow, 11> PROMPTS{{
    {"Introduction", {"Lets Race!", -1, Arrow::Hide}},
    {"Swipe Left", {"Swipe Left To Move!", -1, Arrow::Show, 180, {1, 0, 0}}},
    {"Swipe Right", {"Swipe Right!", -1, Arrow::Show, 0, {-1, 0, 0}}},
    {"Jumping", {"Swipe Up To\nJump!", 0.25f, Arrow::Show, 90, {0, -1, 0}}},
    {"Jumping 2", {"Swipe Up!", 0.25f, Arrow::Show, 90, {0, -1, 0}}},
    {"Swipe Left 2", {"Swipe Left!", -1, Arrow::Show, 180, {1, 0, 0}}},
    {"Sliding", {"Swipe Down To Dive!", 0.2f, Arrow::Show, 270, {0, 1, 0}}},
    {"Sliding 2", {"Swipe Down!", 0.2f, Arrow::Show, 270, {0, 1, 0}}},
    {"Coins", {"Collect Coins!", -1, Arrow::Hide, 0, {}, true}},
    {"Invincibility", {"Double Tap For Rainbow Shield!", -1, Arrow::Hide, 0, {}, false, true}},
    {"End", {"Great! Let's Keep Racing!", -1, Arrow::Hide}},
}};

} // namespace

// Matching the end keeps numbered tiles apart: a name ending in "Jumping 2" doesn't end in
// "Jumping", so it reaches its own row. The texts are literals, so the returned copy stays valid.
// A tile with no row gets an empty text and a hidden arrow.
TutorialPrompt PromptForTutorialTile(std::string_view tileName) {
    for (const PromptRow& row : PROMPTS)
        if (endsWith(tileName, row.ending)) return row.prompt;
    TutorialPrompt other;
    other.arrow = Arrow::Hide;
    other.hidePanel = tileName.find("FreeMove fill") != std::string_view::npos;
    return other;
}

} // namespace hud
