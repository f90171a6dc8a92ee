// NMenuManager: the one menu manager of the game scene, reached through NMenuManager::Manager.
//
// It holds every screen, a stack of them (MenuStack: the top is what the player sees), one display
// operation per screen, the back key (routed to the top screen; a message box on screen takes it first),
// the pause on loss of focus, and the hand-over of a run's start and end to the run controller. It installs
// the runner's seam (RunnerMenus) when it wakes. It also hosts routines started by other parts.
//
// Screens of later issues: their slot is empty until their builder sets it (SetScreen or the field);
// until then their display operation logs once and does nothing, and HasScreen tells the buttons that
// open them to stay hidden.
#pragma once

#include "menus/imenu.h"
#include "menus/menu_screens.h"

#include "player/runner_menus.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioLowPassFilter;
class GameObject;
} // namespace engine

// The base of the manager: every operation says it is not provided.
class IMenuManager : public engine::Component {
public:
    virtual void PopMenu();
    virtual void DisplayMainMenu();
    virtual void DisplaySettingsMenu();
    virtual void DisplayMoreCoinsMenu();
    virtual void DisplayAchievementsMenu();
    virtual void DisplayDailyTaskMenu();
    virtual void DisplayLevelEndMenu();
    virtual void DisplayMissionsMenu();
    virtual void DisplayPauseMenu();
    virtual void DisplayPlayMenu();
    virtual void DisplayShopMenu();
    virtual void DisplayGetJarMenu();
    virtual void DisplayNotEnoughGemsMenu(int cost);
    virtual void HideNotEnoughGemsMenu();
    virtual void DisplayCharacterSelect();
    virtual void DisplayFreeCoinsGemsMenu();
    virtual void DisplayFriendsMenu();
    virtual void DisplayFacebookPopup();
    virtual void DisplayPrizeMenu();
    virtual void DisplayGiftBoxMenu();
    virtual void DisplayNotEnoughCoinsMenu(int cost);
    virtual void HideNotEnoughCoinsMenu();
    virtual void DisplayEventMenu();

protected:
    // Logs once per operation and manager: "IMenuManager: <operation> Not Implemented".
    void NotImplemented(const char* operation);
    // Logs a message once per key and manager.
    void WarnOnce(std::string_view key, std::string_view message);

private:
    std::vector<std::string> m_warned;
};

// The screens the manager holds.
enum class MenuSlot {
    Death,
    Main2,
    Prizes,
    CharacterSelect,
    NotEnoughGems,
    NotEnoughCoins,
    Missions,
    Settings,
    Pause,
    Events,
    Play,
    Shop,
    Resurrection,
    FreeCoinGem,
    GiftBox,
    DoubleCoins,
    MoreGames,
    WheelSpin,
};

class NMenuManager final : public IMenuManager, public RunnerMenus {
public:
    static constexpr const char* TYPE_NAME = "NMenuManager";
    enum class PurchaseResult { HAS_ENOUGH_GOLD = 0, HAS_ENOUGH_GEMS = 1, NO_CURRENCY = 2 };

    static constexpr engine::SlotRef<NMenuManager> Manager{};

    engine::Ref<engine::AudioLowPassFilter> lowPassFilter;
    std::vector<engine::Ref<IMenu>> MenuStack;

    engine::Ref<IMenu> m_MenuDeath, m_MenuMain2, m_MenuPrizes, m_MenuCharacterSelect, m_MenuMissions,
        m_MenuSettings, m_MenuPause, m_MenuEvents, m_MenuShop, m_MenuFreeCoinGem, m_MenuDoubleCoins,
        m_MoreGames, m_WheelSpin;
    engine::Ref<IMenuPlay> m_MenuPlay;
    engine::Ref<IMenuResurrection> m_MenuResurrection;
    engine::Ref<IMenuCostOverlay> m_MenuNotEnoughGems, m_MenuNotEnoughCoins;
    engine::Ref<IMenuGiftBox> m_MenuGiftBox;
    engine::Ref<IConsentForm> m_ConsentForm;
    engine::Ref<IMenuPopup> m_ageVerification;
    engine::Ref<IMenuPopup> rate;
    engine::Ref<engine::GameObject> BG;
    engine::Ref<engine::GameObject> dolphinTexture;
    bool fromDoubleCoins = false;
    bool morePopupOpen = false;
    bool gdprPopupOpen = false;

