/*
 * Keeps the game's screens on a stack and switches between them. A Display call usually passes its
 * screen to push, which warns once if it is absent and otherwise calls PushMenu; that hides the
 * screen on top and shows the new one. PopMenu goes the other way and can quit the game when
 * nothing is left below. Cost overlays, the consent form, the age gate and the rating prompt stand
 * off the stack, so Update looks for an open box, gate or overlay before the top screen gets the
 * back key. Start relies on Awake having run first.
 */
#include "menus/menu_manager.h"

#include "foundation/drawing_settings.h"
#include "menus/back_key.h"
#include "menus/menu_services.h"
#include "menus/msg_box.h"

#include "player/sound/game_audio_controller.h"
#include "progression/prize_rules.h"
#include "progression/wallet.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <algorithm>

// IMenuManager: what the manager does not provide.

void IMenuManager::WarnOnce(std::string_view key, std::string_view message) {
    // Warnings are remembered by key, not by text, and NotImplemented uses the same list: a key
    // reported by either one silences both for that key.
    if (std::find(m_warned.begin(), m_warned.end(), key) != m_warned.end()) return;
    m_warned.emplace_back(key);
    engine::Log::warning(message);
}

void IMenuManager::NotImplemented(const char* operation) {
    if (std::find(m_warned.begin(), m_warned.end(), operation) != m_warned.end()) return;
    m_warned.emplace_back(operation);
    engine::Log::errorf("IMenuManager: {} Not Implemented", operation);
}

// This and the defaults below stand in where a derived class gives no body of its own: the call is
// logged once by name and does nothing else, so a missing screen does not stop the caller.
void IMenuManager::PopMenu() {
    NotImplemented("PopMenu");
}
void IMenuManager::DisplayMainMenu() {
    NotImplemented("DisplayMainMenu");
}
void IMenuManager::DisplaySettingsMenu() {
    NotImplemented("DisplaySettingsMenu");
}
void IMenuManager::DisplayMoreCoinsMenu() {
    NotImplemented("DisplayMoreCoinsMenu");
}
void IMenuManager::DisplayAchievementsMenu() {
    NotImplemented("DisplayAchievementsMenu");
}
void IMenuManager::DisplayDailyTaskMenu() {
    NotImplemented("DisplayDailyTaskMenu");
}
void IMenuManager::DisplayLevelEndMenu() {
    NotImplemented("DisplayLevelEndMenu");
}
void IMenuManager::DisplayMissionsMenu() {
    NotImplemented("DisplayMissionsMenu");
}
void IMenuManager::DisplayPauseMenu() {
    NotImplemented("DisplayPauseMenu");
}
void IMenuManager::DisplayPlayMenu() {
    NotImplemented("DisplayPlayMenu");
}
void IMenuManager::DisplayShopMenu() {
    NotImplemented("DisplayShopMenu");
}
void IMenuManager::DisplayGetJarMenu() {
    NotImplemented("DisplayGetJarMenu");
}
void IMenuManager::DisplayNotEnoughGemsMenu(int) {
    NotImplemented("DisplayNotEnoughGemsMenu");
}
void IMenuManager::HideNotEnoughGemsMenu() {
    NotImplemented("HideNotEnoughGemsMenu");
}
void IMenuManager::DisplayCharacterSelect() {
    NotImplemented("DisplayCharacterSelect");
}
void IMenuManager::DisplayFreeCoinsGemsMenu() {
    NotImplemented("DisplayFreeCoinsGemsMenu");
}
void IMenuManager::DisplayFriendsMenu() {
    NotImplemented("DisplayFriendsMenu");
}
void IMenuManager::DisplayFacebookPopup() {
    NotImplemented("DisplayFacebookPopup");
}
void IMenuManager::DisplayPrizeMenu() {
    NotImplemented("DisplayPrizeMenu");
}
void IMenuManager::DisplayGiftBoxMenu() {
    NotImplemented("DisplayGiftBoxMenu");
}
void IMenuManager::DisplayNotEnoughCoinsMenu(int) {
    NotImplemented("DisplayNotEnoughCoinsMenu");
}
void IMenuManager::HideNotEnoughCoinsMenu() {
    NotImplemented("HideNotEnoughCoinsMenu");
}
void IMenuManager::DisplayEventMenu() {
    NotImplemented("DisplayEventMenu");
}

