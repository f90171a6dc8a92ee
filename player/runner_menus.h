// What the runner asks of the menus (the HUD, the resurrection offer, the death screen, drop-downs).
//
// The menus install their implementation when the menu manager wakes (engine::SlotInstall) and remove it
// when it is destroyed; until then every call does nothing, as a run with no menus would.
#pragma once

#include "engine/core/slot.h"

#include <string_view>

class RunnerMenus {
public:
    virtual ~RunnerMenus() = default;
    static RunnerMenus& seam() { return engine::Slot<RunnerMenus>::orDefault(); }

    virtual void UpdateCoinDisplay() {}
    virtual void UpdateMultiplyerDisplay() {}
    virtual void OnHideStartingConsumables() {}
    // The death animation has ended: the offer opens (or, in the tutorial, the death screen).
    virtual void OpenResurrectionMenu() {}
    virtual void OnResurrectionUsed() {}
    virtual void OnDeathMenuShow() {}
    // A drop-down notification; an empty detail shows the title alone.
    virtual void SendNotification(std::string_view /*title*/, std::string_view /*detail*/) {}
    // The HUD's coins bar animation ("coinsBar" state).
    virtual void PlayCoinsBar() {}
};
