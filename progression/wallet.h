// Wallet: the one way coins and gems change hands.
//
// Every spend, grant and banking of a run's coins goes through here: the balance changes, whatever the
// money bought or paid for is recorded by the caller's `also` in the same save, and one analytics report is
// sent. A coin spend also counts as `SpendCoins` mission progress unless the purchase says otherwise.
//
//     if (!Wallet::Spend({Currency::Coins, price, "superboost"}, [] { SaveData::SetSuperBoost(...); }))
//         return NotEnoughMoney();
//
// The store is written once per call (`SaveData::SaveAll`), so a purchase and its goods are never saved
// apart: a game killed between them loses neither or both. Where one step moves money more than once, or
// a spend is asked for by code that records the goods after it returns (a mission skip through the menu
// manager, a gift box paying its prize and using up the box), a `Wallet::OneSave` around the whole step
// holds every save back to its end:
//
//     Wallet::OneSave save;
//     if (hooks.CanSpendAmountAndPurchase(cost) != HAS_ENOUGH_GOLD) return false; // spends through here
//     RecordTheSkip();
//     // saved here, once, with the coins
//
// `SaveData::SetCoins` and `SaveData::SetGems` are called from here alone (tests/tools/layers checks it).
#pragma once

#include <string_view>

enum class Currency { Coins, Gems };

// What a spend is, as its report names it.
struct Purchase {
    Currency currency = Currency::Coins;
    int price = 0;
    std::string_view item;       // the report's item name ("gift_box", "superboost")
    bool report = true;          // sends the spend report (character purchases send none)
    bool missionProgress = true; // coins only: counts as SpendCoins (hats and skips do not)
};

// What a grant is, as its report names it.
struct Grant {
    Currency currency = Currency::Coins;
    int amount = 0;
    std::string_view reportAs = {}; // the earn report's currency name; empty: "coins" or "gems"
    bool report = true;             // sends the earn report
    bool whenZero = false;          // a grant of nothing still runs `also`, saves and reports
};

namespace Wallet {

int Balance(Currency currency);
// Hats need more than their price; everything else is met by the price itself.
bool CanAfford(Currency currency, int price, bool strictlyMore = false);

// Holds every save of the wallet back until the outermost one ends, which saves once if anything moved.
class OneSave {
public:
    // `saveAnyway`: the step saves at its end even when no money moved (what it records needs the save).
    explicit OneSave(bool saveAnyway = false);
    ~OneSave();
    OneSave(const OneSave&) = delete;
    OneSave& operator=(const OneSave&) = delete;

private:
    bool m_saveAnyway;
};
// The launch state: no save held back (registered with the progression's statics).
void ResetStatics();

// Takes the price and runs `also` before the one save (a coin purchase's SpendCoins progress is counted
// after `also`, so the goods are already recorded when a mission it completes pays out); false (nothing
// taken, nothing saved, no report) when the balance is short or the price is negative.
template <typename Also> bool Spend(const Purchase& purchase, Also&& also, bool strictlyMore = false);
bool Spend(const Purchase& purchase, bool strictlyMore = false);

// Adds the amount, runs `also`, saves once and reports once. A non-positive amount does nothing (a zero one
// goes through when the grant says `whenZero`).
template <typename Also> void Give(const Grant& grant, Also&& also);
void Give(const Grant& grant);

// A finished run's coins join the balance; `also` records the run's other totals (distance, best score,
// the missions) in the same save. No report: the coins were counted as they were picked up.
template <typename Also> void BankRun(int coins, Also&& also);

namespace detail {
bool take(const Purchase& purchase, bool strictlyMore);
void countProgress(const Purchase& purchase);
void add(const Grant& grant);
void commit();
void reportSpend(const Purchase& purchase);
void reportGrant(const Grant& grant);
void bank(int coins);
} // namespace detail

template <typename Also> bool Spend(const Purchase& purchase, Also&& also, bool strictlyMore) {
    if (!detail::take(purchase, strictlyMore)) return false;
    also();
    detail::countProgress(purchase);
    detail::commit();
    detail::reportSpend(purchase);
    return true;
}

template <typename Also> void Give(const Grant& grant, Also&& also) {
    if (grant.amount < 0 || (grant.amount == 0 && !grant.whenZero)) return;
    detail::add(grant);
    also();
    detail::commit();
    detail::reportGrant(grant);
}

template <typename Also> void BankRun(int coins, Also&& also) {
    detail::bank(coins);
    also();
    detail::commit();
}

} // namespace Wallet
