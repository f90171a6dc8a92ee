/*
 * Draws, pays and records the game's rewards, and works out the sale countdowns and a gem price.
 * The gift box and the mega box each turn random draws into a GiftPrize and hand it to pay, which
 * credits it through Wallet or SaveData. The wheel splits its payment: an item is written at the
 * draw, while coins wait in m_pendingCoins for PayPending. The order of writes and saves matters
 * throughout, because a prize has to be stored together with whatever it used up.
 */
#include "progression/prize_rules.h"

#include "progression/daily_word.h"
#include "progression/mission.h"
#include "progression/wallet.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// A coin prize: credited, counted for the missions and reported; saved by the opening's one save.
void payGiftCoins(int coins) {
    // Progress is counted in coins, not in boxes: one BigCoins prize adds 5000, the whole goal of
    // mission 47.
    Wallet::Give({Currency::Coins, coins}, [coins] {
        Mission::AddProgressToMissions(MissionType::GiftBoxCoins, static_cast<float>(coins));
    });
}

void payGem() {
    Wallet::Give({Currency::Gems, 1});
}

// The unflushed writes of the prizes: the flushing setters would each save on their own, and a prize must
// reach the store in one save with what its draw used up.
void addSecure(const char* key, int by) {
    // A missing key counts as 0, so the first prize of a kind stores 1. Nothing is flushed here;
    // the caller has to see to the save.
    SaveData::SetIntSecure(key, SaveData::GetIntSecure(key, 0) + by);
}

// Hands back the prize it was given, so that a caller can pay and return in one step. The food and
// ball keys are the same strings as in the wheel's table, which makes both add to the same counts.
GiftPrize pay(GiftPrize prize) {
    switch (prize) {
    case GiftPrize::TokenOne:
        addSecure(SaveData::TokenOneKey, 1);
        break;
    case GiftPrize::TokenTwo:
        addSecure(SaveData::TokenTwoKey, 1);
        break;
    case GiftPrize::TokenThree:
        addSecure(SaveData::TokenThreeKey, 1);
        break;
    case GiftPrize::Food1:
        addSecure("Food1", 1);
        break;
    case GiftPrize::Food2:
        addSecure("Food2", 1);
        break;
    case GiftPrize::Ball1:
        addSecure("Ball1", 1);
        break;
    case GiftPrize::Ball2:
        addSecure("Ball2", 1);
        break;
    case GiftPrize::Shield:
        SaveData::SetHelmet(SaveData::Helmet() + 1);
        break;
    case GiftPrize::HeadStart:
        SaveData::SetSuperBoost(SaveData::SuperBoost() + 1);
        break;
    case GiftPrize::SmallCoins:
    case GiftPrize::BigCoins:
    case GiftPrize::JackPot:
        payGiftCoins(GiftBoxRules::CoinsOf(prize));
        break;
    case GiftPrize::Gem:
        payGem();
        break;
    case GiftPrize::None:
        break;
    }
    return prize;
}

// The first band's token prizes: the first still wanted from `from` on, else the big coins.
GiftPrize wantedToken(int from) {
    // A token is wanted while its character is locked and fewer than 15, 25 or 50 of it are held.
    const bool wanted[3] = {
        SaveData::TokenOne() < 15 && !SaveData::CharacterSixUnlocked(),
        SaveData::TokenTwo() < 25 && !SaveData::CharacterSevenUnlocked(),
        SaveData::TokenThree() < 50 && !SaveData::CharacterEightUnlocked(),
    };
    constexpr GiftPrize tokens[3] = {GiftPrize::TokenOne, GiftPrize::TokenTwo, GiftPrize::TokenThree};
    // The search runs upward and does not wrap round. From 1, with character seven unlocked and
    // token three still wanted, it gives TokenThree; from 2, with token three not wanted, it gives
    // BigCoins even if token one is. `from` must not be negative.
    for (int i = from; i < 3; ++i)
        if (wanted[i]) return tokens[i];
    return GiftPrize::BigCoins;
}

} // namespace

// Gift box.

int GiftBoxRules::Band(int rand) {
    // The limits 570 and 960 are repeated in Open and must change there too, or the effect shown
    // would not fit the prize paid.
    if (rand < 570) return 0;
    if (rand < 960) return 1;
    return 2;
}

