// MenuGiftBox: the pop-up on which the player taps a closed box, the box opens and one prize is paid at
// once. An ordinary box ("Gift") draws from the whole prize range, a mega box ("Mega") from its top. It
// is opened only through NMenuManager::PushGiftBoxMenu(show, type, prevMenu); Continue returns to the
// screen named by prevMenu ("shop", "char", "daily"; anything else clears to the main menu).
#pragma once

#include "progression/prize_rules.h"

#include "menus/menu_screens.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
class ParticleSystem;
class Transform;
} // namespace engine

class MenuGiftBox final : public IMenuGiftBox {
public:
    static constexpr const char* TYPE_NAME = "MenuGiftBox";

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Label> headerText;
    engine::Vec3 origMainPanelPos{0.0f};
    int rand = 0;
    engine::Ref<engine::GameObject> tapText, openedGO, unopenedGO;
    engine::Ref<engine::Button> tapBtn, continueBtn;
    engine::Ref<engine::GameObject> endText;
    engine::Ref<engine::GameObject> BoxHolder;
    engine::Ref<engine::GameObject> TokenOneGO, TokenTwoGO, TokenThreeGO, JackPotGO, BigCoinGO, GemGO,
        SmallCoinGO, ShieldGO, HeadStartGO, Food2GO, Food1GO, Ball1GO, Ball2GO;
    engine::Ref<engine::GameObject> rewardGO;
    static inline std::string previousMenu;
    std::string type = "Gift";
    engine::Ref<engine::GameObject> pool, dolphinHolder;
    engine::Ref<engine::ParticleSystem> giftBoxParticles, smile, cool, love;

    void SetType(const std::string& _type) override;
    void SetPreviousMenu(const std::string& _preMenu) override { previousMenu = _preMenu; }
    void Show() override;
    void OnBackButtonPressed() override {}
    void TapClick();
    void ContinueClick();
    void BackButtonOnClick();
    void SetRewardGO(engine::GameObject* go);
    // What the last opening paid (None before the box was opened in this showing).
    GiftPrize LastPrize() const { return m_paid; }

    void Start() override;
    static MenuGiftBox* Build(engine::Transform* parent);
    static void BuildEffects(MenuGiftBox* menu, engine::Transform* holder);
    static void ResetStatics() { previousMenu.clear(); }

private:
    engine::Routine ShowContinue();
    engine::Routine ShowYouWon();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    void ResetTransformsForAnimation();
    engine::GameObject* pictureOf(GiftPrize prize) const;
    bool m_opened = false;
    GiftPrize m_paid = GiftPrize::None;
};