// Slots.

engine::Ref<IMenu>* NMenuManager::slot(MenuSlot s) {
    switch (s) {
    case MenuSlot::Death:
        return &m_MenuDeath;
    case MenuSlot::Main2:
        return &m_MenuMain2;
    case MenuSlot::Prizes:
        return &m_MenuPrizes;
    case MenuSlot::CharacterSelect:
        return &m_MenuCharacterSelect;
    case MenuSlot::Missions:
        return &m_MenuMissions;
    case MenuSlot::Settings:
        return &m_MenuSettings;
    case MenuSlot::Pause:
        return &m_MenuPause;
    case MenuSlot::Events:
        return &m_MenuEvents;
    case MenuSlot::Shop:
        return &m_MenuShop;
    case MenuSlot::FreeCoinGem:
        return &m_MenuFreeCoinGem;
    case MenuSlot::DoubleCoins:
        return &m_MenuDoubleCoins;
    case MenuSlot::MoreGames:
        return &m_MoreGames;
    case MenuSlot::WheelSpin:
        return &m_WheelSpin;
    default:
        return nullptr;
    }
}

void NMenuManager::SetScreen(MenuSlot s, IMenu* menu) {
    if (engine::Ref<IMenu>* r = slot(s)) {
        *r = menu;
        return;
    }
    WarnOnce("SetScreen", "NMenuManager: SetScreen: that slot takes its own screen type; set its field");
}

IMenu* NMenuManager::GetScreen(MenuSlot s) const {
    switch (s) {
    case MenuSlot::Play:
        return m_MenuPlay.get();
    case MenuSlot::Resurrection:
        return m_MenuResurrection.get();
    case MenuSlot::NotEnoughGems:
        return m_MenuNotEnoughGems.get();
    case MenuSlot::NotEnoughCoins:
        return m_MenuNotEnoughCoins.get();
    case MenuSlot::GiftBox:
        return m_MenuGiftBox.get();
    default: {
        engine::Ref<IMenu>* r = const_cast<NMenuManager*>(this)->slot(s);
        return r ? r->get() : nullptr;
    }
    }
}

// The stack.

void NMenuManager::PushMenu(IMenu* menu) {
    // Coins are saved and the sound plays before any check, so both happen even for a push that is
    // refused below.
    SaveData::SaveCoins();
    GameAudioController::PlayMenuForward();
    if (!menu) {
        WarnOnce("PushMenu", "NMenuManager: PushMenu of no screen");
        return;
    }
    // A second tap on a button must not stack the same screen twice, or back would have to be
    // pressed twice to leave it.
    if (!MenuStack.empty() && MenuStack.back().get() == menu) return;
    if (IMenu* top = PeekMenu()) top->Hide();
    // On the stack before it is shown, because a Show may pop its own screen: MenuMain does so on
    // later showings and would otherwise remove the one beneath.
    MenuStack.emplace_back(menu);
    ShowMenu(menu);
}

void NMenuManager::ShowMenu(IMenu* menu) {
    if (!menu) return;
    menu->Show();
    // This flag and the music flag are read after Show, so a screen can still set them there. They
    // are applied again when a pop brings a screen back.
    if (lowPassFilter) lowPassFilter->setEnabled(menu->RequiresAudioFilter);
    if (menu->ShouldPlayMusic)
        GameAudioController::ResumeMusic();
    else
        GameAudioController::PauseMusic();
}

void NMenuManager::PopMenu(bool showNextMenu) {
    // Screens destroyed meanwhile read as empty: they are dropped on the way.
    while (!MenuStack.empty() && !MenuStack.back())
        MenuStack.pop_back();
    if (MenuStack.empty()) {
        WarnOnce("PopMenu", "NMenuManager: PopMenu on an empty menu stack");
        return;
    }
    IMenu* top = MenuStack.back().get();
    // Off the stack before Hide, so a PeekMenu made from inside Hide already finds the screen
    // below.
    MenuStack.pop_back();
    top->Hide();
    if (!showNextMenu) return;
    // With the main menu and settings on the stack, a pop shows the main menu; a pop of the main
    // menu alone empties the stack and quits. Callers that will push something next pass false to
    // avoid both.
    if (MenuStack.empty()) {
        MenuServices::QuitGame();
        return;
    }
    ShowMenu(PeekMenu());
}

