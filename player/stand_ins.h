// Small stand-ins for what the runner calls in pieces that come later: the menu manager's operations,
// the HUD's forwarders and the daily word's award and save. Each records what it was asked, so runs and
// tests can see the calls; their own issues replace them. The resurrection offer answers through
// OnOpenResurrectionMenu (empty: the offer stays open until someone calls the player).
#pragma once

#include "player/runner_menus.h"

#include <functional>
#include <string>

class NMenuManager {
public:
    static inline int CoinDisplayUpdates = 0;
    static inline int MultiplyerDisplayUpdates = 0;
    static inline int ResurrectionMenusOpened = 0;
    static inline int ResurrectionsUsed = 0;
    static inline int DeathMenusShown = 0;
    static inline int StartingConsumablesHidden = 0;
    static inline std::string LastNotification;
    // Called when the offer opens, after it was counted; a test or the developer run declines or accepts.
    static inline std::function<void()> OnOpenResurrectionMenu;

    static void UpdateCoinDisplay() { ++CoinDisplayUpdates; }
    static void UpdateMultiplyerDisplay() { ++MultiplyerDisplayUpdates; }
    static void OnHideStartingConsumables() { ++StartingConsumablesHidden; }
    static void OpenResurrectionMenu() {
        ++ResurrectionMenusOpened;
        if (OnOpenResurrectionMenu) OnOpenResurrectionMenu();
    }
    static void OnResurrectionUsed() { ++ResurrectionsUsed; }
    static void OnDeathMenuShow() { ++DeathMenusShown; }
    static void SendNotification(const std::string& text, const std::string& /*detail*/) {
        LastNotification = text;
    }

    static void Reset();
};

// The runner calls the menus through RunnerMenus; where no menus are installed (the runner's own tests),
// Reset installs this recorder so the counts above still see the calls.
struct StandInRunnerMenus final : RunnerMenus {
    // The counts are written here, not through the stand-in's functions: the real menu manager has
    // members of those names.
    void UpdateCoinDisplay() override { ++NMenuManager::CoinDisplayUpdates; }
    void UpdateMultiplyerDisplay() override { ++NMenuManager::MultiplyerDisplayUpdates; }
    void OnHideStartingConsumables() override { ++NMenuManager::StartingConsumablesHidden; }
    void OpenResurrectionMenu() override {
        ++NMenuManager::ResurrectionMenusOpened;
        if (NMenuManager::OnOpenResurrectionMenu) NMenuManager::OnOpenResurrectionMenu();
    }
    void OnResurrectionUsed() override { ++NMenuManager::ResurrectionsUsed; }
    void OnDeathMenuShow() override { ++NMenuManager::DeathMenusShown; }
    void SendNotification(const std::string& title, const std::string&) override {
        NMenuManager::LastNotification = title;
    }
};

inline void NMenuManager::Reset() {
    CoinDisplayUpdates = MultiplyerDisplayUpdates = ResurrectionMenusOpened = ResurrectionsUsed = 0;
    DeathMenusShown = StartingConsumablesHidden = 0;
    LastNotification.clear();
    OnOpenResurrectionMenu = nullptr;
    static StandInRunnerMenus recorder;
    engine::Seam<RunnerMenus>::install(&recorder);
}

// The HUD's coin bar ("coinsBar" state) and the daily word, reached through hooks their owners set.
struct PlayerHooks {
    static inline void (*PlayCoinsBar)() = nullptr;
    static inline void (*AwardLetter)() = nullptr;
    static inline void (*SaveDailyTask)() = nullptr;
    static void Clear() { PlayCoinsBar = AwardLetter = SaveDailyTask = nullptr; }
};
