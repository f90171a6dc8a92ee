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

using engine::Vec2;
using engine::Vec3;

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
    ResetTransformsForAnimation();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos);
    PrizeUi::show(tapText, true);
    PrizeUi::show(continueBtn, false);
    // Every showing is a new, closed box with its own draw.
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    PrizeUi::show(endText, false);
    PrizeUi::show(tapBtn, true);
    if (rewardGO) rewardGO->setActive(false);
    m_opened = false;
    m_paid = GiftPrize::None;
    rand = GiftBoxRules::Draw(type == "Mega");
    PrizeUi::setText(headerText, type == "Mega" ? "MEGA Box" : "Gift Box");
}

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
    startRoutine(ShowContinue());
    GameAudioController::PlayOpenGiftBox();
    const int band = GiftBoxRules::Band(rand);
    engine::ParticleSystem* effect = band == 0 ? smile.get() : band == 1 ? cool.get() : love.get();
    PrizeEffects::Replay(effect);
    m_paid = GiftBoxRules::Open(rand, type == "Mega");
    if (engine::GameObject* picture = pictureOf(m_paid)) {
        SetRewardGO(picture);
        startRoutine(ShowYouWon());
    }
}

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

engine::Routine MenuGiftBox::ShowYouWon() {
    co_await engine::waitRealSeconds(0.5);
    PrizeUi::show(endText, true);
}

void MenuGiftBox::ContinueClick() {
    PrizeUi::show(endText, false);
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    if (rewardGO) rewardGO->setActive(false);
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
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
    if (m && m->m_MenuShop && m->m_MenuShop->gameObject()->activeInHierarchy())
        MenuServices::ShowBanner();
    else
        MenuServices::HideBanner();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::waitRealSeconds(TWEEN_POSITION_TIME);
    if (finishAction) finishAction();
    m_Animating = false;
}

void MenuGiftBox::BuildEffects(MenuGiftBox* menu, engine::Transform* holder) {
    using namespace MenuStyle;
    using PrizeEffects::Layer;
    using PrizeEffects::Shape;
    // The box bursts open in gold; each band then throws its own colours out of it: stars for the first,
    // sea-blue sparkles for the second, a fountain of coins for the third and the jackpot.
    const Layer opening[] = {
        {Shape::Sparkle, Gold, 26, 0, {340, 700}, {0.6f, 1.0f}, {18, 34}, 40, 180, 40, 0.3f},
        {Shape::Star, White, 10, 0, {280, 560}, {0.7f, 1.1f}, {26, 40}, 40, 180, 30, 0.5f},
    };
    const Layer smileLook[] = {
        {Shape::Star, Yellow, 14, 0, {420, 680}, {1.1f, 1.5f}, {30, 50}, 60, 55, 30, 0.6f},
        {Shape::Sparkle, White, 16, 0, {200, 420}, {0.6f, 1.0f}, {14, 26}, 30, 180, 30, 0.2f},
    };
    const Layer coolLook[] = {
        {Shape::Sparkle, Gem, 24, 0, {280, 560}, {0.8f, 1.2f}, {20, 36}, 40, 180, 30, 0.3f},
        {Shape::Star, Blue, 10, 0, {380, 620}, {1.0f, 1.4f}, {30, 46}, 60, 55, 20, 0.6f},
    };
    const Layer loveLook[] = {
        {Shape::Coin, Gold, 22, 0, {480, 760}, {1.2f, 1.6f}, {40, 60}, 70, 45, 30, 1},
        {Shape::Star, Pink, 12, 0, {360, 620}, {1.0f, 1.4f}, {30, 46}, 60, 60, 20, 0.6f},
        {Shape::Sparkle, Gold, 16, 0, {200, 420}, {0.6f, 1.0f}, {16, 28}, 30, 180, 30, 0.2f},
    };
    menu->love = PrizeEffects::Screen("love", holder, {0, 20}, loveLook);
    menu->cool = PrizeEffects::Screen("cool", holder, {0, 20}, coolLook);
    menu->smile = PrizeEffects::Screen("smile", holder, {0, 20}, smileLook);
    menu->giftBoxParticles = PrizeEffects::Screen("giftBoxParticles", holder, {0, 0}, opening);
}

MenuGiftBox* MenuGiftBox::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    const PrizeUi::GiftBoxLayout l =
        PrizeUi::GiftBox("MenuGiftBox", parent,
                         {"headerText", "endText", Red, engine::Color(0.8f, 0.18f, 0.2f, 1), Vec2(260, 220)});
    MenuGiftBox* menu = PrizeUi::AdoptGiftBox<MenuGiftBox>(l);
    menu->headerText = l.header;
    l.header->setText("Gift Box");
    menu->endText = l.wonText;
    engine::Transform* holder = l.holder;
    BuildEffects(menu, holder);

    struct Pic {
        engine::Ref<engine::GameObject> MenuGiftBox::*field;
        const char* name;
        const char* icon;
        engine::Color color;
        const char* caption;
    };
    const Pic pics[] = {
        {&MenuGiftBox::TokenOneGO, "TokenOneGO", "star", Blue, "Token"},
        {&MenuGiftBox::TokenTwoGO, "TokenTwoGO", "star", Purple, "Token"},
        {&MenuGiftBox::TokenThreeGO, "TokenThreeGO", "star", Pink, "Token"},
        {&MenuGiftBox::JackPotGO, "JackPotGO", "icon_coin", Orange, "50,000 Coins"},
        {&MenuGiftBox::BigCoinGO, "BigCoinGO", "icon_coin", Yellow, "5,000 Coins"},
        {&MenuGiftBox::GemGO, "GemGO", "icon_gem", Teal, "1 Gem"},
        {&MenuGiftBox::SmallCoinGO, "SmallCoinGO", "icon_coin", Yellow, "500 Coins"},
        {&MenuGiftBox::ShieldGO, "ShieldGO", "icon_shield", Green, "Rainbow Shield"},
        {&MenuGiftBox::HeadStartGO, "HeadStartGO", "icon_play", Orange, "Head Start"},
        {&MenuGiftBox::Food2GO, "Food2GO", "circle", Red, "Food"},
        {&MenuGiftBox::Food1GO, "Food1GO", "circle", Orange, "Food"},
        {&MenuGiftBox::Ball1GO, "Ball1GO", "circle", Blue, "Blue Ball"},
        {&MenuGiftBox::Ball2GO, "Ball2GO", "circle", Red, "Red Ball"},
    };
    for (const Pic& p : pics) {
        engine::GameObject* go = PrizeUi::Picture(p.name, holder, p.icon, p.color, p.caption);
        go->transform()->setLocalPosition(Vec3(0, 150, 0));
        menu->*p.field = go;
    }

    l.root->setActive(false);
    return menu;
}