IMenu* NMenuManager::PeekMenu() const {
    for (auto it = MenuStack.rbegin(); it != MenuStack.rend(); ++it)
        if (IMenu* m = it->get()) return m;
    return nullptr;
}

void NMenuManager::ClearToMainMenu() {
    // Only the top is hidden, since PushMenu hid the screens it covered. This has to come before
    // the clear, and DisplayMainMenu does not do it: it drops the stack without hiding anything.
    if (IMenu* top = PeekMenu()) top->Hide();
    MenuStack.clear();
    DisplayMainMenu();
    if (dolphinTexture) dolphinTexture->setActive(false);
    setBG(false);
}

void NMenuManager::setBG(bool on) {
    if (BG) BG->setActive(on);
}

// The operation name is both the warning's key and part of its text. A false showBG leaves the
// background as it is; it does not turn it off.
void NMenuManager::push(IMenu* menu, const char* operation, bool showBG) {
    if (!menu) {
        // A screen of a later piece: its buttons stay hidden until it exists.
        WarnOnce(operation,
                 std::string("NMenuManager: ") + operation + ": that screen is not in this game yet");
        return;
    }
    if (showBG) setBG(true);
    PushMenu(menu);
}

void NMenuManager::DisplayMainMenu() {
    // Makes the main menu the bottom of the stack, so popping it can quit the game. It also keeps
    // PushMenu from refusing a main menu that is already on top.
    MenuStack.clear();
    if (!m_MenuMain2) {
        WarnOnce("DisplayMainMenu", "NMenuManager: DisplayMainMenu: there is no main menu");
        return;
    }
    PushMenu(m_MenuMain2.get());
    if (dolphinTexture) dolphinTexture->setActive(false);
    setBG(false);
}

void NMenuManager::DisplaySettingsMenu() {
    push(m_MenuSettings.get(), "DisplaySettingsMenu", true);
}
void NMenuManager::DisplayLevelEndMenu() {
    push(m_MenuDeath.get(), "DisplayLevelEndMenu", true);
}
void NMenuManager::DisplayMissionsMenu() {
    push(m_MenuMissions.get(), "DisplayMissionsMenu", true);
}
void NMenuManager::DisplayShopMenu() {
    push(m_MenuShop.get(), "DisplayShopMenu", true);
}
void NMenuManager::DisplayPrizeMenu() {
    push(m_MenuPrizes.get(), "DisplayPrizeMenu", true);
}
void NMenuManager::DisplayCharacterSelect() {
    push(m_MenuCharacterSelect.get(), "DisplayCharacterSelect", true);
}
void NMenuManager::DisplayFreeCoinsGemsMenu() {
    push(m_MenuFreeCoinGem.get(), "DisplayFreeCoinsGemsMenu", true);
}
void NMenuManager::DisplayEventMenu() {
    push(m_MenuEvents.get(), "DisplayEventMenu", true);
}
void NMenuManager::DisplaySpinWheel() {
    push(m_WheelSpin.get(), "DisplaySpinWheel", true);
}
void NMenuManager::DisplayMoreGames() {
    push(m_MoreGames.get(), "DisplayMoreGames", true);
}
void NMenuManager::DisplayDoubleCoinsMenu() {
    push(m_MenuDoubleCoins.get(), "DisplayDoubleCoinsMenu", false);
}
void NMenuManager::OpenResurrectionMenu() {
    push(m_MenuResurrection.get(), "OpenResurrectionMenu", false);
}

void NMenuManager::DisplayPauseMenu() {
    // Without a pause menu nothing pauses: a paused run with no way back would hang the game.
    if (!m_MenuPause) {
        push(nullptr, "DisplayPauseMenu", false);
        return;
    }
    GameAudioController::StopHeadStart();
    GameAudioController::StopMagnet();
    GameAudioController::StopShield();
    // Set before the push, so the pause screen's Show already finds the run paused.
    TempData::IsPaused = true;
    PushMenu(m_MenuPause.get());
}

