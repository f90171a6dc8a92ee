// A RunnerMenus that counts what the runner asks of the menus, for tests that check those calls. It
// installs itself for as long as it lives. The resurrection offer answers through OnOpenResurrectionMenu
// (empty: the offer stays open until someone calls the player).
#pragma once

#include "player/runner_menus.h"

#include "engine/core/slot.h"

#include <functional>
#include <string>

class RecordingRunnerMenus : public RunnerMenus {
public:
    int CoinDisplayUpdates = 0;
    int MultiplyerDisplayUpdates = 0;
    int ResurrectionMenusOpened = 0;
    int ResurrectionsUsed = 0;
    int DeathMenusShown = 0;
    int StartingConsumablesHidden = 0;
    int CoinsBarsPlayed = 0;
    std::string LastNotification;
    // Called when the offer opens, after it was counted; a test declines or accepts.
    std::function<void()> OnOpenResurrectionMenu;

    void UpdateCoinDisplay() override { ++CoinDisplayUpdates; }
    void UpdateMultiplyerDisplay() override { ++MultiplyerDisplayUpdates; }
    void OnHideStartingConsumables() override { ++StartingConsumablesHidden; }
    void OpenResurrectionMenu() override {
        ++ResurrectionMenusOpened;
        if (OnOpenResurrectionMenu) OnOpenResurrectionMenu();
    }
    void OnResurrectionUsed() override { ++ResurrectionsUsed; }
    void OnDeathMenuShow() override { ++DeathMenusShown; }
    void SendNotification(std::string_view title, std::string_view /*detail*/) override {
        LastNotification = title;
    }
    void PlayCoinsBar() override { ++CoinsBarsPlayed; }

private:
    engine::SlotInstall<RunnerMenus> m_install{this};
};
