// The prize screens' rules, apart from their screens: the gift box's bands, the prize wheel's draw with
// its pending coins, the three-prize mega box, the twelve-day calendar's stamps, the weekend-sale clock,
// the free gems given once and the rewarded videos' coin and gem payments.
//
// Every draw goes through engine::Random and every date through engine::Clock. A prize is stored when it
// is paid, in the same save as whatever the draw used up (a waiting mega box, the free gems' flag).
#pragma once

#include "engine/core/clock.h"

#include <string>
#include <string_view>

// The gift box's prizes, by the picture each one shows.
enum class GiftPrize {
    None,
    TokenOne,
    TokenTwo,
    TokenThree,
    Food1,
    Food2,
    Ball1,
    Ball2,
    SmallCoins, // 500
    Shield,
    HeadStart,
    BigCoins, // 5000
    Gem,
    JackPot, // 50000
};

namespace GiftBoxRules {

constexpr int SMALL_COINS = 500;
constexpr int BIG_COINS = 5000;
constexpr int JACKPOT_COINS = 50000;

// The band effect a draw plays: 0 smile (first band), 1 cool (second), 2 love (third band and jackpot).
int Band(int rand);
// The draw made when the box is shown: 961..999 for a mega box, 0..999 for an ordinary one.
int Draw(bool mega);
// Pays the prize of `rand` (making the band's second draw) and saves it in one save; a mega box also
// takes the waiting mega box it was opened for in that save, an ordinary one a bought box that is waiting
// (SaveData::UnopenedGiftBoxes). The draw 998 pays as the third band, so
// every box pays.
GiftPrize Open(int rand, bool mega);
// The console line of a prize ("TOKEN 1", "BIG COINS", ...; empty for the jackpot).
std::string_view LogText(GiftPrize prize);
// The coins a prize is worth (0 for the others).
int CoinsOf(GiftPrize prize);

} // namespace GiftBoxRules

// The prize wheel: one draw of eight outcomes. Items are credited at the draw; coins stay pending until
// the wheel stops, or the spin is cut short, and are paid once.
struct SpinnerPrize {
    int pictureIndex = 0;
    std::string name;   // "Coins", "Food", "Blue Ball", "Red Ball"
    std::string amount; // as text
    int stopAngle = 0;
    bool IsCoins() const { return name == "Coins"; }
    int Amount() const;
};

class SpinnerReward {
public:
    // Draws the prize, credits an item at once, logs a coin prize's earning, saves, and holds the coins.
    const SpinnerPrize& RandomReward();
    // The pending coins of the last draw, paid once (false when nothing was pending).
    bool PayPending();
    bool HasPending() const { return m_pendingCoins > 0; }
    const SpinnerPrize& Prize() const { return m_prize; }
    // The four strings the Part's screen reads: picture index, name, amount, stop angle.
    const std::string* GetRewardVals() const { return m_rewardValArray; }
    static void GiveCoins(int val);

private:
    SpinnerPrize m_prize;
    std::string m_rewardValArray[4];
    int m_pendingCoins = 0;
};

// The three-prize mega box: each prize has its own table.
namespace MegaGiftBoxRules {
// Draws and pays one prize; the caller's `Wallet::OneSave` saves the opening once. The flags are whether
// characters six, seven and eight are unlocked.
GiftPrize AddReward(bool sixUnlocked, bool sevenUnlocked, bool eightUnlocked);
} // namespace MegaGiftBoxRules

// The twelve-day calendar event.
namespace CalendarRules {
constexpr int DAYS = 12;
// The day key: the local date in one fixed English long-date form ("Sunday, June 15, 2026") followed by
// "Christmas2016". A change of the device's language never changes it.
std::string DayKey(const engine::DateTime& localNow);
// The stamps given so far, 0..12 whatever the store holds.
int StampsGiven();
// Gives today's stamp when today's key differs from the last stamp's: the count and the key are written
// in one save. Returns whether a stamp was given.
bool TryGiveStamp(const engine::DateTime& localNow);
} // namespace CalendarRules

// The weekend-sale clock (local dates from engine::Clock).
class SaleManager {
public:
    static bool IsSaleDay();
    static std::string TimeUntilSaleEnd();
    static std::string TimeUntilNextSale();
    // curr plus 1..7 days to the next date that falls on dayOfWeek (0 Sunday), keeping the time of day.
    static engine::DateTime Next(const engine::DateTime& curr, int dayOfWeek);
    // The countdown text: "1 DAYS 03:07:09".
    static std::string Countdown(const engine::DateTime& from, const engine::DateTime& to);
    // The same at a given local time.
    static std::string TimeUntilSaleEnd(const engine::DateTime& now);
    static std::string TimeUntilNextSale(const engine::DateTime& now);
};

// The free-gems panel's five gems, once per install ("AwardedSaveMe").
namespace FreeGemsRules {
constexpr int GEMS = 5;
bool Awarded();
// Gives the gems with the flag in one save; false when they were given before.
bool Give();
} // namespace FreeGemsRules

// What a completed rewarded video pays on the free coins and gems page and the death screen.
namespace VideoRewardRules {
constexpr int COINS = 1000;
constexpr int GEMS = 1;
void PayCoins();
void PayGem();
// The death screen's double-coins video: the run's coins once more, reported as "double_coins" (also when
// the run had none). Both ways a death screen's video can end pay through here. Returns what was paid.
int PayDoubleCoins(int runCoins);
} // namespace VideoRewardRules

// The double-coins popup's gem price: 2 to the power of the resurrections bought this run, 0 before the
// resurrection tutorial is done.
namespace DoubleCoinsRules {
int GemPrice();
} // namespace DoubleCoinsRules
