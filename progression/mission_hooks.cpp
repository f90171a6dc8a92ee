#include "progression/mission_hooks.h"

#include "progression/wallet.h"

namespace {
// What an upper folder installed; none leaves the defaults, which stand without an allocation, so that
// the first mission completed in play makes none.
std::unique_ptr<MissionHooks>& installed() {
    static std::unique_ptr<MissionHooks> hooks;
    return hooks;
}
MissionHooks& defaults() {
    static MissionHooks hooks;
    return hooks;
}
} // namespace

void MissionHooks::ShowNotification(std::string_view, std::string_view) {}

MissionHooks::PurchaseResult MissionHooks::CanSpendAmountAndPurchase(int cost) {
    // A skip sends no spend report and counts for no SpendCoins mission.
    return Wallet::Spend({Currency::Coins, cost, "mission_skip", false, false})
               ? PurchaseResult::HAS_ENOUGH_GOLD
               : PurchaseResult::NO_CURRENCY;
}

void MissionHooks::DisplayNotEnoughCoinsMenu(int) {}

MissionHooks& MissionHooks::Instance() {
    return installed() ? *installed() : defaults();
}

void MissionHooks::Install(std::unique_ptr<MissionHooks> hooks) {
    installed() = std::move(hooks);
}
