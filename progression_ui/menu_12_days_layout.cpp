// The twelve days calendar's layout: the card with its grid of day cells, the pet waiting below it, the
// days left and the button at the foot.
#include "progression_ui/menu_12_days.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// Where the calendar's parts stand: positions from the card's centre (y up), sizes, in the 640-wide frame.
constexpr struct {
    Vec2 bodySize{600, 900}, cardSize{600, 860};
    Vec2 header{0, 420}, headerSize{460, 96}, titleSize{440, 70};
    float titleFont = 40;
    // The day cells: four to a row, the first row's centre at topY.
    int columns = 4;
    float cellColumn = 1.5f, cellStep = 130.0f, topY = 270.0f;
    Vec2 cellSize{112, 112}, numberSize{100, 70}, tickSize{96, 96};
    float numberFont = 46;
    // The pet starts this far under the place it is shown at once won.
    float petHiddenY = -1.4f * 150 - 600;
    Vec2 petSize{220, 200}, petBodySize{170, 170};
    Vec2 fin{60, 70}, finSize{90, 90};
    Vec2 eyeL{-35, 20}, eyeR{35, 20}, eyeSize{26, 26};
    Vec2 daysLeft{-40, -85}, daysLeftSize{300, 50};
    float daysLeftFont = 32;
    Vec2 days{150, -85}, daysSize{120, 60};
    float daysFont = 48;
    Vec2 buy{0, -360}, buySize{440, 84};
    float buyFont = 30;
    Vec2 equip{0, -360}, equipSize{300, 90};
    float equipFont = 42;
    Vec2 close{270, 430};
    float closeSize = 84;
} kDays{};

} // namespace

Menu12Days* Menu12Days::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("Menu12Days", parent);
    Menu12Days* menu = root->gameObject()->addComponent<Menu12Days>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    engine::Transform* r = root->transform();

    engine::Widget* body = engine::createWidget("mainPanel", r, kDays.bodySize);
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    menu->origMainPanelPos = body->transform()->localPosition();
    engine::Widget* card = MenuStyle::Panel("Card", body->transform(), kDays.cardSize, Cream);
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), kDays.headerSize, Red),
                                kDays.header.x, kDays.header.y);
    Text("Title", header->transform(), "12 DAYS OF GIFTS", kDays.titleSize, kDays.titleFont, White);

    // Twelve day cells in a grid of three by four; each with its number and, once given, its stamp.
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % kDays.columns - kDays.cellColumn) * kDays.cellStep;
        const float y = kDays.topY - static_cast<float>(i / kDays.columns) * kDays.cellStep;
        engine::Widget* cell = at(MenuStyle::Panel("Day" + std::to_string(i + 1), card->transform(),
                                                   kDays.cellSize, i % 2 ? Green : Red),
                                  x, y);
        engine::Label* number = Text("Number", cell->transform(), std::to_string(i + 1), kDays.numberSize,
                                     kDays.numberFont, White);
        menu->numbers.emplace_back(number->gameObject());
        engine::Widget* tick = Icon("Tick", cell->transform(), "icon_check", kDays.tickSize, Gold);
        tick->setRaycastTarget(false);
        tick->gameObject()->setActive(false);
        menu->ticks.emplace_back(tick);
    }

    // The pet waits below the card until the twelfth stamp brings it up.
    engine::Widget* pet = engine::createWidget("petHolder", card->transform(), kDays.petSize);
    pet->setRaycastTarget(false);
    pet->transform()->setLocalPosition(Vec3(0, kDays.petHiddenY, 0));
    Icon("Body", pet->transform(), "circle", kDays.petBodySize, Teal)->setRaycastTarget(false);
    at(Icon("Fin", pet->transform(), "star", kDays.finSize, Blue), kDays.fin.x, kDays.fin.y)
        ->setRaycastTarget(false);
    at(Icon("EyeL", pet->transform(), "circle", kDays.eyeSize, Ink), kDays.eyeL.x, kDays.eyeL.y)
        ->setRaycastTarget(false);
    at(Icon("EyeR", pet->transform(), "circle", kDays.eyeSize, Ink), kDays.eyeR.x, kDays.eyeR.y)
        ->setRaycastTarget(false);
    menu->petHolder = pet->gameObject();

    engine::Label* left = Text("DaysLeft", card->transform(), "DAYS LEFT:", kDays.daysLeftSize,
                               kDays.daysLeftFont, Ink, engine::TextAlign::MiddleRight);
    at(left->getComponent<engine::Widget>(), kDays.daysLeft.x, kDays.daysLeft.y);
    engine::Label* days = Text("daysLeftTxt", card->transform(), "12", kDays.daysSize, kDays.daysFont, Red);
    at(days->getComponent<engine::Widget>(), kDays.days.x, kDays.days.y);
    menu->daysLeftTxt = days;

    engine::Button* buy =
        TextButton("buyBtn", card->transform(), "COME BACK TOMORROW", kDays.buySize, Blue, kDays.buyFont);
    at(buy->getComponent<engine::Widget>(), kDays.buy.x, kDays.buy.y);
    menu->buyBtn = buy;
    engine::Button* equip = TextButton("equipBtn", card->transform(), "PLAY", kDays.equipSize, Green,
                                       kDays.equipFont, "icon_play");
    at(equip->getComponent<engine::Widget>(), kDays.equip.x, kDays.equip.y);
    menu->equipBtn = equip;
    equip->gameObject()->setActive(false);
    engine::Button* close = IconButton("closeBtn", body->transform(), "icon_close", kDays.closeSize, Red);
    at(close->getComponent<engine::Widget>(), kDays.close.x, kDays.close.y);
    menu->closeBtn = close;

    root->gameObject()->setActive(false);
    return menu;
}
