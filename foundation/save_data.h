// SaveData: the player's saved progress and settings over the preference store (engine::Prefs), and the
// game's fixed economy and power-up tables.
//
// Every saved value is a property: `SaveData::Coins()` reads it, `SaveData::SetCoins(v)` writes it.
// Storage forms: plain (the value under its key), secure bool (1 or 0 under the scrambled key) and secure
// int (the value under the scrambled key and, under the readable key, the scrambled decimal text of the
// value as a check; a missing or failing check reads as the default). Cached properties keep the value in
// memory after the first read; `ResetCaches` forgets them (tests, or after swapping the store).
// Coins: a spend reaches the store at once, a gain waits in the cache for `SaveCoins`.
#pragma once

#include <array>
#include <string>
#include <string_view>

class SaveData {
public:
    // Secure forms; the keys here are the readable ones.
    static bool GetBoolSecure(std::string_view key, bool defaultVal = false);
    static void SetBoolSecure(std::string_view key, bool flag);
    static int GetIntSecure(std::string_view key, int def);
    static void SetIntSecure(std::string_view key, int num);

    static void SaveCoins(); // writes the cached balance when it has been loaded
    static void SaveAll();   // flushes the preference store
    static void ResetCaches();

    // Progress and currencies.
    static int Coins();
    static void SetCoins(int v); // SetCoins and SetGems: only the wallet calls them (progression/wallet.h)
    static int Gems();
    static void SetGems(int v);
    static int Helmet();
    static void SetHelmet(int v);
    static int SuperBoost();
    static void SetSuperBoost(int v);
    static int DeathRocket();
    static void SetDeathRocket(int v);
    static int UnopenedBoxes();
    static void SetUnopenedBoxes(int v);
    static int UnopenedMegaBoxes();
    static void SetUnopenedMegaBoxes(int v);
    // Gift boxes bought and not yet opened: written in the save of the purchase, taken off in the save
    // that pays the prize, so a box the game ended over is still there at the next start.
    static int UnopenedGiftBoxes();
    static void SetUnopenedGiftBoxes(int v);
    static int TokenOne();
    static void SetTokenOne(int v);
    static int TokenTwo();
    static void SetTokenTwo(int v);
    static int TokenThree();
    static void SetTokenThree(int v);
    static int Food1();
    static void SetFood1(int v);
    static int Food2();
    static void SetFood2(int v);
    static int Ball1();
    static void SetBall1(int v);
    static int Ball2();
    static void SetBall2(int v);

    // Upgrade levels (indexes into the tables below; see the *At helpers).
    static int DoubleJump();
    static void SetDoubleJump(int v);
    static int DoubleScore();
    static void SetDoubleScore(int v);
    static int CoinMultiplier();
    static void SetCoinMultiplier(int v);
    static int Magnet();
    static void SetMagnet(int v);
    static int CoinBoost();
    static void SetCoinBoost(int v);
    static int TimeSlow();
    static void SetTimeSlow(int v);
    static int TripleValue();
    static void SetTripleValue(int v);

    // Records and statistics.
    static float BestScore(); // stored as an integer, truncated towards zero
    static void SetBestScore(float v);
    static int FurthestDistance();
    static void SetFurthestDistance(int v);
    static int MostCoins();
    static void SetMostCoins(int v);
    static int TotalDistance();
    static void SetTotalDistance(int v);
    static int TotalCoins();
    static void SetTotalCoins(int v);
    static int TotalRuns();
    static void SetTotalRuns(int v);
    static int NumTimesPlayed();
    static void SetNumTimesPlayed(int v);

    // Selection.
    static int CurrentCharacter();
    static void SetCurrentCharacter(int v);
    static int CurrentCar();
    static void SetCurrentCar(int v);
    static int CurrentHat();
    static void SetCurrentHat(int v);
    static int CurrentHatType();
    static void SetCurrentHatType(int v);

