#include "progression_ui/prize_ui.h"

#include "menus/imenu.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

void PrizeUi::show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->setActive(on);
}

void PrizeUi::setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}

engine::GameObject* PrizeUi::Picture(std::string_view name, engine::Transform* parent, std::string_view icon,
                                     const engine::Color& color, std::string_view caption, float size) {
    using namespace MenuStyle;
    // A pale disc with a ring of the prize's colour, the prize's icon in that colour on it.
    engine::Widget* badge = Icon(name, parent, "circle", engine::Vec2(size), color);
    badge->setRaycastTarget(false);
    Icon("Disc", badge->transform(), "circle", engine::Vec2(size * 0.86f), White);
    Icon("Icon", badge->transform(), icon, engine::Vec2(size * 0.6f), color);
    engine::Label* text =
        Text("Caption", badge->transform(), caption, engine::Vec2(size * 1.6f, 44), 34, Ink);
    at(text->getComponent<engine::Widget>(), 0, -size * 0.5f - 26);
    badge->gameObject()->setActive(false);
    return badge->gameObject();
}

void PrizeUi::NoVideoAvailable() {
    if (!ZXMsgBox::IsShowingDialog()) ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
}

PrizeUi::GiftBoxLayout PrizeUi::GiftBox(std::string_view name, engine::Transform* parent,
                                        const GiftBoxLook& look) {
    using namespace MenuStyle;
    using engine::Vec2;
    GiftBoxLayout l;
    engine::Widget* root = ScreenRoot(name, parent);
    root->setRaycastTarget(true); // the screen beneath stays in view but takes no presses
    l.root = root->gameObject();
    DimBackground("Dim", root->transform());
    engine::Widget* body = engine::createWidget("mainPanel", root->transform(), Vec2(600, 760));
    body->setRaycastTarget(false);
    l.mainPanel = body->gameObject();
    engine::Widget* sheet = MenuStyle::Panel("Sheet", body->transform(), Vec2(600, 760), Cream);
    engine::Widget* head =
        at(MenuStyle::Panel("Header", body->transform(), Vec2(460, 90), look.color), 0, 370);
    l.header = Text(look.headerName, head->transform(), "", Vec2(440, 70), 44, White);
    engine::Widget* holder = at(engine::createWidget("BoxHolder", sheet->transform(), Vec2(500, 400)), 0, 50);
    holder->setRaycastTarget(false);
    l.holder = holder->transform();

    const auto block = [](std::string_view n, engine::Transform* p, Vec2 size, const engine::Color& color,
                          float x, float y) {
        engine::Widget* w = at(engine::createWidget(n, p, size), x, y);
        Image(w, "rounded", color, true);
        w->setRaycastTarget(false);
        return w;
    };
    const Vec2 box = look.box;
    l.tapBtn = TextButton("tapBtn", l.holder, "", box, look.color, 10);
    engine::Widget* closed =
        engine::createWidget("unopenedGO", l.tapBtn->transform(), Vec2(box.x, box.y + 60));
    closed->setRaycastTarget(false);
    Icon("RibbonV", closed->transform(), "white", Vec2(box.x * 0.17f, box.y), Gold);
    block("Lid", closed->transform(), Vec2(box.x * 1.1f, 72), look.lid, 0, box.y * 0.55f);
    at(Icon("RibbonLid", closed->transform(), "white", Vec2(box.x * 0.17f, 72), Gold), 0, box.y * 0.55f);
    at(Icon("Bow", closed->transform(), "star", Vec2(box.x * 0.42f), Gold), 0, box.y * 0.55f + 55);
    l.unopened = closed->gameObject();
    engine::Widget* open = at(engine::createWidget("openedGO", l.holder, Vec2(box.x, box.y)), 0, -60);
    open->setRaycastTarget(false);
    block("Box", open->transform(), Vec2(box.x, box.y * 0.7f), look.color, 0, -40);
    at(Icon("RibbonV", open->transform(), "white", Vec2(box.x * 0.17f, box.y * 0.7f), Gold), 0, -40);
    // The lid flung up and tilted.
    engine::Widget* lid =
        block("Lid", open->transform(), Vec2(box.x * 0.9f, 64), look.lid, -box.x * 0.55f, 70);
    lid->transform()->setLocalEulerAngles(engine::Vec3(0, 0, 25));
    l.opened = open->gameObject();
    l.opened->setActive(false);

    engine::Label* tap = Text("tapText", sheet->transform(), "TAP THE BOX!", Vec2(500, 60), 40, Ink);
    at(tap->getComponent<engine::Widget>(), 0, -215);
    l.tapText = tap->gameObject();
    engine::Label* won = Text(look.wonName, sheet->transform(), "YOU WON!", Vec2(500, 60), 44, Orange);
    at(won->getComponent<engine::Widget>(), 0, -205);
    l.wonText = won->gameObject();
    l.wonText->setActive(false);
    l.continueBtn = TextButton("continueBtn", sheet->transform(), "CONTINUE", Vec2(320, 90), Green, 40);
    at(l.continueBtn->getComponent<engine::Widget>(), 0, -305);
    l.continueBtn->gameObject()->setActive(false);
    return l;
}

engine::GameObject* PrizeUi::BannerFrame(const IMenu& menu) {
    engine::Widget* frame = menu.Banner.get();
    return frame ? frame->gameObject() : nullptr;
}

void PrizeUi::AdParts(IMenu* menu, engine::Transform* r, engine::Ref<engine::GameObject>& blocker) {
    using namespace MenuStyle;
    engine::Widget* adLabel = at(
        Text("AdLabel", r, "ADVERTISEMENT", engine::Vec2(300, 24), 16, White)->getComponent<engine::Widget>(),
        0, -548);
    menu->AdLabel = adLabel->gameObject();
    adLabel->gameObject()->setActive(false);
    engine::Widget* banner =
        at(engine::createWidget("Banner", r, engine::Vec2(640, 100), engine::Anchor::Bottom), 0, 50);
    banner->setRaycastTarget(false);
    menu->Banner = banner;
    banner->gameObject()->setActive(false);
    engine::Widget* cover = DimBackground("intBlocker", r);
    blocker = cover->gameObject();
    cover->gameObject()->setActive(false);
}
