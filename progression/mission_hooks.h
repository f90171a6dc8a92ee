// MissionHooks: what the missions need of the menus: the HUD's drop-down notice, the coin check of a skip
// and the not-enough-coins overlay. The menus install their own; the default shows nothing and spends
// from SaveData::Coins directly.
#pragma once

#include <memory>
#include <string_view>

class MissionHooks {
public:
    enum class PurchaseResult : int { HAS_ENOUGH_GOLD = 0, HAS_ENOUGH_GEMS = 1, NO_CURRENCY = 2 };

    virtual ~MissionHooks() = default;
    // MenuPlay.ShowNotification of the menu manager's HUD.
    virtual void ShowNotification(std::string_view title, std::string_view text);
    // NMenuManager.CanSpendAmountAndPurchase: deducts the coins when they cover the cost.
    virtual PurchaseResult CanSpendAmountAndPurchase(int cost);
    // NMenuManager.DisplayNotEnoughCoinsMenu with the shortfall.
    virtual void DisplayNotEnoughCoinsMenu(int shortfall);

    static MissionHooks& Instance();
    static void Install(std::unique_ptr<MissionHooks> hooks); // null: back to the default
};
