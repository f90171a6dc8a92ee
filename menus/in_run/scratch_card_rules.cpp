/*
 * Judges a five-cell card by testing every group of three cells, and looks up or pays the prize
 * for a reward. GetMatches goes through VisibleMatch with all cells uncovered, so both follow one
 * rule. PrizeFor reads its texts from a table while PayPrize holds its own amounts in a switch, so
 * a changed coin or gem prize must be edited in both places. Neither looks at the cells: the
 * caller decides whether the card has won.
 */
#include "menus/in_run/scratch_card_rules.h"

#include "progression/wallet.h"

#include "foundation/save_data.h"

namespace scratch {

namespace {

// In the order the card compares them.
constexpr std::array<std::array<int, 3>, 10> TRIPLES{{{0, 1, 2},
                                                      {0, 1, 3},
                                                      {0, 1, 4},
                                                      {0, 2, 3},
                                                      {0, 2, 4},
                                                      {0, 3, 4},
                                                      {1, 2, 3},
                                                      {2, 3, 4},
                                                      {1, 2, 4},
                                                      {1, 3, 4}}};

using RT = CardRewards::RewardType;

// PrizeFor uses the reward's integer value as the position in this table, so the order of the rows
// matters.
constexpr std::array<Prize, 13> PRIZES{{
    {0, "x5000", "coins", "5000"},
    {1, "x2000", "coins", "2000"},
    {2, "x500", "coins", "500"},
    {3, "x100", "coins", "100"},
    {4, "x5", "gems", "5"},
    {5, "x3", "gems", "3"},
    {6, "x50", "gems", "50"},
    {7, "x1", "", ""},
    {8, "x1", "", ""},
    {9, "x1", "", ""},
    {10, "x1", "", ""},
    {11, "x1", "", ""},
    {12, "x1", "", ""},
}};

} // namespace

bool GetMatches(const std::array<SymbolType, CELLS>& cells) {
    return VisibleMatch(cells, {true, true, true, true, true});
}

bool VisibleMatch(const std::array<SymbolType, CELLS>& cells, const std::array<bool, CELLS>& uncovered) {
    // Cells {2, 0, 2, 1, 2} match through the triple {0, 2, 4}; while cell 4 is covered that
    // triple is skipped and the answer is false.
    for (const auto& t : TRIPLES) {
        if (!uncovered[t[0]] || !uncovered[t[1]] || !uncovered[t[2]]) continue;
        if (cells[t[0]] == cells[t[1]] && cells[t[1]] == cells[t[2]]) return true;
    }
    return false;
}

Prize PrizeFor(RT reward) {
    const int i = static_cast<int>(reward);
    // A value outside 0 to 12 gets row 3, the x100 coins, so the index stays inside the table.
    return i >= 0 && i < static_cast<int>(PRIZES.size()) ? PRIZES[i] : PRIZES[3];
}

void PayPrize(RT reward) {
    // Coins and gems through the wallet (saved and reported there); an item is saved here.
    struct Money {
        Currency currency;
        int amount;
    };
    // The zero amount means "no money": item cases leave it alone, and the test after the switch
    // then saves instead of calling the wallet.
    Money money{Currency::Coins, 0};
    switch (reward) {
    case RT::coins5k:
        money = {Currency::Coins, 5000};
        break;
    case RT::coins2k:
        money = {Currency::Coins, 2000};
        break;
    case RT::coins500:
        money = {Currency::Coins, 500};
        break;
    case RT::coins100:
        money = {Currency::Coins, 100};
        break;
    case RT::gems5:
        money = {Currency::Gems, 5};
        break;
    case RT::gems3:
        money = {Currency::Gems, 3};
        break;
    case RT::gems50:
        money = {Currency::Gems, 50};
        break;
    case RT::food1:
        SaveData::SetFood1(SaveData::Food1() + 1);
        break;
    case RT::food2:
        SaveData::SetFood2(SaveData::Food2() + 1);
        break;
    case RT::ball1:
        SaveData::SetBall1(SaveData::Ball1() + 1);
        break;
    case RT::ball2:
        SaveData::SetBall2(SaveData::Ball2() + 1);
        break;
    // The shield reward is counted under Helmet in the save store.
    case RT::shield:
        SaveData::SetHelmet(SaveData::Helmet() + 1);
        break;
    case RT::superBoost:
        SaveData::SetSuperBoost(SaveData::SuperBoost() + 1);
        break;
    }
    if (money.amount > 0)
        Wallet::Give({money.currency, money.amount});
    else
        SaveData::SaveAll();
}

} // namespace scratch
