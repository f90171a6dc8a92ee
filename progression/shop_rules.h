// The coin shop's rules: the four power-up upgrades with five levels each and their price tables, the two
// boosters, and the gift box. A purchase writes the price and what was bought and saves once. Levels read
// from the store are held to 0..5, so a tampered level never shows a sixth bar or a price past the table.
#pragma once

#include <string_view>

namespace ShopRules {

constexpr int MAX_LEVEL = 5;

// The upgrade rows, named as the rows' `type` texts.
enum class PowerUpType { CoinBoost = 0, Magnet = 1, DoubleJump = 2, DoubleScore = 3 };
// The booster rows.
enum class ItemType { SuperBoost = 0, RainbowShield = 1 };

bool ParsePowerUp(std::string_view type, PowerUpType& out);
bool ParseItem(std::string_view type, ItemType& out);

int Level(PowerUpType type); // the saved level, held to 0..MAX_LEVEL
int Price(PowerUpType type); // the price of the next level (the table's entry at the level)
// Buys the next level: only below level 5 and with at least the price.
bool BuyUpgrade(PowerUpType type);

int Price(ItemType type);
int Owned(ItemType type);
bool BuyBooster(ItemType type);

// The gift box for 750 coins: the coins, the missions and the spend event; false with fewer coins.
bool BuyGiftBox();

} // namespace ShopRules
