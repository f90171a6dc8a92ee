/*
 * Runs the shop screen, its upgrade and booster rows, the header that keeps below a height limit,
 * and the prize list. A row buys through ShopRules, refreshes itself and then fires onBought,
 * which MenuShop listens to in order to rewrite the coin and gem labels. Both screens do their
 * one-time setup from whichever of Start and Show comes first, because Show relies on it. Moves to
 * other screens go through the menu manager, which is looked up at each press and may be null.
 */
#include "progression_ui/menu_shop.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <charconv>
#include <cstdio>

namespace {

NMenuManager* manager() {
    return NMenuManager::Manager;
}

void writeNumber(engine::Label* label, int value) {
    if (!label) return;
    char text[16];
    // One byte is held back for the terminator, as to_chars writes none. The longest int,
    // -2147483648, takes 11 characters, so the conversion always fits.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    *end = '\0';
    label->setText(text);
}

} // namespace

// Upgrade rows.

void ShopPowerUpPanel::Start() {
    if (buyBtn) m_click = buyBtn->onClick.connect([this] { BuyClick(); });
    UpdateValues();
}

void ShopPowerUpPanel::UpdateValues() {
    // A type that does not parse leaves the row as it was laid out, with no price or level
    // written.
    if (!ShopRules::ParsePowerUp(type, m_PowerupType)) return;
    writeNumber(costTxt.get(), ShopRules::Price(m_PowerupType));
    SetLevel(ShopRules::Level(m_PowerupType));
}

void ShopPowerUpPanel::SetLevel(int level) {
    // Bar i stands for level i + 1, so level 2 lights bars 0 and 1 and level 0 lights none.
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->setActive(level >= static_cast<int>(i) + 1);
    // At the top level there is nothing left to buy: from then on the row shows only its bars.
    if (level >= static_cast<int>(bars.size())) {
        if (costTxt) costTxt->gameObject()->setActive(false);
        if (buyBtn) buyBtn->gameObject()->setActive(false);
    }
}

void ShopPowerUpPanel::BuyClick() {
    // The parse comes first so that an unknown type never reaches BuyUpgrade. The row is refreshed
    // even when nothing was bought, but onBought fires only after a purchase.
    const bool bought = ShopRules::ParsePowerUp(type, m_PowerupType) && ShopRules::BuyUpgrade(m_PowerupType);
    UpdateValues();
    if (bought) onBought();
}

// Booster rows.

void ShopBoosterPanel::Start() {
    if (buyBtn) m_click = buyBtn->onClick.connect([this] { BuyClick(); });
}

void ShopBoosterPanel::BuyClick() {
    ShopRules::ItemType item{};
    if (!ShopRules::ParseItem(type, item) || !ShopRules::BuyBooster(item)) return;
    // Called directly so the new count is written with the click, before the listeners hear of the
    // purchase.
    Update();
    onBought();
}

void ShopBoosterPanel::Update() {
    ShopRules::ItemType item{};
    if (!ShopRules::ParseItem(type, item) || !amountTxt) return;
    const int owned = ShopRules::Owned(item);
    // Runs every frame, so the label is touched only when the count differs from the one last
    // written.
    if (owned == m_shown) return;
    m_shown = owned;
    char text[24];
    std::snprintf(text, sizeof text, "Owned:%d", owned);
    amountTxt->setText(text);
}

// The height limit.

void ShopBannerHeadLimit::Awake() {
    origLocalY = transform()->localPosition().y;
}

void ShopBannerHeadLimit::LateUpdate() {
    engine::Vec3 local = transform()->localPosition();
    // Undoes the last frame's shift before measuring. Without this the header would be measured
    // from its lowered place and could not settle at the right height or rise again when the limit
    // does.
    if (local.y != origLocalY) transform()->setLocalPosition({local.x, origLocalY, local.z});
    if (!yLimit) return;
    // Heights are compared where the canvas draws them: a limit anchored to the screen's top edge has its
    // transform at the parent's centre, far below the line it marks.
    // This runs every frame the shop shows: the header's own place follows from its parent's, so only two
    // walks up to the canvas are made.
    engine::Transform* parent = transform()->parent();
    // When a placement can't be found the header stays at its original height. The scale test also
    // protects the division below.
    engine::UiPlacement limit, above;
    if (!parent || !engine::uiPlacement(parent, above) || !engine::uiPlacement(yLimit->transform(), limit) ||
        above.scale.y <= 0)
        return;
    const engine::UiPlacement self =
        engine::childPlacement(above, transform(), getComponent<engine::Widget>());
    // The overshoot is in canvas units and the local position in the parent's, hence the division:
    // 30 units over under a parent scaled 0.5 means moving down 60.
    const float over = self.origin.y - limit.origin.y;
    if (over > 0) transform()->setLocalPosition({local.x, origLocalY - over / above.scale.y, local.z});
}

// The shop.

void MenuShop::Start() {
    Setup();
}

