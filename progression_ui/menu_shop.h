// MenuShop: the coin shop. Two tabs: the upgrade rows (coin multiplier, magnet, double jump, score
// multiplier, five levels each) and the booster rows (rainbow shield, super-boost head start); beside them
// the gift box, and the ways to the prize list, the character page and the free coins and gems page. Back
// goes to the main menu. MenuPrizes: the list of what the gift box can hold. The rules are ShopRules.
#pragma once

#include "menus/imenu.h"

#include "progression/shop_rules.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

struct MenuScene;

// One upgrade row: its price, its buy button and its five level bars.
class ShopPowerUpPanel final : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ShopPowerUpPanel";
    engine::Ref<engine::Label> costTxt;
    std::string type; // "CoinBoost", "Magnet", "DoubleJump" or "DoubleScore"
    engine::Ref<engine::Button> buyBtn;
    std::vector<engine::Ref<engine::GameObject>> bars;
    ShopRules::PowerUpType m_PowerupType = ShopRules::PowerUpType::CoinBoost;
    // Runs after each purchase of this row (the shop's coin labels).
    engine::OwnedSignal<ShopPowerUpPanel> onBought;

    void UpdateValues();
    void SetLevel(int level);
    void BuyClick();
    void Start() override;

private:
    engine::ScopedConnection m_click;
};

// One booster row: the count owned and its buy button.
class ShopBoosterPanel final : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ShopBoosterPanel";
    engine::Ref<engine::Label> amountTxt, costTxt;
    engine::Ref<engine::Button> buyBtn;
    std::string type; // "RainbowShield" or "SuperBoost"
    engine::OwnedSignal<ShopBoosterPanel> onBought;

    void BuyClick();
    void Start() override;
    void Update() override;

private:
    engine::ScopedConnection m_click;
    int m_shown = -1;
};

// Keeps a shop element from rising above a limit line when the banner lifts the layout.
class ShopBannerHeadLimit final : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ShopBannerHeadLimit";
    engine::Ref<engine::GameObject> yLimit;
    float origLocalY = 0;

    void Awake() override;
    void LateUpdate() override;
};

class MenuShop final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuShop";
    engine::Ref<engine::GameObject> videoWatchedObject;
    engine::Ref<engine::Label> CoinAmount, GemAmount;
    engine::Ref<engine::Button> Back, dolphinCharBtn, freeCoinsBtn, PrizeViewBtn, PrizeBuyBtn, boostersBtn,
        powerupsBtn;
    engine::Ref<engine::GameObject> boostersBtnHolder, powerupsBtnHolder, boosterPanel, powerupPanel,
        dolphinHolder;
    engine::Ref<ShopBoosterPanel> booster1, booster2;
    engine::Ref<ShopPowerUpPanel> powerUp1, powerUp2, powerUp3, powerUp4;
    engine::Ref<engine::GameObject> mainPanel, bottomPanel;
    engine::Vec3 origBottomPanelPos{0.0f};

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void UpdateCoinGem();
    void BackButtonOnClick();
    void ShowAndHidePanel(engine::GameObject* show, engine::GameObject* hide);
    void PrizeBuyClick();

    void Start() override;
    void Update() override;

    static MenuShop* Build(const MenuScene& menus);

private:
    void Setup();
    bool m_setUp = false;
    std::vector<engine::ScopedConnection> m_rowConnections;
};

class MenuPrizes final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuPrizes";
    engine::Ref<engine::Button> Back;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Vec3 origMainPanelPos{0.0f};

    void Show() override;
    void OnBackButtonPressed() override;
    void ResetTransformsForAnimation();
    void Start() override;
    void Update() override { UpdateBannerPlaceholder(); }

    static MenuPrizes* Build(const MenuScene& menus);

private:
    bool m_setUp = false;
};
