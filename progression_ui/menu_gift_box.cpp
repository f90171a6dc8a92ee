/*
 * Opens a box at the player's tap, pays one prize and leads on to the screen the caller named.
 * Show closes the box again and draws a number; TapClick turns that number into a prize through
 * GiftBoxRules and reveals its picture, while timed routines bring in the end text and then
 * Continue. The type must be set before Show and left alone until the tap, since the draw, the
 * header and the opening all read it.
 */
#include "progression_ui/menu_gift_box.h"

#include "progression_ui/prize_effects.h"
#include "progression_ui/prize_ui.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"

#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

// Anything but the exact text "Mega" becomes "Gift", so "mega" gives an ordinary box and the later
// comparisons meet two values only.
void MenuGiftBox::SetType(const std::string& _type) {
    type = _type == "Mega" ? "Mega" : "Gift";
}

void MenuGiftBox::Start() {
    BindButtonAlways(tapBtn.get(), [this] { TapClick(); });
    BindButtonAlways(continueBtn.get(), [this] { ContinueClick(); });
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
}

void MenuGiftBox::ResetTransformsForAnimation() {
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
}

void MenuGiftBox::Show() {
    IMenu::Show();
    PrizeUi::show(pool, false);
    PrizeUi::show(dolphinHolder, false);
    engine::Analytics::instance().setCurrentScreen("Gift_Box", "MenuGiftBox");
    // The panel must jump to the right before the tween starts, or it would have no way to travel
    // to its home position.
    ResetTransformsForAnimation();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos);
    PrizeUi::show(tapText, true);
    PrizeUi::show(continueBtn, false);
    // Every showing is a new, closed box with its own draw.
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    PrizeUi::show(endText, false);
    PrizeUi::show(tapBtn, true);
    // Hides the picture of the last prize, which is still on when the box was left by a way other
    // than Continue.
    if (rewardGO) rewardGO->setActive(false);
    m_opened = false;
    m_paid = GiftPrize::None;
    // The number is fixed at the showing, but nothing is paid until the tap; a box closed unopened
    // pays nothing.
    rand = GiftBoxRules::Draw(type == "Mega");
    PrizeUi::setText(headerText, type == "Mega" ? "MEGA Box" : "Gift Box");
}

// Finds the ready-made picture for a prize. None gives null, and TapClick then shows neither a
// picture nor the end text. A new prize needs its own case here.
engine::GameObject* MenuGiftBox::pictureOf(GiftPrize prize) const {
    switch (prize) {
    case GiftPrize::TokenOne:
        return TokenOneGO.get();
    case GiftPrize::TokenTwo:
        return TokenTwoGO.get();
    case GiftPrize::TokenThree:
        return TokenThreeGO.get();
    case GiftPrize::Food1:
        return Food1GO.get();
    case GiftPrize::Food2:
        return Food2GO.get();
    case GiftPrize::Ball1:
        return Ball1GO.get();
    case GiftPrize::Ball2:
        return Ball2GO.get();
    case GiftPrize::SmallCoins:
        return SmallCoinGO.get();
    case GiftPrize::Shield:
        return ShieldGO.get();
    case GiftPrize::HeadStart:
        return HeadStartGO.get();
    case GiftPrize::BigCoins:
        return BigCoinGO.get();
    case GiftPrize::Gem:
        return GemGO.get();
    case GiftPrize::JackPot:
        return JackPotGO.get();
    case GiftPrize::None:
        break;
    }
    return nullptr;
}

void MenuGiftBox::TapClick() {
    // One prize per showing: the open box takes no second tap.
    if (m_opened) return;
    m_opened = true;
    PrizeEffects::Replay(giftBoxParticles.get());
    engine::Log::info("TAP CLICKED");
    PrizeUi::show(unopenedGO, false);
    PrizeUi::show(openedGO, true);
    PrizeUi::show(tapText, false);
    PrizeUi::show(tapBtn, false);
    // Started before the prize is known, so Continue appears even when there is no picture to
    // show.
    startRoutine(ShowContinue());
    GameAudioController::PlayOpenGiftBox();
    // The band picks only the burst: 0 plays smile, 1 plays cool and any other value love.
    const int band = GiftBoxRules::Band(rand);
    engine::ParticleSystem* effect = band == 0 ? smile.get() : band == 1 ? cool.get() : love.get();
    PrizeEffects::Replay(effect);
    // The prize is paid by this call, before its picture appears, so leaving during the animation
    // does not lose it.
    m_paid = GiftBoxRules::Open(rand, type == "Mega");
    if (engine::GameObject* picture = pictureOf(m_paid)) {
        SetRewardGO(picture);
        startRoutine(ShowYouWon());
    }
}

// Remembers the picture so that Show and ContinueClick can hide it again; null just clears the
// memory.
void MenuGiftBox::SetRewardGO(engine::GameObject* go) {
    engine::Log::infof("{}", go ? go->name() : std::string("none"));
    rewardGO = go;
    if (go) {
        go->setActive(true);
        MenuStyle::ScaleIn(go, 0.4f, 0.2f);
    }
}

engine::Routine MenuGiftBox::ShowContinue() {
    co_await engine::waitRealSeconds(1.0);
    PrizeUi::show(continueBtn, true);
}

// Half a second against the full second of ShowContinue, so the end text comes before the button.
engine::Routine MenuGiftBox::ShowYouWon() {
    co_await engine::waitRealSeconds(0.5);
    PrizeUi::show(endText, true);
}

// Closes the box and hides the prize first, which happens even without a manager; only the change
// of screen needs one.
void MenuGiftBox::ContinueClick() {
    PrizeUi::show(endText, false);
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    if (rewardGO) rewardGO->setActive(false);
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    // The pop-up leaves the stack before the next screen is displayed. With "char" the character
    // page follows; an empty name clears to the main menu.
    m->PopMenu();
    if (previousMenu == "shop")
        m->DisplayShopMenu();
    else if (previousMenu == "char")
        m->DisplayCharacterSelect();
    else if (previousMenu == "daily")
        m->DisplayMissionsMenu();
    else
        m->ClearToMainMenu();
}

void MenuGiftBox::BackButtonOnClick() {
    // A second press during the slide would start another hide and pop one menu too many.
    if (m_Animating) return;
    startRoutine(AnimatedHide([] {
        if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the gift box has no menu manager"))
            m->PopMenu();
    }));
}

engine::Routine MenuGiftBox::AnimatedHide(std::function<void()> finishAction) {
    m_Animating = true;
    adPause = startRoutine(AdPause());
    NMenuManager* m = NMenuManager::Manager;
    // The banner follows the screen being uncovered: it shows when the shop is active behind the
    // box and is hidden otherwise.
    if (m && m->m_MenuShop && m->m_MenuShop->gameObject()->activeInHierarchy())
        MenuServices::ShowBanner();
    else
        MenuServices::HideBanner();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    // Waits as long as the slide lasts, so the menu is popped when the panel has left. The flag is
    // cleared only after that.
    co_await engine::waitRealSeconds(TWEEN_POSITION_TIME);
    if (finishAction) finishAction();
    m_Animating = false;
}
