// The character page's rules: the eight characters with their coin and token prices, choosing, buying and
// unlocking with tokens; the seven hats in three sizes with their prices, trying and buying. Every purchase
// writes the price, the item and the new current choice and then saves once, so a game killed right after
// the tap keeps all three or none.
#pragma once

#include <array>
#include <string_view>

struct CharacterInfo {
    std::string_view name;
    std::string_view description;
    int price = 0;     // coins, or tokens of `tokenKind`
    int tokenKind = 0; // 0 coins, 1..3 the token kind
};

namespace CharacterRules {

constexpr int COUNT = 8;

// The table by id; none outside 0..7.
const CharacterInfo* Info(int id);
bool Owned(int id);
int Tokens(int kind); // tokens of kind 1..3 held; 0 for any other kind

enum class BuyResult {
    Selected,       // owned: made current
    Bought,         // paid with coins and made current
    NotEnoughCoins, // nothing bought
    ConfirmTokens,  // enough tokens: the page asks first
    NeedTokens,     // too few tokens: nothing bought
    Invalid,
};

// The buy button on character `id`. Coin prices are met by exactly the price; no spend event is sent.
BuyResult Buy(int id);
// The coins still missing for character `id` (0 when none or not a coin price).
int Shortfall(int id);
// Spends the tokens of a token character and makes it owned and current; false when too few or not a token
// character.
bool UnlockWithTokens(int id);

} // namespace CharacterRules

struct HatPrice {
    std::string_view name;
    int cost = 0; // normal size
    int tinyCost = 0;
    int massiveCost = 0;
};

namespace HatRules {

constexpr int HAT_COUNT = 7; // hats 1..7; 0 is no hat
constexpr int SIZE_NORMAL = 0, SIZE_TINY = 1, SIZE_MASSIVE = 2;

// The price ladder, entry h - 1 for hat h.
const std::array<HatPrice, HAT_COUNT>& Prices();
bool Owned(int hat, int size);
int Price(int hat, int size); // 0 for no hat and anything outside the table

enum class WearResult { Worn, Bought, NotEnoughCoins, Invalid };

// Wears hat `hat` in `size` (no hat is always size 0), buying it first when it is not owned. A hat needs
// more coins than its price.
WearResult WearOrBuy(int hat, int size);

} // namespace HatRules
