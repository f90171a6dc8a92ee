// MenuTopBar: the coins-and-gems bar shared by the screens. It shows the saved totals (written only when
// they change) and sends presses of its coin and gem buttons to the screen that showed it last.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

class IMenu;

class MenuTopBar : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MenuTopBar";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> hatPanel;
    engine::Ref<engine::GameObject> feedPanel;
    engine::Ref<engine::Label> coinsTxt;
    engine::Ref<engine::Label> gemsTxt;
    engine::Ref<engine::Button> GemBtn;
    engine::Ref<engine::Button> CoinBtn;
    std::vector<engine::Ref<engine::GameObject>> plusBtns;
    engine::Ref<IMenu> m_Menu;

    void SetShouldShow(bool showTopBar, bool showPlusBtns);
    void SetMenu(IMenu* menu);
    void GemClick();
    void CoinClick();

    void Start() override;
    void Update() override;

private:
    engine::ScopedConnection m_gemClick, m_coinClick;
    int m_shownCoins = -1;
    int m_shownGems = -1;
    char m_text[16] = {};
};

// The bar at the top of the menus' canvas (menu_top_bar_layout.cpp).
MenuTopBar* BuildTopBar(engine::Transform* parent);