int GiftBoxRules::Draw(bool mega) {
    // The upper bound is left out of the range. A mega box thus has 39 possible draws, all in the
    // third band, and 999 is the jackpot among them.
    return mega ? engine::Random::range(961, 1000) : engine::Random::range(0, 1000);
}

// `rand` settles the band, and a further draw inside the band settles the prize; only the jackpot
// needs none. The tests run from the top down, so each branch can rely on the higher values being
// gone.
GiftPrize GiftBoxRules::Open(int rand, bool mega) {
    GiftPrize prize = GiftPrize::None;
    if (rand >= 999) {
        prize = GiftPrize::JackPot;
    } else if (rand >= 960) {
        prize = engine::Random::range(0, 2) == 0 ? GiftPrize::BigCoins : GiftPrize::Gem;
    } else if (rand >= 570) {
        constexpr GiftPrize second[3] = {GiftPrize::SmallCoins, GiftPrize::Shield, GiftPrize::HeadStart};
        prize = second[engine::Random::range(0, 3)];
    } else {
        // One draw of seven serves two tables: 0 to 2 is the token to start looking from, 3 to 6
        // becomes index 0 to 3 of the pets. A 4, for example, gives Food2.
        const int k = engine::Random::range(0, 7);
        constexpr GiftPrize pets[4] = {GiftPrize::Food1, GiftPrize::Food2, GiftPrize::Ball1,
                                       GiftPrize::Ball2};
        prize = k < 3 ? wantedToken(k) : pets[k - 3];
    }
    // The prize and the box it came out of reach the file in one save.
    Wallet::OneSave oneSave(true);
    // The payment has to come after oneSave is set up, and the box must be taken before it goes
    // out of scope, for both to share its save.
    pay(prize);
    if (!LogText(prize).empty()) engine::Log::info(LogText(prize));
    // The bought count goes down only when it is above 0, so opening an ordinary box with none
    // waiting cannot make it negative.
    if (mega)
        DailyWord::TakeMegaBox();
    else if (const int bought = SaveData::UnopenedGiftBoxes(); bought > 0)
        SaveData::SetUnopenedGiftBoxes(bought - 1);
    return prize;
}

std::string_view GiftBoxRules::LogText(GiftPrize prize) {
    switch (prize) {
    case GiftPrize::TokenOne:
        return "TOKEN 1";
    case GiftPrize::TokenTwo:
        return "TOKEN 2";
    case GiftPrize::TokenThree:
        return "TOKEN 3";
    case GiftPrize::Food1:
        return "FOOD 1";
    case GiftPrize::Food2:
        return "FOOD 2";
    case GiftPrize::Ball1:
        return "BALL 1";
    case GiftPrize::Ball2:
        return "BALL 2";
    case GiftPrize::SmallCoins:
        return "SMALL GOLD";
    case GiftPrize::Shield:
        return "SHIELD";
    case GiftPrize::HeadStart:
        return "HEADSTART";
    case GiftPrize::BigCoins:
        return "BIG COINS";
    case GiftPrize::Gem:
        return "GEMS";
    case GiftPrize::JackPot:
    case GiftPrize::None:
        break;
    }
    return {};
}

// pay takes its coin amounts from here, so the three constants alone decide what a coin prize is
// worth.
int GiftBoxRules::CoinsOf(GiftPrize prize) {
    switch (prize) {
    case GiftPrize::SmallCoins:
        return SMALL_COINS;
    case GiftPrize::BigCoins:
        return BIG_COINS;
    case GiftPrize::JackPot:
        return JACKPOT_COINS;
    default:
        return 0;
    }
}

// Prize wheel.

int SpinnerPrize::Amount() const {
    // Reads back the text RandomReward wrote. Before the first draw the text is empty and atoi
    // gives 0.
    return std::atoi(amount.c_str());
}

