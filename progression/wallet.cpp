/*
 * Changes the coin and gem balances and decides when the store is written. The Spend, Give and
 * BankRun templates run the detail steps in order: change the balance, run the caller's callback,
 * then commit. A commit saves at once unless a OneSave scope is open, when it only marks a save as
 * pending. The shared Held record carries the scope count and that mark until the outermost scope
 * ends.
 */
#include "progression/wallet.h"

#include "progression/mission.h"

#include "foundation/save_data.h"

#include "engine/services/analytics.h"

#include <climits>
#include <string>

namespace Wallet {

namespace {
const char* nameOf(Currency c) {
    return c == Currency::Coins ? "coins" : "gems";
}

void set(Currency c, int value) {
    if (c == Currency::Coins)
        SaveData::SetCoins(value);
    else
        SaveData::SetGems(value);
}

// How many `OneSave` scopes are open, and whether a save was held back by one of them.
struct Held {
    int depth = 0;
    bool pending = false;
};
Held& held() {
    static Held h;
    return h;
}

void save() {
    SaveData::SaveCoins();
    SaveData::SaveAll();
}

// Balances stop at the largest int rather than wrapping to a negative one.
int sum(int balance, int amount) {
    // Comparing with the room left keeps the test itself from overflowing: with a balance 10 below
    // INT_MAX, an amount of 25 gives INT_MAX.
    return amount > INT_MAX - balance ? INT_MAX : balance + amount;
}
} // namespace

int Balance(Currency currency) {
    return currency == Currency::Coins ? SaveData::Coins() : SaveData::Gems();
}

// A negative price is refused because subtracting it would raise the balance. For a price of 100,
// a balance of 100 is enough, but strictlyMore needs 101.
bool CanAfford(Currency currency, int price, bool strictlyMore) {
    if (price < 0) return false;
    const int balance = Balance(currency);
    return strictlyMore ? balance > price : balance >= price;
}

OneSave::OneSave(bool saveAnyway) : m_saveAnyway(saveAnyway) {
    ++held().depth;
}

OneSave::~OneSave() {
    Held& h = held();
    if (m_saveAnyway) h.pending = true;
    // With two nested scopes, the inner end takes depth from 2 to 1 and returns, leaving `pending`
    // set for the outer one.
    if (--h.depth > 0 || !h.pending) return;
    h.pending = false;
    save();
}

void ResetStatics() {
    held() = Held{};
}

bool Spend(const Purchase& purchase, bool strictlyMore) {
    return Spend(
        purchase, [] {}, strictlyMore);
}

void Give(const Grant& grant) {
    Give(grant, [] {});
}

namespace detail {

bool take(const Purchase& purchase, bool strictlyMore) {
    if (!CanAfford(purchase.currency, purchase.price, strictlyMore)) return false;
    set(purchase.currency, Balance(purchase.currency) - purchase.price);
    return true;
}

void countProgress(const Purchase& purchase) {
    if (purchase.currency == Currency::Coins && purchase.missionProgress && purchase.price > 0)
        Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(purchase.price));
}

void add(const Grant& grant) {
    if (grant.amount <= 0) return;
    set(grant.currency, sum(Balance(grant.currency), grant.amount));
}

void bank(int coins) {
    if (coins > 0) SaveData::SetCoins(sum(SaveData::Coins(), coins));
}

void commit() {
    if (held().depth > 0)
        held().pending = true;
    else
        save();
}

// Inside an open OneSave this report goes out before the held-back save is written.
void reportSpend(const Purchase& purchase) {
    if (!purchase.report) return;
    engine::Analytics::instance().spendVirtualCurrency(nameOf(purchase.currency), purchase.item,
                                                       std::to_string(purchase.price));
}

void reportGrant(const Grant& grant) {
    if (!grant.report) return;
    const std::string_view name = grant.reportAs.empty() ? nameOf(grant.currency) : grant.reportAs;
    // The report carries the granted amount even when the balance stopped at INT_MAX.
    engine::Analytics::instance().earnVirtualCurrency(name, std::to_string(grant.amount));
}

} // namespace detail
} // namespace Wallet
