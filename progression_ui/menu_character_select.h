// MenuCharacterSelect: the character page. The eight characters stand one at a time on a lit stage in
// front of the page's own camera (the runner's own models, posed); the player previews them, chooses,
// buys them for coins or unlocks them for tokens, buys a gift box, and opens the two inner panels: the hat
// panel (try seven hats in three sizes, buy and wear them) and the feeding panel (the care gauge and the
// four care items). The rules live in progression/ (CharacterRules, HatRules, PetCare); the page shows
// them. Back leaves to the main menu after the inner panels and pop-ups are closed; play starts a run.
#pragma once

#include "menus/imenu.h"

#include "progression/pet_care.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <array>
#include <functional>
#include <string_view>

namespace engine {
class Button;
class Camera;
class GameObject;
class Label;
class ParticleSystem;
class Transform;
} // namespace engine

class BMXCharaceBikeManager;
struct MenuScene;

class MenuCharacterSelect final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuCharacterSelect";
    static constexpr int CHAT_SELECT_LAYER = 9;                        // what the stage camera draws
    static inline const engine::Vec3 STAGE_NEAR{-10.5f, -1.7f, -3.3f}; // with a speech bubble
    static inline const engine::Vec3 STAGE_FAR{-10.5f, -1.7f, -4.5f};

    // One buyable hat: its prices come from HatRules; the size being tried is kept per hat.
    struct Hats {
        std::string_view name;
        int cost = 0, tinyCost = 0, massiveCost = 0;
        bool isTiny = false, isMassive = false;
        engine::Ref<engine::GameObject> tick;
    };

    // Page state.
    int prevCharSelected = -1;
    int prevCarSelected = -1;
    engine::Ref<engine::GameObject> dogCharacter;
    bool isCarTokenUnlock = false;
    bool canBuyGiftBox = true;
    engine::Vec3 origMainPanelPos{0.0f}, origBottomPanelPos{0.0f}, HomeStart{0.0f};
    engine::Vec3 ButtonPanelEnd{0.0f}, HomeEnd{0.0f};
    std::array<std::string_view, 5> FoodSpeech{}, HatSpeech{};

    // The stage and the page.
    engine::Ref<engine::GameObject> pool, charMenuBG, particle, dolphinHolder, dolphinTexture, petHolder;
    engine::Ref<BMXCharaceBikeManager> CharacterBikeManager;
    engine::Ref<engine::Button> BackButton, EquipButton, buyBtn, GiftBoxBtn;
    std::array<engine::Ref<engine::Button>, 8> Character{};    // Character1 .. Character8
    std::array<engine::Ref<engine::GameObject>, 8> CharTick{}; // CharOneTick .. CharEightTick
    engine::Ref<engine::GameObject> buyBtnGO, coin, LockedGO;
    engine::Ref<engine::Label> nameTxt, petDescription, costTxt, tokenValueText;
    std::array<engine::Ref<engine::GameObject>, 3> token{}, tokenCon{}, tokenCollect{};
    engine::Ref<engine::GameObject> unlockPetPanel, unlockConfirmPanel, Rate1;
    engine::Ref<engine::Button> closeUnlockPetPanel, unlockConfirmBtn, unlockConfirmCancleBtn;
    engine::Ref<engine::Label> unlockConfirmText;
    engine::Ref<engine::GameObject> mainPanel, bottomPanel, speechBubble;
    engine::Ref<engine::Label> speechText;
    engine::Ref<engine::ParticleSystem> FoodParticles, HatParticles, HatSelectParticles, selectParticleSystem,
        carParticleSystem, particleBackSpray, charSelectParticles, charBuyParticles;

    // The hat panel.
    std::array<Hats, 7> hats{};
    int selectedHat = 0;
    int currentHatType = 0;
    engine::Ref<engine::GameObject> CustomPanel, SelectedHatObj, BuyEquipHatBtnSprite;
    engine::Ref<engine::Button> CustomUIBtn, CloseCustomBtn, BuyEquipHatBtn, SizeTinyBtn, SizeMassiveBtn;
    std::array<engine::Ref<engine::Button>, 8> HatBtn{};      // Hat1Btn .. Hat8Btn
    std::array<engine::Ref<engine::GameObject>, 8> HatTick{}; // HatOneTick .. HatEightTick
    engine::Ref<engine::Label> equipbuyHattext;

    // The feeding panel.
    PetCare care;
    std::array<engine::Ref<engine::GameObject>, PetCare::SEGMENTS> needsGauge{};
    engine::Ref<engine::GameObject> FeedPanel;
    engine::Ref<engine::Button> FeedUIBtn, CloseFeedBtn, Food1Btn, Food2Btn, Ball1Btn, Ball2Btn;
    engine::Ref<engine::Label> Food1Amount, Food2Amount, Ball1Amount, Ball2Amount;

    void Show() override;
    void OnBackButtonPressed() override;

    void MakeCharacter(int id, int costume);
    void SetUpCharacterBuyButton(bool characterUnlocked, int characterCost, bool token);
    static void CommaCode(int val, char (&out)[16]);
    static void MoveToLayer(engine::Transform* root, int layer);
    void CharacterOnPress(int id); // Character1OnPress .. Character8OnPress
    void SelectCharacter();
    void BuyClick();
    void OpenUnlockConfirm(int current, int Cost);
    void UnlockCat();
    void CloseUnlockPetPanelClick();
    void CloseUnlockConfirm();
    void BuyGiftBox();
    void BuyPetBtnClick();
    void NotEnoughtMoney(bool canBuy, int shortfall = 0);
    void PlayGameOnPress();
    void BackButtonOnClick();
    void AnimatedShow();
    void AnimatedHide(std::function<void()> finishAction);
    void ResetTransformsForAnimation();
    void CarBuyClick();
    void SelectCar();

    // Hats.
    void OpenCustomOnClick();
    void CloseCustomOnClick();
    void HatOnClick(int hat); // Hat1OnClick (no hat) .. Hat8OnClick (hat 7)
    void Hat9OnClick() { TrySize(1); }
    void Hat10OnClick() { TrySize(2); }
    void SelectHat();
    void UpdateHatTicks();

    // Feeding.
    void OpenFeedOnClick();
    void CloseFeedOnClick();
    void FeedItem(PetCare::Item item); // FeedFood1, FeedFood2, FeedBall1, FeedBall2
    void Feed() { care.Feed(currentCharacter()); }
    void CheckNeeds();
    void SetNeeds(float needsValue);
    void GaugeSetGOActive(int index);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The page under the menus' screens, its stage in the world, given to the manager.
    static MenuCharacterSelect* Build(const MenuScene& menus);

private:
    void Setup();
    bool m_setUp = false;
    // After a purchase: the rate prompt, unless the player has rated.
    void offerRate();
    int currentCharacter() const;
    void wearCurrentHat();
    void wearHat(int hat, int size);
    void refreshTicks();
    void placeStage(const engine::Vec3& at);
    void drawSpeechBubble(int r);
    void TrySize(int size);
    int triedSize(int hat) const;
    void showHatButton(bool worn, bool owned, int price);
    void writeCount(engine::Label* label, int count);
    // The one place the page asks for the coins overlay (until it exists the manager logs once).
    void OpenCoinsOverlay(int shortfall);
    void play(engine::ParticleSystem* effect);
    int m_shownSegment = -2;
    std::function<void()> m_finish;
};