// The reference returned is to m_prize, which the next draw overwrites.
const SpinnerPrize& SpinnerReward::RandomReward() {
    struct Outcome {
        int picture;
        const char* name;
        int amount;
        int angle;
        const char* item; // the secure key of an item prize
    };
    // The two larger coin prizes stand apart from the six because they have odds of their own.
    static constexpr Outcome coins500{0, "Coins", 500, 340, nullptr};
    static constexpr Outcome coins5000{1, "Coins", 5000, 25, nullptr};
    static constexpr std::array<Outcome, 6> six{{
        {2, "Coins", 100, 295, nullptr},
        {3, "Food", 1, 240, "Food1"},
        {4, "Food", 1, 70, "Food2"},
        {3, "Food", 1, 150, "Food1"},
        {5, "Blue Ball", 1, 195, "Ball1"},
        {6, "Red Ball", 1, 105, "Ball2"},
    }};
    // A coin prize still pending from a spin nobody finished is paid before the next draw replaces it.
    PayPending();
    // Of 25 values, 24 gives 5000 coins, 22 and 23 give 500, and the other 22 lead to a second
    // draw among the six. With even draws that is 4%, 8% and 88%; Food1 fills two of the six
    // places and so comes up twice as often as Food2.
    const int d = engine::Random::range(0, 25);
    const Outcome& o = d == 24   ? coins5000
                       : d >= 22 ? coins500
                                 : six[static_cast<size_t>(engine::Random::range(0, 6))];
    m_prize = SpinnerPrize{o.picture, o.name, std::to_string(o.amount), o.angle};
    m_rewardValArray[0] = std::to_string(o.picture);
    m_rewardValArray[1] = o.name;
    m_rewardValArray[2] = m_prize.amount;
    m_rewardValArray[3] = std::to_string(o.angle);
    if (o.item) {
        addSecure(o.item, o.amount);
    } else {
        engine::Analytics::instance().earnVirtualCurrency("coins", m_prize.amount);
        // Assigned rather than added, which loses nothing because PayPending has just emptied it.
        // The earning is reported above, at the draw, so GiveCoins must not report it again.
        m_pendingCoins = o.amount;
    }
    // Flushes the item addSecure has just written. Coins still pending are not in this save; they
    // reach the store through PayPending.
    SaveData::SaveAll();
    return m_prize;
}

bool SpinnerReward::PayPending() {
    if (m_pendingCoins <= 0) return false;
    const int coins = m_pendingCoins;
    // Cleared before the payment, so a second call, such as one at the stop after one at a
    // cut-short spin, finds nothing and returns false.
    m_pendingCoins = 0;
    GiveCoins(coins);
    return true;
}

// Pays the value given and leaves m_pendingCoins alone; a drawn prize should go through
// PayPending, which also clears it.
void SpinnerReward::GiveCoins(int val) {
    // The earning was reported when the wheel drew the prize.
    Wallet::Give({Currency::Coins, val, {}, false});
}

// Mega gift box.

GiftPrize MegaGiftBoxRules::AddReward(bool six, bool seven, bool eight) {
    // The first half of the range is for tokens, the next 35% for small prizes and the last 15%
    // for big ones. With all three characters unlocked the token half falls to the small prizes,
    // which then take 85%.
    const int a = engine::Random::range(0, 1000000);
    GiftPrize prize;
    if (a < 500000 && !(six && seven && eight)) {
        const int b = engine::Random::range(0, 3);
        // A token whose character is unlocked is replaced by token three, or by whichever is left
        // if eight is unlocked too. With only six unlocked, b = 0 gives TokenThree. Reaching the
        // test of `six` alone means eight is unlocked, so if six is as well, seven must be the
        // locked one.
        if (b == 0 && !six)
            prize = GiftPrize::TokenOne;
        else if (b == 1 && !seven)
            prize = GiftPrize::TokenTwo;
        else if (!eight)
            prize = GiftPrize::TokenThree;
        else if (six)
            prize = GiftPrize::TokenTwo;
        else
            prize = GiftPrize::TokenOne;
    } else if (a < 850000) {
        const int b = engine::Random::range(0, 3);
        prize = b == 1 ? GiftPrize::Shield : b == 2 ? GiftPrize::HeadStart : GiftPrize::SmallCoins;
    } else {
        prize = engine::Random::range(0, 2) == 1 ? GiftPrize::Gem : GiftPrize::BigCoins;
    }
    return pay(prize);
}

// Calendar.

