// TEMPORARY: the menu framework's names as the in-run screens use them, until the framework lands.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/widget.h"

#include <string>
#include <string_view>
#include <vector>

// Accepts the call and does nothing, so a screen can hold a top bar and drive it without any
// effect.
class MenuTopBar : public engine::Component {
public:
    void SetShouldShow(bool, bool) {}
};

// Base of the screens. Show and Hide just switch Panel, and the other virtual hooks do nothing
// until overridden. An override of Show or Hide replaces that switching, so it must call the base
// or set the panel itself.
class IMenu : public engine::Component {
public:
    virtual void Show() {
        // With no Panel set, Show does nothing rather than dereference null; Hide has the same
        // guard.
        if (auto* p = Panel.get()) p->setActive(true);
    }
    virtual void ResetTopBar() {}
    virtual void GemClick() {}
    virtual void CoinClick() {}
    virtual void Hide() {
        if (auto* p = Panel.get()) p->setActive(false);
    }
    virtual void OnBackButtonPressed() {}
    virtual void StartCameraTransition() {}
    bool IsPanelShowing() const { return Panel && Panel->activeSelf(); }
    // A coroutine that waits one frame and ends. It is not virtual, so a call through IMenu runs
    // this body.
    engine::Routine AdPause() { co_await engine::nextFrame(); }

    engine::Ref<MenuTopBar> topBar;
    bool showTopBar = false;
    bool showPlusButtons = true;
    bool showBanner = false;
    bool RequiresAudioFilter = false;
    bool ShouldPlayMusic = true;
    engine::Ref<engine::GameObject> Panel, AdLabel;
    engine::Ref<engine::Widget> Banner;
    engine::RoutineHandle adPause;
};

// The empty defaults let a play screen override just the calls it handles.
class IMenuPlay : public IMenu {
public:
    virtual void ShowNotification(const std::string&, const std::string&) {}
    virtual void SendLetterNotification() {}
    virtual void ShowPause() {}
    virtual void HidePauseButton() {}
    virtual void UpdateCoinDisplay() {}
    virtual void UpdateMultiplier() {}
    virtual void StartResumeCountdown() {}
    virtual void PlayCoinsBar() {}
};
class IMenuResurrection : public IMenu {
public:
    // MenuResurrection overrides this with a static flag, so its answer is shared by all its
    // instances.
    virtual bool InResMenu() const { return false; }
};
class IMenuCostOverlay : public IMenu {};

class NMenuManager : public engine::Component {
public:
    // Starts null and is not set by this class, so it must be assigned before it is dereferenced.
    static inline NMenuManager* Manager = nullptr;
    void PushMenu(IMenu*) {}
    void PopMenu(bool = true) {}
    // Returns null whatever MenuStack holds, and PushMenu does not add to that vector; callers
    // have to accept a null top menu.
    IMenu* PeekMenu() const { return nullptr; }
    void ClearToMainMenu() {}
    void DisplayMainMenu() {}
    void DisplaySettingsMenu() {}
    void DisplayLevelEndMenu() {}
    void DisplayShopMenu() {}
    void DisplayCharacterSelect() {}
    void DisplayPauseMenu() {}
    void DisplayPlayMenu() {}
    void OpenResurrectionMenu() {}
    void OnDeathMenuShow() {}
    void DisplayNotEnoughGemsMenu(int) {}
    void HideNotEnoughGemsMenu() {}
    void HideNotEnoughCoinsMenu() {}
    void PlayGame() {}
    void EndGame() {}
    void ResumeGame() {}
    void SetPlayResumeCountdown() {}
    void ShowRate() {}
    std::vector<engine::Ref<IMenu>> MenuStack;
    engine::Ref<IMenu> m_MenuPause, m_MenuDeath;
    engine::Ref<IMenuCostOverlay> m_MenuNotEnoughGems;
    engine::Ref<IMenuPlay> m_MenuPlay;
    engine::Ref<IMenuResurrection> m_MenuResurrection;
    engine::Ref<engine::GameObject> BG;
    bool morePopupOpen = false;
    bool fromDoubleCoins = false;
};

enum class ZXMsgBoxType { YES_NO = 0, OK = 1 };
class ZXMsgBox {
public:
    static void Show(std::string_view, std::string_view, ZXMsgBoxType) {}
    // Show returns at once and this stays false, so a loop waiting for the dialog to close ends
    // immediately.
    static bool IsShowingDialog() { return false; }
};

namespace MenuServices {
// These answers are constant: ShowBanner does not make BannerShowing true, the height stays 0, and
// the network counts as reachable.
inline bool BannerShowing() { return false; }
inline void ShowBanner() {}
inline void HideBanner() {}
inline float BannerHeight() { return 0; }
inline bool IsInternetReachable() { return true; }
} // namespace MenuServices
