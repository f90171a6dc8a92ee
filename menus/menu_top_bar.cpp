/*
 * Keeps the two totals on the bar up to date and passes its button presses to the current menu.
 * Start connects the buttons, SetMenu chooses who receives the presses, and Update compares the
 * saved totals with those last written.
 */
#include "menus/menu_top_bar.h"

#include "menus/imenu.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

#include <cstdio>

void MenuTopBar::SetShouldShow(bool showTopBar, bool showPlusBtns) {
    // The panel and the plus signs are switched separately; either may be unset.
    if (panel) panel->setActive(showTopBar);
    for (const auto& plus : plusBtns)
        if (plus) plus->setActive(showPlusBtns);
}

void MenuTopBar::SetMenu(IMenu* menu) {
    m_Menu = menu;
}

void MenuTopBar::GemClick() {
    // With no menu set the press still closes the hat and feed panels below.
    if (IMenu* menu = m_Menu.get()) menu->GemClick();
    if (hatPanel) hatPanel->setActive(false);
    if (feedPanel) feedPanel->setActive(false);
}

void MenuTopBar::CoinClick() {
    if (IMenu* menu = m_Menu.get()) menu->CoinClick();
    if (hatPanel) hatPanel->setActive(false);
    if (feedPanel) feedPanel->setActive(false);
}

void MenuTopBar::Start() {
    if (GemBtn) m_gemClick = GemBtn->onClick.connect([this] { GemClick(); });
    if (CoinBtn) m_coinClick = CoinBtn->onClick.connect([this] { CoinClick(); });
}

void MenuTopBar::Update() {
    // Written only when a total changed: no text is made in a steady frame.
    const int coins = SaveData::Coins(), gems = SaveData::Gems();
    // The shown total begins at -1, so a total of 0 is also written the first time. It is only
    // recorded when a label exists, so a label assigned later still gets its text.
    if (coins != m_shownCoins && coinsTxt) {
        m_shownCoins = coins;
        std::snprintf(m_text, sizeof m_text, "%d", coins);
        coinsTxt->setText(m_text);
    }
    if (gems != m_shownGems && gemsTxt) {
        m_shownGems = gems;
        std::snprintf(m_text, sizeof m_text, "%d", gems);
        gemsTxt->setText(m_text);
    }
}
