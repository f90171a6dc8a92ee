// TEMPORARY: the menu framework's names as the in-run screens use them, until the framework lands.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>
#include <string_view>

class MenuPlay;
class MenuPause;
class MenuResurrection;
class MenuDeath;

class MenuTopBar {
public:
    void SetShouldShow(bool, bool) {}
};

class IMenu : public engine::Component {
public:
    virtual void Show() {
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
    bool IsPanelShowing() const { return Panel && Panel->activeInHierarchy(); }
    engine::RoutineHandle AdPause() { return {}; }

    MenuTopBar* topBar = nullptr;
    bool showTopBar = false;
    bool showPlusButtons = true;
    bool showBanner = false;
    bool RequiresAudioFilter = false;
    bool ShouldPlayMusic = true;
    engine::Ref<engine::GameObject> Panel, AdLabel, Banner;
};

class NMenuManager : public engine::Component {
public:
    static inline NMenuManager* Manager = nullptr;
    void PushMenu(IMenu*) {}
    void PopMenu(bool = true) {}
    void ClearToMainMenu() {}
    void DisplayMainMenu() {}
    void DisplaySettingsMenu() {}
    void HideNotEnoughCoinsMenuDirect() {}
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
    IMenu* m_MenuNotEnoughGems = nullptr;
    MenuPlay* m_MenuPlay = nullptr;
    engine::Ref<engine::GameObject> BG;
    bool morePopupOpen = false;
    bool fromDoubleCoins = false;
};

enum class ZXMsgBoxType { YES_NO = 0, OK = 1 };
class ZXMsgBox {
public:
    static void Show(std::string_view, std::string_view, ZXMsgBoxType) {}
    static bool IsShowingDialog() { return false; }
};
