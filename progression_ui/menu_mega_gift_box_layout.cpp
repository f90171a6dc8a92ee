// The mega gift box's layout: the shared gift box pop-up in purple, with a bigger box.
#include "progression_ui/menu_mega_gift_box.h"

#include "progression_ui/prize_ui.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace {

// The mega box's own size in the 640-wide frame; the pop-up around it is the shared gift box's.
constexpr struct { engine::Vec2 box{300, 240}; } kMegaBox{};

} // namespace

MenuMegaGiftBox* MenuMegaGiftBox::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    const PrizeUi::GiftBoxLayout l =
        PrizeUi::GiftBox("MenuMegaGiftBox", parent,
                         {"header", "youWon", Purple, engine::Color(0.42f, 0.24f, 0.7f, 1), kMegaBox.box});
    MenuMegaGiftBox* menu = PrizeUi::AdoptGiftBox<MenuMegaGiftBox>(l);
    menu->header = l.header;
    l.header->setText("MEGA Gift Box");
    menu->youWon = l.wonText;
    l.root->setActive(false);
    return menu;
}