void NMenuManager::DisplayPlayMenu() {
    TempData::IsPaused = false;
    push(m_MenuPlay.get(), "DisplayPlayMenu", false);
}

// Goes round PushMenu: the screen beneath is not hidden, no coins are saved and the music is left
// alone. The previous menu and the type are set before Show, so they are in place when the box
// opens. With show false the box is only placed on the stack, where it already receives the back
// key.
void NMenuManager::PushGiftBoxMenu(bool show, const std::string& type, const std::string& prevMenu) {
    IMenuGiftBox* box = m_MenuGiftBox.get();
    if (!box) {
        push(nullptr, "PushGiftBoxMenu", false);
        return;
    }
    MenuStack.emplace_back(box);
    if (show) {
        box->SetPreviousMenu(prevMenu);
        box->SetType(type);
        box->Show();
    }
    setBG(true);
}

// Puts the death screen on the stack without showing it, holding its place until OnDeathMenuShow.
void NMenuManager::PushDeathMenu() {
    if (!m_MenuDeath) {
        push(nullptr, "PushDeathMenu", false);
        return;
    }
    MenuStack.emplace_back(m_MenuDeath.get());
    setBG(true);
}

// The placeholder from PushDeathMenu has to go first: with the death screen already on top,
// PushMenu would return before showing it. Passing false keeps the screen beneath from being shown
// between the two steps.
void NMenuManager::OnDeathMenuShow() {
    PopMenu(false);
    DisplayLevelEndMenu();
}

// Overlays are not pushed, so morePopupOpen is what tells Update to look for them when the back
// key is pressed. The cost goes to the overlay unchanged.
void NMenuManager::DisplayNotEnoughGemsMenu(int cost) {
    if (!m_MenuNotEnoughGems) return push(nullptr, "DisplayNotEnoughGemsMenu", false);
    morePopupOpen = true;
    setBG(true);
    m_MenuNotEnoughGems->Show(cost);
}

void NMenuManager::DisplayNotEnoughCoinsMenu(int cost) {
    if (!m_MenuNotEnoughCoins) return push(nullptr, "DisplayNotEnoughCoinsMenu", false);
    morePopupOpen = true;
    setBG(true);
    m_MenuNotEnoughCoins->Show(cost);
}

void NMenuManager::HideNotEnoughGemsMenu() {
    morePopupOpen = false;
    if (m_MenuNotEnoughGems) m_MenuNotEnoughGems->Hide();
    // The screen under the overlay was not hidden for it and so gets no new Show; its top bar is
    // reset here instead.
    if (IMenu* top = PeekMenu()) top->ResetTopBar();
}

void NMenuManager::HideNotEnoughCoinsMenu() {
    morePopupOpen = false;
    if (m_MenuNotEnoughCoins) m_MenuNotEnoughCoins->Hide();
    if (IMenu* top = PeekMenu()) top->ResetTopBar();
}

void NMenuManager::DisplayConsentForm() {
    IConsentForm* form = m_ConsentForm.get();
    if (!form) return push(nullptr, "DisplayConsentForm", false);
    if (!form->IsInEEAOrUnknown()) return;
    gdprPopupOpen = true;
    form->Show();
    form->SetShowing(true);
}

void NMenuManager::HideConsentForm() {
    gdprPopupOpen = false;
    if (IConsentForm* form = m_ConsentForm.get()) {
        form->Hide();
        form->SetShowing(false);
    }
}

void NMenuManager::DisplayAgeVerification() {
    if (!m_ageVerification) return push(nullptr, "DisplayAgeVerification", false);
    m_ageVerification->Show();
}

void NMenuManager::ShowRate() {
    if (!rate) return push(nullptr, "ShowRate", false);
    // A player who has rated is never asked again, whichever screen asks.
    if (MenuServices::HasRated()) return;
    rate->Show();
}

// Runs.

void NMenuManager::PlayGame() {
    setBG(false);
    LoadGameData();
    csTibbetRun* run = csTibbetRun::Instance;
    if (!run) {
        WarnOnce("PlayGame", "NMenuManager: PlayGame: there is no run controller in this scene");
        return;
    }
    run->StartNewGame();
    DisplayPlayMenu();
}

