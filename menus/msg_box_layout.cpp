// The message box's layout: a window over a dimmed screen with its header strip, the message, and either
// the OK button or the YES and NO pair.
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the message box's parts stand: positions from the window's centre (y up), sizes, in the 640-wide
// frame.
constexpr struct {
    Vec2 windowSize{520, 380};
    Vec2 header{0, 178}, headerSize{200, 16};
    Vec2 text{0, 50}, textSize{440, 200};
    float textFont = 30;
    float buttonsY = -110, yesX = -115, noX = 115;
    Vec2 okSize{240, 96}, yesNoSize{200, 96};
    float buttonFont = 40;
} kMsgBox{};

} // namespace

ZXMsgBox* BuildMsgBox(engine::Transform* parent) {
    engine::GameObject* holder = engine::GameObject::create("ZXMsgBox", parent);
    ZXMsgBox* box = holder->addComponent<ZXMsgBox>();
    engine::Widget* dim = DimBackground("PanelParent", holder->transform());
    engine::Widget* win = Panel("ScaleParent", dim->transform(), kMsgBox.windowSize, Cream);
    engine::Widget* header = at(engine::createWidget("Header", win->transform(), kMsgBox.headerSize),
                                kMsgBox.header.x, kMsgBox.header.y);
    Image(header, "rounded", Orange, true);
    header->setRaycastTarget(false);
    engine::Label* text =
        Text("MainTextLabel", win->transform(), "", kMsgBox.textSize, kMsgBox.textFont, Ink);
    text->setWordWrap(true);
    at(text->getComponent<engine::Widget>(), kMsgBox.text.x, kMsgBox.text.y);
    box->PanelParent = dim->gameObject();
    box->ScaleParent = win->gameObject();
    box->MainTextLabel = text;
    box->ButtonOk = TextButton("ButtonOk", win->transform(), "OK", kMsgBox.okSize, Green, kMsgBox.buttonFont);
    at(box->ButtonOk->getComponent<engine::Widget>(), 0, kMsgBox.buttonsY);
    box->ButtonYes =
        TextButton("ButtonYes", win->transform(), "YES", kMsgBox.yesNoSize, Green, kMsgBox.buttonFont);
    at(box->ButtonYes->getComponent<engine::Widget>(), kMsgBox.yesX, kMsgBox.buttonsY);
    box->ButtonNo =
        TextButton("ButtonNo", win->transform(), "NO", kMsgBox.yesNoSize, Red, kMsgBox.buttonFont);
    at(box->ButtonNo->getComponent<engine::Widget>(), kMsgBox.noX, kMsgBox.buttonsY);
    dim->gameObject()->setActive(false);
    return box;
}
