/*
 * Decides what a tap on a character or hat does, from constant price tables and the ownership,
 * tokens and current choice kept in SaveData. An owned item is simply made current and saved. A
 * coin purchase goes through Wallet::Spend, with a callback that sets the unlock and the choice. A
 * token purchase takes two calls: Buy only compares the tokens with the price, and
 * UnlockWithTokens takes them.
 */
#include "progression/character_rules.h"

#include "progression/wallet.h"

#include "foundation/save_data.h"

#include "engine/core/log.h"

namespace {

// The position is the character's id, and the saved unlock flags follow it as id + 1, so
// reordering the entries would hand players other characters than they own. The last number is the
// token kind; where it is not 0, the price is in those tokens.
constexpr std::array<CharacterInfo, CharacterRules::COUNT> CHARACTERS{{
    {"Pink Heart", "This loving dolphin is a sight to see. Let her join you on your next race!",
     SaveData::CHARACTER_ONE_COST, 0},
    {"Dalmation", "Take this spotty dolphin for a swim, they love to race!", SaveData::CHARACTER_TWO_COST, 0},
    {"Gold Scales", "Take this sassy dolphin into the deep blue, speed is my specialty!",
     SaveData::CHARACTER_THREE_COST, 0},
    {"Goldfish", "Racing with Goldfish makes you super cool in the ocean!", SaveData::CHARACTER_FOUR_COST, 0},
    {"Black Bolt", "Like his name, expect to be bolted to a new high score!", SaveData::CHARACTER_FIVE_COST,
     0},
    {"Baby Blue", "Fast and reliable, Baby Blue is always ready to dive in head first!",
     SaveData::CHARACTER_SIX_COST, 1},
    {"Purple Star", "Blast through the deep blue and shoot off to the stars!", SaveData::CHARACTER_SEVEN_COST,
     2},
    {"Rainbow", "Shining brightly, Rainbow is always ahead of the competition!",
     SaveData::CHARACTER_EIGHT_COST, 3},
}};

// Normal, tiny, massive: the odd sizes are the rarer look and cost more.
constexpr std::array<HatPrice, HatRules::HAT_COUNT> HATS{{
    {"Feather", 500, 750, 1000},
    {"Lucky", 1000, 1500, 2000},
    {"Post", 1500, 2250, 3000},
    {"Crown", 2500, 3750, 5000},
    {"Summer", 4000, 6000, 8000},
    {"Witch", 6000, 9000, 12000},
    {"Wizard", 8000, 12000, 16000},
}};

// The value is the new total, not the amount to take off.
void setTokens(int kind, int v) {
    // Each token setter saves the store: it comes last, so the flag and the choice go with it.
    switch (kind) {
    case 1:
        SaveData::SetTokenOne(v);
        break;
    case 2:
        SaveData::SetTokenTwo(v);
        break;
    case 3:
        SaveData::SetTokenThree(v);
        break;
    default:
        break;
    }
}

} // namespace