void NMenuManager::RestartGame() {
    LoadGameData();
    csTibbetRun* run = csTibbetRun::Instance;
    if (!run) {
        WarnOnce("RestartGame", "NMenuManager: RestartGame: there is no run controller in this scene");
        return;
    }
    run->RunAgain();
}

void NMenuManager::EndGame() {
    if (csTibbetRun* run = csTibbetRun::Instance)
        run->EndGame();
    else
        WarnOnce("EndGame", "NMenuManager: EndGame: there is no run controller in this scene");
    // The menus go back to the main menu even so: a screen that ends the run must not leave it playing.
    TempData::GameState = GameState::MainMenu;
}

void NMenuManager::ResumeGame() {
    // Without this check a stray call would pop whatever screen is on top.
    if (!TempData::IsPaused) return;
    PopMenu();
    SetPlayResumeCountdown();
}

void NMenuManager::SetPlayResumeCountdown() {
    setBG(false);
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->StartResumeCountdown();
}

void NMenuManager::LoadGameData() {
    TempData::LoadSavedData();
    TempData::OptionSensitivity = SaveData::Sensitivity();
    TempData::OptionSoundVolume = SaveData::Sound();
    TempData::OptionMusicVolume = SaveData::Music();
}

// Mirrors the three options in LoadGameData: a new option needs a line in both, or a changed value
// is lost at the next load.
void NMenuManager::SaveGameData() {
    SaveData::SetSensitivity(TempData::OptionSensitivity);
    SaveData::SetSound(TempData::OptionSoundVolume);
    SaveData::SetMusic(TempData::OptionMusicVolume);
}

// HUD forwarders.

void NMenuManager::SendNotification(std::string_view title, std::string_view message) {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->ShowNotification(title, message);
}
void NMenuManager::SendLetterNotification() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->SendLetterNotification();
}
void NMenuManager::OnDeathOccurred() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->HidePauseButton();
}
void NMenuManager::OnHideStartingConsumables() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->ShowPause();
}
void NMenuManager::UpdateCoinDisplay() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->UpdateCoinDisplay();
}
void NMenuManager::UpdateMultiplyerDisplay() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->UpdateMultiplier();
}
void NMenuManager::PlayCoinsBar() {
    if (IMenuPlay* hud = m_MenuPlay.get()) hud->PlayCoinsBar();
}

// Currency.

NMenuManager::PurchaseResult NMenuManager::CanSpendAmountAndPurchase(int moneyVal) {
    // A negative price would pay the player (the wallet refuses it). The only caller, a mission skip, sends
    // no spend report, counts for no SpendCoins mission and holds the save until the skip is recorded.
    if (!Wallet::Spend({Currency::Coins, moneyVal, "mission_skip", false, false}))
        return PurchaseResult::NO_CURRENCY;
    GameAudioController::PlayShopUpgrade();
    return PurchaseResult::HAS_ENOUGH_GOLD;
}

NMenuManager::PurchaseResult NMenuManager::CanSpendGemAmountAndPurchase(int gemVal) {
    if (!Wallet::Spend({Currency::Gems, gemVal, "gems", false})) return PurchaseResult::NO_CURRENCY;
    GameAudioController::PlayShopUpgrade();
    return PurchaseResult::HAS_ENOUGH_GEMS;
}

engine::Routine NMenuManager::TweenAlpha(engine::GameObject* go, float startAlpha, float endAlpha, float time,
                                         std::function<void()> onComplete) {
    engine::Ref<engine::Widget> widget = go ? go->getComponent<engine::Widget>() : nullptr;
    if (!widget) co_return;
    engine::Color colour = widget->color();
    colour.a = startAlpha;
    float counted = 0.0f;
    for (;;) {
        // Tested before the division below, so a time of zero completes at once and does not
        // divide by zero.
        if (counted >= time) {
            if (onComplete) onComplete();
            co_return;
        }
        if (TempData::GameState != GameState::Pause) counted += engine::Time::deltaTime();
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) co_return;
        if (!widget) co_return;
        colour.a -= (startAlpha - endAlpha) / time * engine::Time::deltaTime();
        widget->setColor(colour);
        co_await engine::nextFrame();
    }
}