    // Unlocks: character 1..8, car 1..10, hat 0..7 (normal), hat 1..7 tiny and massive. Each reads and
    // writes the secure bool named after the property ("CharacterOneUnlocked", "Hat3TinyUnlocked").
    static bool CharacterUnlocked(int number);
    static void SetCharacterUnlocked(int number, bool v);
    static bool CarUnlocked(int number);
    static void SetCarUnlocked(int number, bool v);
    static bool HatUnlocked(int number);
    static void SetHatUnlocked(int number, bool v);
    static bool HatTinyUnlocked(int number);
    static void SetHatTinyUnlocked(int number, bool v);
    static bool HatMassiveUnlocked(int number);
    static void SetHatMassiveUnlocked(int number, bool v);
    static std::string CharacterUnlockedKey(int number); // "" outside 1..8
    static std::string CarUnlockedKey(int number);       // "" outside 1..10
#define TIBBET_SAVE_UNLOCK(Name, Fn, N)                                                                      \
    static bool Name() {                                                                                     \
        return Fn(N);                                                                                        \
    }                                                                                                        \
    static void Set##Name(bool v) {                                                                          \
        Set##Fn(N, v);                                                                                       \
    }
    TIBBET_SAVE_UNLOCK(CharacterOneUnlocked, CharacterUnlocked, 1)
    TIBBET_SAVE_UNLOCK(CharacterTwoUnlocked, CharacterUnlocked, 2)
    TIBBET_SAVE_UNLOCK(CharacterThreeUnlocked, CharacterUnlocked, 3)
    TIBBET_SAVE_UNLOCK(CharacterFourUnlocked, CharacterUnlocked, 4)
    TIBBET_SAVE_UNLOCK(CharacterFiveUnlocked, CharacterUnlocked, 5)
    TIBBET_SAVE_UNLOCK(CharacterSixUnlocked, CharacterUnlocked, 6)
    TIBBET_SAVE_UNLOCK(CharacterSevenUnlocked, CharacterUnlocked, 7)
    TIBBET_SAVE_UNLOCK(CharacterEightUnlocked, CharacterUnlocked, 8)
    TIBBET_SAVE_UNLOCK(CarOneUnlocked, CarUnlocked, 1)
    TIBBET_SAVE_UNLOCK(CarTwoUnlocked, CarUnlocked, 2)
    TIBBET_SAVE_UNLOCK(CarThreeUnlocked, CarUnlocked, 3)
    TIBBET_SAVE_UNLOCK(CarFourUnlocked, CarUnlocked, 4)
    TIBBET_SAVE_UNLOCK(CarFiveUnlocked, CarUnlocked, 5)
    TIBBET_SAVE_UNLOCK(CarSixUnlocked, CarUnlocked, 6)
    TIBBET_SAVE_UNLOCK(CarSevenUnlocked, CarUnlocked, 7)
    TIBBET_SAVE_UNLOCK(CarEightUnlocked, CarUnlocked, 8)
    TIBBET_SAVE_UNLOCK(CarNineUnlocked, CarUnlocked, 9)
    TIBBET_SAVE_UNLOCK(CarTenUnlocked, CarUnlocked, 10)
    TIBBET_SAVE_UNLOCK(Hat0Unlocked, HatUnlocked, 0)
    TIBBET_SAVE_UNLOCK(Hat1Unlocked, HatUnlocked, 1)
    TIBBET_SAVE_UNLOCK(Hat2Unlocked, HatUnlocked, 2)
    TIBBET_SAVE_UNLOCK(Hat3Unlocked, HatUnlocked, 3)
    TIBBET_SAVE_UNLOCK(Hat4Unlocked, HatUnlocked, 4)
    TIBBET_SAVE_UNLOCK(Hat5Unlocked, HatUnlocked, 5)
    TIBBET_SAVE_UNLOCK(Hat6Unlocked, HatUnlocked, 6)
    TIBBET_SAVE_UNLOCK(Hat7Unlocked, HatUnlocked, 7)
    TIBBET_SAVE_UNLOCK(Hat1TinyUnlocked, HatTinyUnlocked, 1)
    TIBBET_SAVE_UNLOCK(Hat2TinyUnlocked, HatTinyUnlocked, 2)
    TIBBET_SAVE_UNLOCK(Hat3TinyUnlocked, HatTinyUnlocked, 3)
    TIBBET_SAVE_UNLOCK(Hat4TinyUnlocked, HatTinyUnlocked, 4)
    TIBBET_SAVE_UNLOCK(Hat5TinyUnlocked, HatTinyUnlocked, 5)
    TIBBET_SAVE_UNLOCK(Hat6TinyUnlocked, HatTinyUnlocked, 6)
    TIBBET_SAVE_UNLOCK(Hat7TinyUnlocked, HatTinyUnlocked, 7)
    TIBBET_SAVE_UNLOCK(Hat1MassiveUnlocked, HatMassiveUnlocked, 1)
    TIBBET_SAVE_UNLOCK(Hat2MassiveUnlocked, HatMassiveUnlocked, 2)
    TIBBET_SAVE_UNLOCK(Hat3MassiveUnlocked, HatMassiveUnlocked, 3)
    TIBBET_SAVE_UNLOCK(Hat4MassiveUnlocked, HatMassiveUnlocked, 4)
    TIBBET_SAVE_UNLOCK(Hat5MassiveUnlocked, HatMassiveUnlocked, 5)
    TIBBET_SAVE_UNLOCK(Hat6MassiveUnlocked, HatMassiveUnlocked, 6)
    TIBBET_SAVE_UNLOCK(Hat7MassiveUnlocked, HatMassiveUnlocked, 7)