std::string CalendarRules::DayKey(const engine::DateTime& now) {
    static constexpr const char* days[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    static constexpr const char* months[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    // Keeps the index into months within 0 to 11 whatever month the date carries.
    const int month = std::clamp(now.month, 1, 12);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %s %d, %d", days[now.dayOfWeek()], months[month - 1], now.day,
                  now.year);
    // The result is compared with a stored key as a whole. Changing even a comma in the format
    // would make today's key differ from the one saved, and the day would count as new.
    return std::string(text) + "Christmas2016";
}

int CalendarRules::StampsGiven() {
    return std::clamp(SaveData::EventDaysCompleted(), 0, DAYS);
}

bool CalendarRules::TryGiveStamp(const engine::DateTime& now) {
    const int given = StampsGiven();
    if (given >= DAYS) return false;
    const std::string today = DayKey(now);
    const std::string last = SaveData::PrevEventDate();
    engine::Log::infof("current = {}", today);
    engine::Log::infof("PrevEventDate = {}", last);
    // Only equality matters, so missed days neither block nor add anything: the next day with a
    // new key gives one stamp.
    if (today == last) return false;
    // Count and key in one save: a stamp is never kept without its day, nor a day without its stamp.
    SaveData::SetIntSecure("EventDaysCompletedChristmas2016", given + 1);
    SaveData::SetPrevEventDate(today);
    SaveData::SaveAll();
    return true;
}

// Sale clock.

engine::DateTime SaleManager::Next(const engine::DateTime& curr, int dayOfWeek) {
    // Adding 7 keeps the remainder from going negative: Saturday (6) to Monday (1) is (1 - 6 + 7)
    // % 7 = 2 days. A result of 0 means the same weekday and is moved a full week on.
    int days = (dayOfWeek - curr.dayOfWeek() + 7) % 7;
    if (days == 0) days = 7;
    return curr.addDays(days);
}

std::string SaleManager::Countdown(const engine::DateTime& from, const engine::DateTime& to) {
    // A target already past counts as 0 and shows "0 DAYS 00:00:00".
    const int64_t span = std::max<int64_t>(0, to.toEpochSeconds() - from.toEpochSeconds());
    char text[64];
    // Each unit is divided out and then cut to its own range. For 97629 seconds: 1 day, 27 % 24 =
    // 3 hours, 1627 % 60 = 7 minutes and 9 seconds, which gives "1 DAYS 03:07:09".
    std::snprintf(text, sizeof text, "%lld DAYS %02lld:%02lld:%02lld", static_cast<long long>(span / 86400),
                  static_cast<long long>(span / 3600 % 24), static_cast<long long>(span / 60 % 60),
                  static_cast<long long>(span % 60));
    return text;
}

bool SaleManager::IsSaleDay() {
    const int day = engine::Clock::now().dayOfWeek();
    return day == 6 || day == 0;
}

std::string SaleManager::TimeUntilSaleEnd(const engine::DateTime& now) {
    // The sale ends as Monday begins. Next keeps the time of day, so date() is needed to count to
    // the start of that day: Sunday at 20:00 gives "0 DAYS 04:00:00".
    return Countdown(now, Next(now, 1).date());
}

std::string SaleManager::TimeUntilNextSale(const engine::DateTime& now) {
    // During a Saturday this already points to the Saturday a week later, because Next does not
    // return the current day.
    return Countdown(now, Next(now, 6).date());
}

std::string SaleManager::TimeUntilSaleEnd() {
    return TimeUntilSaleEnd(engine::Clock::now());
}

std::string SaleManager::TimeUntilNextSale() {
    return TimeUntilNextSale(engine::Clock::now());
}

// Free gems, rewarded videos, double coins.

bool FreeGemsRules::Awarded() {
    return engine::Prefs::getInt("AwardedSaveMe", 0) != 0;
}

bool FreeGemsRules::Give() {
    if (Awarded()) return false;
    // The flag is set in the callback, not after the call, to make it part of the save that stores
    // the gems.
    Wallet::Give({Currency::Gems, GEMS}, [] { engine::Prefs::setInt("AwardedSaveMe", 1); });
    return true;
}

void VideoRewardRules::PayCoins() {
    Wallet::Give({Currency::Coins, COINS});
}

void VideoRewardRules::PayGem() {
    Wallet::Give({Currency::Gems, GEMS});
}

int VideoRewardRules::PayDoubleCoins(int runCoins) {
    // A negative count is paid, reported and returned as 0.
    const int coins = std::max(runCoins, 0);
    // A run without coins still says what the video paid.
    Wallet::Give({Currency::Coins, coins, "double_coins", true, true});
    return coins;
}

int DoubleCoinsRules::GemPrice() {
    if (!SaveData::CompletedResTutorial()) return 0;
    // With no resurrections bought the price is 1, with three it is 8. The limit of 30 keeps the
    // shift within a 32-bit int.
    return 1 << std::clamp(TempData::BoughtResurrectionsThisRun, 0, 30);
}
