#include "progression_ui/menu_gift_box.h"

#include "progression_ui/prize_ui.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"

#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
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
    if (PrizeBurst* b = giftBoxParticles.get()) b->Play();
    engine::Log::info("TAP CLICKED");
    PrizeUi::show(unopenedGO, false);
    PrizeUi::show(openedGO, true);
    PrizeUi::show(tapText, false);
    PrizeUi::show(tapBtn, false);
    startRoutine(ShowContinue());
    GameAudioController::PlayOpenGiftBox();
    const int band = GiftBoxRules::Band(rand);
    PrizeBurst* effect = band == 0 ? smile.get() : band == 1 ? cool.get() : love.get();
    if (effect) effect->Play();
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
        if (NMenuManager* m = NMenuManager::Manager) m->PopMenu();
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

MenuGiftBox* MenuGiftBox::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    engine::Widget* root = ScreenRoot("MenuGiftBox", parent);
    root->setRaycastTarget(true); // the screen beneath stays in view but takes no presses
    MenuGiftBox* menu = root->gameObject()->addComponent<MenuGiftBox>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    engine::Transform* r = root->transform();

    DimBackground("Dim", r);
    engine::Widget* body = engine::createWidget("mainPanel", r, Vec2(580, 760));
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    menu->origMainPanelPos = body->transform()->localPosition();
    engine::Widget* sheet = MenuStyle::Panel("Sheet", body->transform(), Vec2(580, 760), Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), Vec2(420, 90), Purple), 0, 370);
    menu->headerText = Text("headerText", header->transform(), "Gift Box", Vec2(400, 70), 46, White);

    engine::Widget* holder = at(engine::createWidget("BoxHolder", sheet->transform(), Vec2(360, 360)), 0, 60);
    holder->setRaycastTarget(false);
    menu->BoxHolder = holder->gameObject();
    menu->love = PrizeBurst::Build("love", holder->transform(), Pink, 200, 10);
    menu->cool = PrizeBurst::Build("cool", holder->transform(), Blue, 200, 10);
    menu->smile = PrizeBurst::Build("smile", holder->transform(), Yellow, 200, 10);
    menu->giftBoxParticles = PrizeBurst::Build("giftBoxParticles", holder->transform(), Gold, 150, 12);

    // The closed box: a wrapped parcel with its ribbon and bow; the tap button is the parcel itself.
    engine::Button* tap = TextButton("tapBtn", holder->transform(), "", Vec2(260, 220), Red, 10);
    menu->tapBtn = tap;
    engine::Widget* closed = engine::createWidget("unopenedGO", tap->transform(), Vec2(260, 260));
    closed->setRaycastTarget(false);
    Icon("RibbonV", closed->transform(), "white", Vec2(44, 220), Gold)->setRaycastTarget(false);
    engine::Widget* closedLid = at(engine::createWidget("Lid", closed->transform(), Vec2(290, 70)), 0, 120);
    Image(closedLid, "rounded", engine::Color(0.8f, 0.18f, 0.2f, 1), true);
    closedLid->setRaycastTarget(false);
    at(Icon("RibbonLid", closed->transform(), "white", Vec2(44, 70), Gold), 0, 120)->setRaycastTarget(false);
    at(Icon("Bow", closed->transform(), "star", Vec2(110), Gold), 0, 170)->setRaycastTarget(false);
    menu->unopenedGO = closed->gameObject();

    // The open box: the parcel with its lid flung up and tilted.
    engine::Widget* open = at(engine::createWidget("openedGO", holder->transform(), Vec2(300, 300)), 0, -60);
    open->setRaycastTarget(false);
    engine::Widget* box = at(engine::createWidget("Box", open->transform(), Vec2(260, 160)), 0, -40);
    Image(box, "rounded", Red, true);
    box->setRaycastTarget(false);
    at(Icon("RibbonV", open->transform(), "white", Vec2(44, 160), Gold), 0, -40)->setRaycastTarget(false);
    engine::Widget* lid = at(engine::createWidget("Lid", open->transform(), Vec2(240, 64)), -150, 70);
    Image(lid, "rounded", engine::Color(0.8f, 0.18f, 0.2f, 1), true);
    lid->setRaycastTarget(false);
    lid->transform()->setLocalEulerAngles(Vec3(0, 0, 25));
    menu->openedGO = open->gameObject();
    open->gameObject()->setActive(false);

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
        engine::GameObject* go = PrizeUi::Picture(p.name, holder->transform(), p.icon, p.color, p.caption);
        go->transform()->setLocalPosition(Vec3(0, 150, 0));
        menu->*p.field = go;
    }

    engine::Label* tapText = Text("tapText", sheet->transform(), "TAP THE BOX!", Vec2(500, 60), 40, Ink);
    at(tapText->getComponent<engine::Widget>(), 0, -200);
    menu->tapText = tapText->gameObject();
    engine::Label* endText = Text("endText", sheet->transform(), "YOU WON!", Vec2(500, 60), 44, Orange);
    at(endText->getComponent<engine::Widget>(), 0, -190);
    menu->endText = endText->gameObject();
    endText->gameObject()->setActive(false);
    engine::Button* cont =
        TextButton("continueBtn", sheet->transform(), "CONTINUE", Vec2(320, 90), Green, 40);
    at(cont->getComponent<engine::Widget>(), 0, -300);
    menu->continueBtn = cont;
    cont->gameObject()->setActive(false);

    root->gameObject()->setActive(false);
    return menu;
}