void MenuShop::Setup() {
    // Start and Show both come here; a second pass would connect each row again and bind the
    // buttons twice.
    if (m_setUp) return;
    m_setUp = true;
    BindButton(Back.get(), [this] { BackButtonOnClick(); });
    BindButton(PrizeBuyBtn.get(), [this] { PrizeBuyClick(); });
    BindButton(dolphinCharBtn.get(), [] {
        if (NMenuManager* m = manager()) m->DisplayCharacterSelect();
    });
    BindButton(PrizeViewBtn.get(), [] {
        if (NMenuManager* m = manager()) m->DisplayPrizeMenu();
    });
    BindButton(freeCoinsBtn.get(), [] {
        NMenuManager* m = manager();
        // Checked before the pop, or the shop would close with no page to take its place.
        if (!m || !m->HasScreen(MenuSlot::FreeCoinGem)) return;
        m->PopMenu();
        m->DisplayFreeCoinsGemsMenu();
    });
    BindButton(boostersBtn.get(), [this] { ShowAndHidePanel(boosterPanel.get(), powerupPanel.get()); });
    BindButton(powerupsBtn.get(), [this] { ShowAndHidePanel(powerupPanel.get(), boosterPanel.get()); });
    // Every purchase writes the balance again, so the labels never show coins already spent.
    for (ShopPowerUpPanel* row : {powerUp1.get(), powerUp2.get(), powerUp3.get(), powerUp4.get()})
        if (row) m_rowConnections.emplace_back(row->onBought.connect([this] { UpdateCoinGem(); }));
    for (ShopBoosterPanel* row : {booster1.get(), booster2.get()})
        if (row) m_rowConnections.emplace_back(row->onBought.connect([this] { UpdateCoinGem(); }));
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
    KeepAboveBanner(bottomPanel.get());
    RecordAdLabelStart();
}

void MenuShop::Show() {
    // Show can come before Start, and the bottom panel's resting place used below is recorded in
    // Setup.
    Setup();
    IMenu::Show();
    if (dolphinHolder) dolphinHolder->setActive(false);
    engine::Analytics::instance().setCurrentScreen("Shop", "MenuShop");
    if (bottomPanel) bottomPanel->transform()->setLocalPosition(origBottomPanelPos);
    // The free coins and gems page comes with the prizes; its button shows once it exists.
    if (freeCoinsBtn)
        freeCoinsBtn->gameObject()->setActive(manager() && manager()->HasScreen(MenuSlot::FreeCoinGem));
    if (PrizeViewBtn)
        PrizeViewBtn->gameObject()->setActive(manager() && manager()->HasScreen(MenuSlot::Prizes));
    UpdateCoinGem();
}

void MenuShop::Update() {
    UpdateBannerPlaceholder();
}

void MenuShop::UpdateCoinGem() {
    writeNumber(CoinAmount.get(), SaveData::Coins());
    writeNumber(GemAmount.get(), SaveData::Gems());
}

void MenuShop::BackButtonOnClick() {
    // Back closes one layer at a time: the video notice takes the press first, and while
    // morePopupOpen is set the shop stays open.
    if (videoWatchedObject && videoWatchedObject->activeInHierarchy()) {
        videoWatchedObject->setActive(false);
        return;
    }
    NMenuManager* m = manager();
    if (m && !m->morePopupOpen) m->ClearToMainMenu();
}

void MenuShop::ShowAndHidePanel(engine::GameObject* show, engine::GameObject* hide) {
    if (show) show->setActive(true);
    if (hide) hide->setActive(false);
    // The holder shown is the one leading to the other panel. If neither panel is active in the
    // hierarchy, both holders keep their state.
    if (powerupPanel && powerupPanel->activeInHierarchy()) {
        if (boostersBtnHolder) boostersBtnHolder->setActive(true);
        if (powerupsBtnHolder) powerupsBtnHolder->setActive(false);
    } else if (boosterPanel && boosterPanel->activeInHierarchy()) {
        if (powerupsBtnHolder) powerupsBtnHolder->setActive(true);
        if (boostersBtnHolder) boostersBtnHolder->setActive(false);
    }
}

void MenuShop::PrizeBuyClick() {
    // A refused purchase ends here, so the gift box opens only once it has been paid for.
    if (!ShopRules::BuyGiftBox()) return;
    UpdateCoinGem();
    if (NMenuManager* m = manager()) m->PushGiftBoxMenu(true, "Gift", "shop");
}

// The prize list.

void MenuPrizes::Start() {
    if (m_setUp) return;
    m_setUp = true;
    BindButton(Back.get(), [this] { OnBackButtonPressed(); });
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    RecordAdLabelStart();
}

void MenuPrizes::Show() {
    // Makes sure the panel's resting place is recorded even when the list is shown before its
    // first frame; m_setUp makes the later Start do nothing.
    Start();
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Prizes", "MenuPrizes");
}

void MenuPrizes::OnBackButtonPressed() {
    if (NMenuManager* m = manager()) m->PopMenu();
}

void MenuPrizes::ResetTransformsForAnimation() {
    // Offsets the recorded place and not the current one, so repeated calls don't push the panel
    // further right.
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
}
