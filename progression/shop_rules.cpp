/*
 * Looks up the coin shop's rows by name, gives their levels, prices and counts, and sells them.
 * Upgrades are driven by the ROWS table, while boosters and the gift box branch directly. A
 * purchase goes through Wallet::Spend, which checks the balance, takes the coins, runs the lambda
 * that records the goods and then commits the save. The goods must therefore be written inside
 * that lambda, not after Spend returns.
 */
#include "progression/shop_rules.h"

#include "progression/mission.h"
#include "progression/wallet.h"

#include "foundation/save_data.h"

#include <algorithm>

namespace ShopRules {

namespace {

struct UpgradeRow {
    std::string_view type;
    std::string_view item; // the spend event's item name
    int (*level)();
    void (*setLevel)(int);
    int (*price)(int level);
};

// Taking the table as a template argument gives each price table the same int(int) function, which
// fits the row's price pointer.
template <const auto& Table> int priceAt(int level) {
    return SaveData::At(Table, level);
}

// The "CoinBoost" row raises the coin multiplier's level.
const UpgradeRow ROWS[] = {
    {"CoinBoost", "coin_boost", &SaveData::CoinMultiplier, &SaveData::SetCoinMultiplier,
     &priceAt<SaveData::CoinMultiplierPrices>},
    {"Magnet", "magnet", &SaveData::Magnet, &SaveData::SetMagnet, &priceAt<SaveData::MagnetPrices>},
    {"DoubleJump", "double_jump", &SaveData::DoubleJump, &SaveData::SetDoubleJump,
     &priceAt<SaveData::DoubleJumpPrices>},
    {"DoubleScore", "double_score", &SaveData::DoubleScore, &SaveData::SetDoubleScore,
     &priceAt<SaveData::DoubleScorePrices>},
};

// The enum's number is the index into ROWS, so the rows must keep the enum's order: Magnet is 1
// and reads the second row. ParsePowerUp relies on the same match in reverse.
const UpgradeRow& row(PowerUpType t) {
    return ROWS[static_cast<int>(t)];
}

} // namespace

bool ParsePowerUp(std::string_view type, PowerUpType& out) {
    for (int i = 0; i < 4; ++i)
        if (ROWS[i].type == type) {
            out = static_cast<PowerUpType>(i);
            return true;
        }
    return false;
}

// An unknown name returns false and leaves `out` as it was.
bool ParseItem(std::string_view type, ItemType& out) {
    if (type == "SuperBoost")
        out = ItemType::SuperBoost;
    else if (type == "RainbowShield")
        out = ItemType::RainbowShield;
    else
        return false;
    return true;
}

int Level(PowerUpType type) {
    return std::clamp(row(type).level(), 0, MAX_LEVEL);
}

int Price(PowerUpType type) {
    return row(type).price(Level(type));
}

// One clamped level serves both the price and the new value: a stored 2 pays table entry 2 and
// becomes 3, and a stored -1 counts as 0 and becomes 1.
bool BuyUpgrade(PowerUpType type) {
    const int level = Level(type);
    if (level >= MAX_LEVEL) return false;
    const UpgradeRow& r = row(type);
    return Wallet::Spend({Currency::Coins, r.price(level), r.item}, [&] { r.setLevel(level + 1); });
}

int Price(ItemType type) {
    return type == ItemType::RainbowShield ? SaveData::RainbowShieldPrice : SaveData::SuperBoostPrice;
}

int Owned(ItemType type) {
    return type == ItemType::RainbowShield ? SaveData::Helmet() : SaveData::SuperBoost();
}

bool BuyBooster(ItemType type) {
    const bool shield = type == ItemType::RainbowShield;
    return Wallet::Spend({Currency::Coins, Price(type), shield ? "rainbow_shield" : "superboost"}, [shield] {
        if (shield)
            SaveData::SetHelmet(SaveData::Helmet() + 1);
        else
            SaveData::SetSuperBoost(SaveData::SuperBoost() + 1);
    });
}

bool BuyGiftBox() {
    // The coins and the box they bought reach the file together: a game that ends before the tap still
    // owes the prize at the next start.
    return Wallet::Spend({Currency::Coins, SaveData::GiftBoxCost, "gift_box"}, [] {
        Mission::AddProgressToMissions(MissionType::BuyGiftBox, 1);
        SaveData::SetUnopenedGiftBoxes(SaveData::UnopenedGiftBoxes() + 1);
    });
}

} // namespace ShopRules
