// The scratch card's judgement and its prizes, apart from the card's widgets.
#pragma once

#include "progression/card_rewards.h"

#include <array>
#include <string_view>

namespace scratch {

enum class SymbolType : int { symbol1 = 0, symbol2 = 1, symbol3 = 2, symbol4 = 3 };

inline constexpr int CELLS = 5;

// The card wins when some three cells show the same symbol.
bool GetMatches(const std::array<SymbolType, CELLS>& cells);

// The same over the uncovered cells only: a win the player can already see.
bool VisibleMatch(const std::array<SymbolType, CELLS>& cells, const std::array<bool, CELLS>& uncovered);

struct Prize {
    int index = 0;               // the prize picture, on the card and on the result
    std::string_view amountText; // "x500"
    std::string_view currency;   // the earn event's currency; empty: no event
    std::string_view value;      // the earn event's value
};

Prize PrizeFor(CardRewards::RewardType reward);

// Pays the prize into the save store (and saves it) and sends its earn event.
void PayPrize(CardRewards::RewardType reward);

// Frames the card waits after the fifth cell before it is judged.
inline constexpr int JUDGE_AFTER_FRAMES = 81;

} // namespace scratch