// Life.

void NMenuManager::hideAllPanels() {
    for (IMenu* menu : engine::findObjectsOfType<IMenu>(true))
        if (menu->Panel) menu->Panel->setActive(false);
}

void NMenuManager::Awake() {
    m_instanceSlot.take(this);
    DrawingSettings::DetectDimensions();
    morePopupOpen = false;
    gdprPopupOpen = false;
    m_runnerMenus.emplace(static_cast<RunnerMenus*>(this));
    if (!m_MenuMain2) WarnOnce("Awake", "NMenuManager: no main menu was given to the manager");
    hideAllPanels();
    BMXEnvironmentManager::Instance().Initialise();
}

void NMenuManager::Start() {
    // Screens of later pieces may have been built after the manager woke: none shows until it is pushed.
    hideAllPanels();
    LoadGameData();
    DisplayMainMenu();
    // A box bought and not opened before the game ended (a crash, a kill, a quit over the box) is owed
    // before anything else: it shows over the main menu, or pays at once when a run starts straight away.
    if (SaveData::UnopenedGiftBoxes() > 0) {
        if (m_MenuGiftBox && !playOnStart) {
            PushGiftBoxMenu(true, "Gift", "");
        } else {
            GiftBoxRules::Open(GiftBoxRules::Draw(false), false);
            engine::Log::info("NMenuManager: the unopened gift box was paid at start");
        }
    }
    // Comes after DisplayMainMenu, so the main menu lies under the HUD on the stack and leaving
    // the run has a screen to return to.
    if (playOnStart) PlayGame();
}

void NMenuManager::Update() {
    if (!MenuBackKeyDown()) return;
    // A message box takes the back key first (it answers itself).
    if (ZXMsgBox::IsShowingDialog() || ZXMsgBox::BackKeyAnsweredThisFrame()) return;
    // The age gate stands outside the stack and cannot be left with the back key: nothing under it hears it.
    if (IMenuPopup* gate = m_ageVerification.get(); gate && gate->IsShowing()) return;
    // A not-enough overlay stands over the top screen, off the stack: back closes it first (its own back
    // handler; during its scale-in it ignores closing, as its close button does), so no screen is ever
    // left with the overlay still up over the one beneath.
    if (morePopupOpen) {
        // The first overlay found showing takes the key and ends the search, so one press closes
        // at most one.
        for (IMenuCostOverlay* overlay : {m_MenuNotEnoughGems.get(), m_MenuNotEnoughCoins.get()})
            if (overlay && overlay->IsPanelShowing()) {
                if (!overlay->IsAnimating()) overlay->OnBackButtonPressed();
                return;
            }
        // Reached when the flag is set but neither panel shows. Unless an overlay is animating,
        // CloseCostOverlay then falls to its coins branch, which clears morePopupOpen, so the next
        // press reaches the top screen.
        CloseCostOverlay();
        return;
    }
    if (IMenu* top = PeekMenu()) top->OnBackButtonPressed();
}

void NMenuManager::CloseCostOverlay() {
    IMenuCostOverlay* gems = m_MenuNotEnoughGems.get();
    IMenuCostOverlay* coins = m_MenuNotEnoughCoins.get();
    // During its scale-in an overlay ignores closing, as its own close button does.
    if ((gems && gems->IsAnimating()) || (coins && coins->IsAnimating())) return;
    if (gems && gems->IsPanelShowing())
        HideNotEnoughGemsMenu();
    else
        HideNotEnoughCoinsMenu();
}

void NMenuManager::OnDestroy() {
    m_runnerMenus.reset();
    m_instanceSlot.release();
}

void NMenuManager::OnApplicationFocus(bool focused) {
    if (focused) {
        TempData::IsPaused = false;
        return;
    }
    // Losing focus pauses only a run in progress. One already paused is left out, and so is one
    // with the resurrection offer up, which the pause screen would otherwise replace.
    const bool offerUp = m_MenuResurrection && m_MenuResurrection->InResMenu();
    if (TempData::GameState == GameState::Playing && !TempData::IsPaused && !offerUp) DisplayPauseMenu();
}
