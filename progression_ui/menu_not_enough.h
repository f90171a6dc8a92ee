// MenuNotEnoughCoins and MenuNotEnoughGems: the small pop-ups that say how many coins or gems are missing.
// They stand over the screen on top of the menu stack and are never pushed on it; the back key closes
// them first, wherever they are open.
//
// Open them through the menu manager, with what the caller knows:
//   NMenuManager::Manager->DisplayNotEnoughCoinsMenu(price - SaveData::Coins()); // the coins missing
//   NMenuManager::Manager->DisplayNotEnoughGemsMenu(price);                     // the full gem price
// The coins overlay shows the value as passed ("you need 600 more coins"); the gems overlay takes the gems
// owned from it first ("You need 1 more gem"). A value of 0 shows an empty text.
#pragma once

#include "menus/menu_screens.h"

#include "engine/core/ref.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

class MenuNotEnough : public IMenuCostOverlay {
public:
    float TIME_ALLOWED = 0; // kept for the scene; nothing reads it
    engine::Ref<engine::GameObject> ScaleParent;
    engine::Ref<engine::Button> ButtonClose;
    engine::Ref<engine::Label> needAmountTxt;

    void Show(int cost) override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void CloseOnClick() { BackButtonOnClick(); }
    virtual void BackButtonOnClick() = 0;
    // The message for a cost.
    virtual std::string NeedText(int cost) const = 0;

    void Start() override;

protected:
    void AnimatedShow();
    static void Build(MenuNotEnough* menu, engine::Transform* parent, const char* title, const char* icon,
                      const engine::Color& iconColor);
};

class MenuNotEnoughCoins final : public MenuNotEnough {
public:
    static constexpr const char* TYPE_NAME = "MenuNotEnoughCoins";
    void BackButtonOnClick() override;
    std::string NeedText(int cost) const override;
    static MenuNotEnoughCoins* Build(engine::Transform* parent);
};

class MenuNotEnoughGems final : public MenuNotEnough {
public:
    static constexpr const char* TYPE_NAME = "MenuNotEnoughGems";
    void BackButtonOnClick() override;
    std::string NeedText(int cost) const override;
    static MenuNotEnoughGems* Build(engine::Transform* parent);
};
