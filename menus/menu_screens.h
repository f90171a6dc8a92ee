// What the menu manager asks of the screens it holds beyond IMenu: each later screen derives from the
// interface of its slot (the HUD from IMenuPlay, the not-enough overlays from IMenuCostOverlay, ...), so the
// manager calls it without including the screen's folder.
#pragma once

#include "menus/imenu.h"

#include <string>
#include <string_view>

// The in-run HUD.
class IMenuPlay : public IMenu {
public:
    virtual void ShowNotification(std::string_view /*title*/, std::string_view /*message*/) {}
    virtual void SendLetterNotification() {}
    virtual void ShowPause() {}
    virtual void HidePauseButton() {}
    virtual void UpdateCoinDisplay() {}
    virtual void UpdateMultiplier() {}
    // Starts the 3-2-1 resume countdown routine on the HUD.
    virtual void StartResumeCountdown() {}
    // The coin counter's "coinsBar" animation.
    virtual void PlayCoinsBar() {}
};

// The resurrection offer.
class IMenuResurrection : public IMenu {
public:
    virtual bool InResMenu() const { return false; }
};

// The not-enough-coins and not-enough-gems overlays: shown over a screen, never pushed.
class IMenuCostOverlay : public IMenu {
public:
    using IMenu::Show;
    virtual void Show(int cost) = 0;
};

// The gift box, pushed over a screen without hiding it.
class IMenuGiftBox : public IMenu {
public:
    virtual void SetPreviousMenu(const std::string& /*prevMenu*/) {}
    virtual void SetType(const std::string& /*type*/) {}
};

// Pop-ups that stand outside the stack: the consent form, the age gate, the rate prompt.
class IMenuPopup : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
    // The pop-up is on screen. While the age gate is, the back key reaches no screen under it.
    virtual bool IsShowing() const { return false; }
};

class IConsentForm : public IMenuPopup {
public:
    // The ad network places the device in the EEA or cannot place it.
    virtual bool IsInEEAOrUnknown() const { return false; }
    // The form is on screen (what closing the options waits for).
    bool IsShowing() const override { return false; }
    virtual void SetShowing(bool /*showing*/) {}
};