#undef TIBBET_SAVE_UNLOCK

    // Tutorials, flags and the calendar event.
    static bool CompletedTutorial();
    static void SetCompletedTutorial(bool v);
    static bool CompletedResTutorial();
    static void SetCompletedResTutorial(bool v);
    static bool ShowingNewMissionTag();
    static void SetShowingNewMissionTag(bool v);
    static bool ShowingNewDailyMissionTag();
    static void SetShowingNewDailyMissionTag(bool v);
    static int EventDaysCompleted();
    static void SetEventDaysCompleted(int v);
    static std::string PrevEventDate();
    static void SetPrevEventDate(std::string_view v);
    static int Tutorial();
    static void SetTutorial(int v);
    static bool FirstOpen();
    static void SetFirstOpen(bool v);

    // Options and prompts.
    static float Sensitivity();
    static void SetSensitivity(float v);
    static float Music();
    static void SetMusic(float v);
    static float Sound();
    static void SetSound(float v);
    static int AskedToRate();
    static void SetAskedToRate(int v);
    static bool Tweeted();
    static void SetTweeted(bool v);
    static bool Facebooked();
    static void SetFacebooked(bool v);
    static int FacebookLiked();
    static void SetFacebookLiked(int v);
    static int TwitterLiked();
    static void SetTwitterLiked(int v);
    static int CoinDoubler();
    static void SetCoinDoubler(int v);
    static std::string LastVideoGem();
    static void SetLastVideoGem(std::string_view v);

    static constexpr const char* FacebookLikeKey = "liktK";
    static constexpr const char* TwitterLikeKey = "likfK";
    static constexpr const char* DoubleCoinsKey = "dblCoins";
    static constexpr const char* TokenOneKey = "tokenOneKey";
    static constexpr const char* TokenTwoKey = "tokenTwoKey";
    static constexpr const char* TokenThreeKey = "tokenThreeKey";

    // Upgrade prices in coins: entry i raises the level from i to i + 1.
    static constexpr std::array<int, 10> DoubleJumpPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 10> DoubleScorePrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 10> MagnetPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 11> CoinMultiplierPrices{800,   1750, 5000, 9000, 17500, 35000,
                                                              90000, 0,    0,    0,    0};
    static constexpr std::array<int, 10> CoinBoostPrices{250, 1000, 3000, 10000, 20000, 50000, 0, 0, 0, 0};
    static constexpr std::array<int, 11> TimeSlowPrices{500,   1000, 2500, 5000, 10000, 30000,
                                                        60000, 0,    0,    0,    0};
    static constexpr std::array<int, 11> TripleValuePrices{750,   1500, 4000, 7500, 15000, 35000,
                                                           90000, 0,    0,    0,    0};

    static constexpr int GiftBoxCost = 750;
    static constexpr int RainbowShieldPrice = 300;
    static constexpr int SuperBoostPrice = 2000;
    static constexpr int ResurrectionPrice = 2000;
    static constexpr int EnergyPrice = 500;

    // Power-up durations in seconds, indexed by an upgrade level.
    static constexpr std::array<float, 12> CoinMultiplierLengths{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr std::array<float, 9> DoubleJumpLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> MagnetLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> ScoreMultiplierLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> CoinBoostTimes{11, 13, 17, 22, 27, 33, 33, 33, 33};
    static constexpr std::array<float, 12> SprintLengths{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr std::array<float, 11> TimeSlowLengths{5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 22};
    static constexpr std::array<float, 6> InvincibilityDistances{5, 6, 7, 8, 9, 10};
    static constexpr float InvincibilityTime = 30.0f;

    static constexpr std::array<int, 11> SprintDistances{100, 200, 300, 400,  500, 600,
                                                         700, 800, 900, 1000, 1100};
    static constexpr std::array<int, 11> TripleValueDistances{100, 200, 300, 400,  500, 600,
                                                              700, 800, 900, 1000, 1100};
    static constexpr int BoostDistance = 1000;
    static constexpr int SuperBoostDistance = 2500;

    static constexpr int CHARACTER_ONE_COST = 0, CHARACTER_TWO_COST = 10000, CHARACTER_THREE_COST = 25000,
                         CHARACTER_FOUR_COST = 75000, CHARACTER_FIVE_COST = 150000, CHARACTER_SIX_COST = 15,
                         CHARACTER_SEVEN_COST = 25, CHARACTER_EIGHT_COST = 50;
    static constexpr int CAR_ONE_COST = 0, CAR_TWO_COST = 5000, CAR_THREE_COST = 10000, CAR_FOUR_COST = 25000,
                         CAR_FIVE_COST = 50000, CAR_SIX_COST = 75000, CAR_SEVEN_COST = 150000,
                         CAR_EIGHT_COST = 25, CAR_NINE_COST = 50, CAR_TEN_COST = 100;
    static constexpr int ResurrectionGemPrice = 5;
    static constexpr float DefaultSensitivity = 0.5f, DefaultMusicLevel = 1.0f, DefaultSoundLevel = 1.0f;

    // A table entry for a level read from the store: the level is clamped to the table's bounds, so a
    // tampered or out-of-range level never reads outside it.
    template <typename T, size_t N> static T At(const std::array<T, N>& table, int level) {
        if (level < 0) level = 0;
        if (static_cast<size_t>(level) >= N) level = static_cast<int>(N) - 1;
        return table[static_cast<size_t>(level)];
    }
};