    // Sets a stack screen's slot (the typed slots take their own types: use the fields).
    void SetScreen(MenuSlot slot, IMenu* menu);
    IMenu* GetScreen(MenuSlot slot) const;
    bool HasScreen(MenuSlot slot) const { return GetScreen(slot) != nullptr; }

    // The stack. Pop and peek on an empty stack are safe (logged once, nothing done).
    void PushMenu(IMenu* menu);
    void ShowMenu(IMenu* menu);
    void PopMenu() override { PopMenu(true); }
    void PopMenu(bool showNextMenu);
    IMenu* PeekMenu() const;
    void ClearToMainMenu();

    void DisplayMainMenu() override;
    void DisplaySettingsMenu() override;
    void DisplayLevelEndMenu() override;
    void DisplayMissionsMenu() override;
    void DisplayShopMenu() override;
    void DisplayPrizeMenu() override;
    void DisplayCharacterSelect() override;
    void DisplayFreeCoinsGemsMenu() override;
    void DisplayEventMenu() override;
    void DisplaySpinWheel();
    void DisplayMoreGames();
    void DisplayDoubleCoinsMenu();
    void DisplayPauseMenu() override;
    void DisplayPlayMenu() override;
    void OpenResurrectionMenu() override;
    void PushGiftBoxMenu(bool show, const std::string& type, const std::string& prevMenu);
    void PushDeathMenu();
    void OnDeathMenuShow() override;
    void DisplayNotEnoughGemsMenu(int cost) override;
    void DisplayNotEnoughCoinsMenu(int cost) override;
    void HideNotEnoughGemsMenu() override;
    void HideNotEnoughCoinsMenu() override;
    // The back key's close of whichever not-enough overlay is open.
    void CloseCostOverlay();
    void DisplayConsentForm();
    void HideConsentForm();
    void DisplayAgeVerification();
    void ShowRate();
    IConsentForm* GetConsentForm() const { return m_ConsentForm.get(); }
    void AlertToMoreCoinsScreen() { DisplayMoreCoinsMenu(); }

    // Run hand-offs.
    void PlayGame();
    void RestartGame();
    void EndGame();
    void ResumeGame();
    void SetPlayResumeCountdown();
    void LoadGameData();
    void SaveGameData();

    // HUD forwarders (also what the runner asks through RunnerMenus).
    void SendNotification(std::string_view title, std::string_view message) override;
    void SendLetterNotification();
    void OnDeathOccurred();
    void OnHideStartingConsumables() override;
    void UpdateCoinDisplay() override;
    void UpdateMultiplyerDisplay() override;
    void PlayCoinsBar() override;
    void OnShowDynamicAdvert() {}
    void OnRemoveDynamicAdvert() {}
    void OnResurrectionUsed() override {}

    PurchaseResult CanSpendAmountAndPurchase(int moneyVal);
    PurchaseResult CanSpendGemAmountAndPurchase(int gemVal);

    // Fades the sprite on go from startAlpha to endAlpha over time while a run is on (nothing starts it).
    engine::Routine TweenAlpha(engine::GameObject* go, float startAlpha, float endAlpha, float time,
                               std::function<void()> onComplete);

    // Start a run as soon as the scene has started (the developer --play flag).
    bool playOnStart = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::SlotInstall<NMenuManager> m_instanceSlot;
    engine::Ref<IMenu>* slot(MenuSlot s);
    void push(IMenu* menu, const char* operation, bool showBG);
    void setBG(bool on);
    void hideAllPanels();

    std::optional<engine::SlotInstall<RunnerMenus>> m_runnerMenus;
};
