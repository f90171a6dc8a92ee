// The coins-and-gems bar's layout: two pills at the top of the screen, each with its icon, total and plus
// sign.
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <vector>

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the bar's parts stand: the bar measured from the top edge, the pills from the bar's centre and a
// pill's parts from the pill's (y up), in the 640-wide frame.
constexpr struct {
    Vec2 bar{0, -58}, barSize{640, 100};
    float coinX = -125, gemX = 155;
    Vec2 pillSize{210, 60};
    Vec2 icon{-100, 0}, iconSize{76, 76};
    Vec2 total{0, 0}, totalSize{130, 50};
    float totalFont = 32;
    Vec2 plus{92, 0}, plusSize{48, 48};
    Vec2 plusIcon{0, 1}, plusIconSize{26, 26};
} kTopBar{};

// One total of the bar: a pill with its icon, the number and the plus sign.
engine::Button* totalPill(const char* name, engine::Transform* parent, const char* icon,
                          const engine::Color& tint, float x, engine::Ref<engine::Label>& text,
                          std::vector<engine::Ref<engine::GameObject>>& plus) {
    engine::Widget* pill = at(engine::createWidget(name, parent, kTopBar.pillSize), x, 0);
    engine::Widget* back = engine::createWidget("Back", pill->transform(), kTopBar.pillSize);
    Image(back, "rounded", {0.08f, 0.1f, 0.25f, 0.55f}, true);
    back->setRaycastTarget(false);
    engine::Button* button = pill->gameObject()->addComponent<engine::Button>();
    button->setTargetWidget(back);
    at(Icon("Icon", pill->transform(), icon, kTopBar.iconSize, tint), kTopBar.icon.x, kTopBar.icon.y);
    text = Text("Total", pill->transform(), "0", kTopBar.totalSize, kTopBar.totalFont, White);
    at(text->getComponent<engine::Widget>(), kTopBar.total.x, kTopBar.total.y);
    engine::Widget* p =
        at(engine::createWidget("Plus", pill->transform(), kTopBar.plusSize), kTopBar.plus.x, kTopBar.plus.y);
    Image(p, "button_round", Green);
    p->setRaycastTarget(false);
    at(Icon("Icon", p->transform(), "icon_plus", kTopBar.plusIconSize), kTopBar.plusIcon.x,
       kTopBar.plusIcon.y);
    plus.emplace_back(p->gameObject());
    return button;
}

} // namespace

MenuTopBar* BuildTopBar(engine::Transform* parent) {
    engine::Widget* root = engine::createWidget("MenuTopBar", parent, kTopBar.barSize, engine::Anchor::Top);
    root->setRaycastTarget(false);
    at(root, kTopBar.bar.x, kTopBar.bar.y);
    MenuTopBar* bar = root->gameObject()->addComponent<MenuTopBar>();
    engine::Widget* panel = engine::createWidget("panel", root->transform(), kTopBar.barSize);
    panel->setRaycastTarget(false);
    bar->panel = panel->gameObject();
    bar->CoinBtn = totalPill("CoinBtn", panel->transform(), "icon_coin", Gold, kTopBar.coinX, bar->coinsTxt,
                             bar->plusBtns);
    bar->GemBtn =
        totalPill("GemBtn", panel->transform(), "icon_gem", Gem, kTopBar.gemX, bar->gemsTxt, bar->plusBtns);
    return bar;
}
