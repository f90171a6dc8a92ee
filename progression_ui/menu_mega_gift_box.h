// MenuMegaGiftBox: the three-prize mega box. One tap opens it and pays three prizes at once, each from its
// own table, each rising out of the box. Nothing in the game opens it yet (the mega boxes the daily word
// hands out open on the gift box).
#pragma once

#include "progression/prize_rules.h"

#include "menus/imenu.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <array>
#include <functional>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

class MenuMegaGiftBox final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuMegaGiftBox";

    engine::Ref<engine::GameObject> mainPanel;
    engine::Vec3 origMainPanelPos{0.0f};
    engine::Ref<engine::GameObject> tapText, youWon, openedGO, unopenedGO;
    engine::Ref<engine::Button> tapBtn, continueBtn;
    engine::Ref<engine::Label> header;
    engine::Ref<engine::GameObject> reward1, reward2, reward3;
    engine::Ref<engine::GameObject> BoxHolder;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void TapClick();
    void AddReward(engine::Vec3 location, engine::Ref<engine::GameObject>& reward, bool tyep1Needed,
                   bool tyep2Needed, bool tyep3Needed);
    void ContinueClick();
    void BackButtonOnClick();
    // What the last opening paid.
    const std::array<GiftPrize, 3>& LastPrizes() const { return m_paid; }

    void Start() override;
    void Update() override { UpdateBannerPlaceholder(); }
    static MenuMegaGiftBox* Build(engine::Transform* parent);

private:
    engine::Routine ShowContinue();
    engine::Routine ShowYouWon();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Routine RiseIn(engine::GameObject* go);
    std::array<GiftPrize, 3> m_paid{};
    int m_nextPrize = 0;
    bool m_opened = false;
};