namespace CharacterRules {

const CharacterInfo* Info(int id) {
    if (id < 0 || id >= COUNT) return nullptr;
    return &CHARACTERS[static_cast<size_t>(id)];
}

// The range is tested first, so SaveData is asked only for characters 1 to 8.
bool Owned(int id) {
    return id >= 0 && id < COUNT && SaveData::CharacterUnlocked(id + 1);
}

int Tokens(int kind) {
    switch (kind) {
    case 1:
        return SaveData::TokenOne();
    case 2:
        return SaveData::TokenTwo();
    case 3:
        return SaveData::TokenThree();
    default:
        return 0;
    }
}

BuyResult Buy(int id) {
    const CharacterInfo* info = Info(id);
    if (!info) return BuyResult::Invalid;
    engine::Log::infof("prevCharSelected: {}", id);
    if (Owned(id)) {
        SaveData::SetCurrentCharacter(id);
        // No wallet call takes part in a plain choice, so it needs its own save.
        SaveData::SaveAll();
        return BuyResult::Selected;
    }
    // Nothing is spent on this path, so the page can ask the player first. Holding exactly the
    // price is enough.
    if (info->tokenKind != 0)
        return Tokens(info->tokenKind) >= info->price ? BuyResult::ConfirmTokens : BuyResult::NeedTokens;
    // A character purchase sends no spend report.
    const bool bought = Wallet::Spend({Currency::Coins, info->price, "character", false}, [&] {
        // Set inside the callback so that the unlock and the choice belong to the same purchase as
        // the coins.
        SaveData::SetCharacterUnlocked(id + 1, true);
        SaveData::SetCurrentCharacter(id);
    });
    return bought ? BuyResult::Bought : BuyResult::NotEnoughCoins;
}

int Shortfall(int id) {
    const CharacterInfo* info = Info(id);
    if (!info || info->tokenKind != 0 || Owned(id)) return 0;
    // With a price of 1000, a player holding 700 is short by 300, and one holding 1000 or more by
    // 0.
    return SaveData::Coins() < info->price ? info->price - SaveData::Coins() : 0;
}

bool UnlockWithTokens(int id) {
    const CharacterInfo* info = Info(id);
    if (!info || info->tokenKind == 0) return false;
    const int held = Tokens(info->tokenKind);
    if (held < info->price) return false;
    // The unlock and the choice must be set before the tokens: the token setter saves, and a game
    // killed right after it would otherwise have lost the tokens without gaining the character.
    SaveData::SetCharacterUnlocked(id + 1, true);
    SaveData::SetCurrentCharacter(id);
    setTokens(info->tokenKind, held - info->price);
    SaveData::SaveAll();
    return true;
}

} // namespace CharacterRules

namespace HatRules {

const std::array<HatPrice, HAT_COUNT>& Prices() {
    return HATS;
}

bool Owned(int hat, int size) {
    // No hat has a flag of its own, and the size plays no part in it.
    if (hat == 0) return SaveData::Hat0Unlocked();
    switch (size) {
    case SIZE_NORMAL:
        return SaveData::HatUnlocked(hat);
    case SIZE_TINY:
        return SaveData::HatTinyUnlocked(hat);
    case SIZE_MASSIVE:
        return SaveData::HatMassiveUnlocked(hat);
    default:
        return false;
    }
}

int Price(int hat, int size) {
    if (hat < 1 || hat > HAT_COUNT) return 0;
    // Hat 4 reads entry 3, the Crown, so its tiny size costs 3750.
    const HatPrice& p = HATS[static_cast<size_t>(hat - 1)];
    switch (size) {
    case SIZE_NORMAL:
        return p.cost;
    case SIZE_TINY:
        return p.tinyCost;
    case SIZE_MASSIVE:
        return p.massiveCost;
    default:
        return 0;
    }
}

WearResult WearOrBuy(int hat, int size) {
    // With both values checked here, the switches on size below only meet the three known sizes.
    if (hat < 0 || hat > HAT_COUNT || size < SIZE_NORMAL || size > SIZE_MASSIVE) return WearResult::Invalid;
    // Keeps a tiny or massive size from being saved together with no hat.
    if (hat == 0) size = SIZE_NORMAL;
    if (Owned(hat, size)) {
        SaveData::SetCurrentHat(hat);
        SaveData::SetCurrentHatType(size);
        SaveData::SaveAll();
        return WearResult::Worn;
    }
    // A hat needs more coins than its price, and counts for no SpendCoins mission.
    const bool bought = Wallet::Spend(
        {Currency::Coins, Price(hat, size), "character_hat", true, false},
        [&] {
            switch (size) {
            case SIZE_TINY:
                SaveData::SetHatTinyUnlocked(hat, true);
                break;
            case SIZE_MASSIVE:
                SaveData::SetHatMassiveUnlocked(hat, true);
                break;
            // Only the normal size is left for this case. Each size is unlocked on its own, so
            // owning the normal hat does not give the tiny one.
            default:
                SaveData::SetHatUnlocked(hat, true);
                break;
            }
            SaveData::SetCurrentHat(hat);
            SaveData::SetCurrentHatType(size);
        },
        true);
    // A normal Feather costs 500: a player with exactly 500 coins gets NotEnoughCoins, and one
    // with 501 can buy it. Characters differ here, as exactly the price is enough for them.
    return bought ? WearResult::Bought : WearResult::NotEnoughCoins;
}

} // namespace HatRules
