#include "progression/mission_hooks.h"

#include "foundation/save_data.h"

namespace {
std::unique_ptr<MissionHooks>& installed() {
    static std::unique_ptr<MissionHooks> hooks = std::make_unique<MissionHooks>();
    return hooks;
}
} // namespace

void MissionHooks::ShowNotification(std::string_view, std::string_view) {}

MissionHooks::PurchaseResult MissionHooks::CanSpendAmountAndPurchase(int cost) {
    int coins = SaveData::Coins();
    if (coins < cost) return PurchaseResult::NO_CURRENCY;
    SaveData::SetCoins(coins - cost);
    return PurchaseResult::HAS_ENOUGH_GOLD;
}

void MissionHooks::DisplayNotEnoughCoinsMenu(int) {}

MissionHooks& MissionHooks::Instance() {
    return *installed();
}

void MissionHooks::Install(std::unique_ptr<MissionHooks> hooks) {
    installed() = hooks ? std::move(hooks) : std::make_unique<MissionHooks>();
}
