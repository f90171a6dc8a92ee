#include "progression_ui/menu_12_days.h"

#include "progression_ui/prize_ui.h"

#include "progression/prize_rules.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

using engine::Vec2;
using engine::Vec3;

namespace {
// The pet's place in the card once it is won, in the card's units (one unit is this many design pixels).
constexpr float UNIT = 150;
const Vec3 PET_SHOWN{0, -1.4f * UNIT, 0};
} // namespace

void Menu12Days::Start() {
    BindButtonAlways(buyBtn.get(), [this] { BuyClick(); });
    BindButtonAlways(closeBtn.get(), [this] { CloseClick(); });
    BindButtonAlways(equipBtn.get(), [this] { EquipClick(); });
}

void Menu12Days::ResetTransformsForAnimation() {
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
}

void Menu12Days::Show() {
    engine::Analytics::instance().setCurrentScreen("12Days", "Menu12Days");
    IMenu::Show();
    ResetTransformsForAnimation();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos);
    playedUnlock = false;
    int given = CalendarRules::StampsGiven();
    if (given < CalendarRules::DAYS) {
        for (size_t i = 0; i < ticks.size(); ++i)
            PrizeUi::show(ticks[i], static_cast<int>(i) < given);
        if (CalendarRules::TryGiveStamp(engine::Clock::now())) {
            given = CalendarRules::StampsGiven();
            GiveStamp(given - 1);
            if (given == CalendarRules::DAYS) startRoutine(UnlockPet());
        }
        PrizeUi::show(equipBtn, false);
    } else {
        if (petHolder) petHolder->transform()->setLocalPosition(PET_SHOWN);
        PrizeUi::show(buyBtn, false);
        PrizeUi::show(equipBtn, true);
    }
    PrizeUi::setText(daysLeftTxt, std::to_string(CalendarRules::DAYS - given));
}

void Menu12Days::GiveStamp(int pos) {
    if (pos < 0 || pos >= static_cast<int>(ticks.size())) return;
    startRoutine(ScaleStamp(ticks[static_cast<size_t>(pos)].get()));
}

engine::Routine Menu12Days::ScaleStamp(engine::Widget* stamp) {
    engine::Ref<engine::Widget> ref(stamp);
    co_await engine::waitSeconds(0.3);
    if (!ref) co_return;
    ref->gameObject()->setActive(true);
    ref->setAlpha(0);
    ref->transform()->setLocalScale(Vec3(3, 3, 1));
    float t = 0;
    while (t < 1 && ref) {
        co_await engine::endOfFrame();
        t = std::min(1.0f, t + 2 * engine::Time::deltaTime());
        if (!ref) co_return;
        ref->setAlpha(t);
        const float s = 1 + 2 * (1 - t);
        ref->transform()->setLocalScale(Vec3(s, s, 1));
    }
}

engine::Routine Menu12Days::UnlockPet() {
    for (auto& number : numbers) {
        co_await engine::waitSeconds(0.2);
        PrizeUi::show(number, false);
    }
    if (petHolder) {
        const Vec3 at = petHolder->transform()->localPosition();
        ZXUtility::TweenPositionEaseInOut(petHolder.get(), 1.0f, Vec3(PET_SHOWN.x, PET_SHOWN.y, at.z));
    }
    PrizeUi::show(buyBtn, false);
    PrizeUi::show(equipBtn, true);
    playedUnlock = true;
}

void Menu12Days::EquipClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    m->PopMenu();
    m->PlayGame();
}

void Menu12Days::BackButtonOnClick() {
    if (m_Animating) return;
    startRoutine(AnimatedHide([] {
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the twelve days screen has no menu manager"))
            m->PopMenu();
    }));
}

engine::Routine Menu12Days::AnimatedHide(std::function<void()> finishAction) {
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::waitRealSeconds(TWEEN_POSITION_TIME);
    GameAudioController::PlayMenuBack();
    if (finishAction) finishAction();
    m_Animating = false;
}

Menu12Days* Menu12Days::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    engine::Widget* root = ScreenRoot("Menu12Days", parent);
    Menu12Days* menu = root->gameObject()->addComponent<Menu12Days>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    engine::Transform* r = root->transform();

    engine::Widget* body = engine::createWidget("mainPanel", r, Vec2(600, 900));
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    menu->origMainPanelPos = body->transform()->localPosition();
    engine::Widget* card = MenuStyle::Panel("Card", body->transform(), Vec2(600, 860), Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), Vec2(460, 96), Red), 0, 420);
    Text("Title", header->transform(), "12 DAYS OF GIFTS", Vec2(440, 70), 40, White);

    // Twelve day cells in a grid of three by four; each with its number and, once given, its stamp.
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % 4 - 1.5f) * 130.0f;
        const float y = 270.0f - static_cast<float>(i / 4) * 130.0f;
        engine::Widget* cell = at(MenuStyle::Panel("Day" + std::to_string(i + 1), card->transform(),
                                                   Vec2(112, 112), i % 2 ? Green : Red),
                                  x, y);
        engine::Label* number =
            Text("Number", cell->transform(), std::to_string(i + 1), Vec2(100, 70), 46, White);
        menu->numbers.emplace_back(number->gameObject());
        engine::Widget* tick = Icon("Tick", cell->transform(), "icon_check", Vec2(96), Gold);
        tick->setRaycastTarget(false);
        tick->gameObject()->setActive(false);
        menu->ticks.emplace_back(tick);
    }

    // The pet waits below the card until the twelfth stamp brings it up.
    engine::Widget* pet = engine::createWidget("petHolder", card->transform(), Vec2(220, 200));
    pet->setRaycastTarget(false);
    pet->transform()->setLocalPosition(Vec3(0, -1.4f * UNIT - 600, 0));
    Icon("Body", pet->transform(), "circle", Vec2(170), Teal)->setRaycastTarget(false);
    at(Icon("Fin", pet->transform(), "star", Vec2(90), Blue), 60, 70)->setRaycastTarget(false);
    at(Icon("EyeL", pet->transform(), "circle", Vec2(26), Ink), -35, 20)->setRaycastTarget(false);
    at(Icon("EyeR", pet->transform(), "circle", Vec2(26), Ink), 35, 20)->setRaycastTarget(false);
    menu->petHolder = pet->gameObject();

    engine::Label* left = Text("DaysLeft", card->transform(), "DAYS LEFT:", Vec2(300, 50), 32, Ink,
                               engine::TextAlign::MiddleRight);
    at(left->getComponent<engine::Widget>(), -40, -85);
    engine::Label* days = Text("daysLeftTxt", card->transform(), "12", Vec2(120, 60), 48, Red);
    at(days->getComponent<engine::Widget>(), 150, -85);
    menu->daysLeftTxt = days;

    engine::Button* buy =
        TextButton("buyBtn", card->transform(), "COME BACK TOMORROW", Vec2(440, 84), Blue, 30);
    at(buy->getComponent<engine::Widget>(), 0, -360);
    menu->buyBtn = buy;
    engine::Button* equip =
        TextButton("equipBtn", card->transform(), "PLAY", Vec2(300, 90), Green, 42, "icon_play");
    at(equip->getComponent<engine::Widget>(), 0, -360);
    menu->equipBtn = equip;
    equip->gameObject()->setActive(false);
    engine::Button* close = IconButton("closeBtn", body->transform(), "icon_close", 84, Red);
    at(close->getComponent<engine::Widget>(), 270, 430);
    menu->closeBtn = close;

    root->gameObject()->setActive(false);
    return menu;
}
