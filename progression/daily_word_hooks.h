// DailyWordHooks: what the daily word needs of the menus: the OK message box of the returning gift and the
// HUD's drop-downs. The progression screens install the menus' own when the game scene wakes; until then
// nothing is shown and the rewards are paid all the same.
#pragma once

#include "engine/core/slot.h"

#include <string_view>

class DailyWordHooks {
public:
    virtual ~DailyWordHooks() = default;
    static DailyWordHooks& seam() { return engine::Slot<DailyWordHooks>::orDefault(); }

    // ZXMsgBox.Show(title, message, OK).
    virtual void ShowMessageBox(std::string_view /*title*/, std::string_view /*message*/) {}
    // NMenuManager.SendLetterNotification: the HUD's drop-down with the word and the letters so far.
    virtual void SendLetterNotification() {}
    // NMenuManager.SendNotification.
    virtual void SendNotification(std::string_view /*title*/, std::string_view /*text*/) {}
};
