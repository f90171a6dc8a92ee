// MenuMain2: the screen the game opens on and returns to, the bottom of the menu stack. The selected pet
// stands in the water of the menu stage; the play button starts a run; the bottom row opens the options,
// the daily word and missions, the characters, the shop and the prize wheel; the shield window sells
// rainbow shields; the back key opens the quit popup. Until the tutorial is done only play and the
// options are offered; buttons of screens not in the game yet stay hidden.
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class Label;
class ParticleSystem;
} // namespace engine

class BMXCharaceBikeManager;
struct MenuScene;

class MenuMain2 final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuMain2";

    engine::Ref<engine::Button> playBtn, playWideBtn;
    engine::Ref<engine::Button> Settings, Daily, Characters, Shop, SpinWheel, shieldBtn, moreGamesButton;
    bool createdCharacter = false;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<engine::GameObject> ZXMessageGO;
    engine::Ref<engine::GameObject> m_PetObject;
    engine::Vec3 origBottomPanelPos{0.0f};
    engine::Ref<BMXCharaceBikeManager> CharacterBikeManager;
    engine::Ref<engine::GameObject> shieldWindow;
    engine::Ref<engine::Button> closeShieldBtn, buyShieldBtn, eventBtn;
    engine::Ref<engine::Label> shieldTxt;
    engine::Ref<engine::GameObject> quitPopupGO;
    engine::Ref<engine::Button> quitBtn, closeQuitBtn;
    engine::Ref<engine::ParticleSystem> particleBackSpray;
    engine::Ref<engine::GameObject> dolphinHolder, pool, charMenuBG;
    // The row of bottom buttons, laid out again for the buttons that show.
    engine::Ref<engine::GameObject> buttonRow;

    // How far bottomPanel stands above origBottomPanelPos: the banner's height while one shows, so the
    // buttons clear the strip and the "Ad" label over it.
    float BannerLift() const;
    static constexpr float BANNER_ROOM = 20.0f;
    engine::Vec3 LiftedBottomPanelPos() const;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void PlayOnClick();
    void SettingsButtonOnClick();
    void DailyButtonOnClick();
    void CharactersButtonOnClick();
    void ShopButtonOnClick();
    void SpinWheelOnClick();
    void EventClick();
    void EventsOnClick() {}
    void EventsRight_OnClick() {}
    void ShieldClick();
    void CloseShieldClick();
    void BuyShieldClick();
    void MoreGamesOnClick();
    void Quit();
    void CloseQuitPopup();

    void Start() override;
    void Update() override;

private:
    // Binds the buttons and records the resting places once; Show may come before Start.
    void Setup();
    bool m_setUp = false;
    void MakeMenuModel();
    void SlideOut(void (*then)(MenuMain2&));
    void ShowButtons();
    void WriteShields();
    void SlideInPanel();
    int m_shownShields = -1;
};

// Builds the main menu under the scene's screens and gives it to the manager.
MenuMain2* BuildMainMenu(const MenuScene& scene);
