#include "menus/build_menus.h"

#include "foundation/drawing_settings.h"
#include "menus/menu_main2.h"
#include "menus/menu_manager.h"
#include "menus/menu_options.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// One total of the bar: a pill with its icon, the number and the plus sign.
engine::Button* totalPill(const char* name, engine::Transform* parent, const char* icon,
                          const engine::Color& tint, float x, engine::Ref<engine::Label>& text,
                          std::vector<engine::Ref<engine::GameObject>>& plus) {
    engine::Widget* pill = at(engine::createWidget(name, parent, {210, 60}), x, 0);
    engine::Widget* back = engine::createWidget("Back", pill->transform(), {210, 60});
    Image(back, "rounded", {0.08f, 0.1f, 0.25f, 0.55f}, true);
    back->setRaycastTarget(false);
    engine::Button* button = pill->gameObject()->addComponent<engine::Button>();
    button->setTargetWidget(back);
    at(Icon("Icon", pill->transform(), icon, {76, 76}, tint), -100, 0);
    text = Text("Total", pill->transform(), "0", {130, 50}, 32, White);
    at(text->getComponent<engine::Widget>(), 0, 0);
    engine::Widget* p = at(engine::createWidget("Plus", pill->transform(), {48, 48}), 92, 0);
    Image(p, "button_round", Green);
    p->setRaycastTarget(false);
    at(Icon("Icon", p->transform(), "icon_plus", {26, 26}), 0, 1);
    plus.emplace_back(p->gameObject());
    return button;
}

MenuTopBar* buildTopBar(engine::Transform* parent) {
    engine::Widget* root = engine::createWidget("MenuTopBar", parent, {640, 100}, engine::Anchor::Top);
    root->setRaycastTarget(false);
    at(root, 0, -58);
    MenuTopBar* bar = root->gameObject()->addComponent<MenuTopBar>();
    engine::Widget* panel = engine::createWidget("panel", root->transform(), {640, 100});
    panel->setRaycastTarget(false);
    bar->panel = panel->gameObject();
    bar->CoinBtn =
        totalPill("CoinBtn", panel->transform(), "icon_coin", Gold, -125, bar->coinsTxt, bar->plusBtns);
    bar->GemBtn = totalPill("GemBtn", panel->transform(), "icon_gem", Gem, 155, bar->gemsTxt, bar->plusBtns);
    return bar;
}

ZXMsgBox* buildMsgBox(engine::Transform* parent) {
    engine::GameObject* holder = engine::GameObject::create("ZXMsgBox", parent);
    ZXMsgBox* box = holder->addComponent<ZXMsgBox>();
    engine::Widget* dim = DimBackground("PanelParent", holder->transform());
    engine::Widget* win = Panel("ScaleParent", dim->transform(), {520, 380}, Cream);
    engine::Widget* header = at(engine::createWidget("Header", win->transform(), {200, 16}), 0, 178);
    Image(header, "rounded", Orange, true);
    header->setRaycastTarget(false);
    engine::Label* text = Text("MainTextLabel", win->transform(), "", {440, 200}, 30, Ink);
    text->setWordWrap(true);
    at(text->getComponent<engine::Widget>(), 0, 50);
    box->PanelParent = dim->gameObject();
    box->ScaleParent = win->gameObject();
    box->MainTextLabel = text;
    box->ButtonOk = TextButton("ButtonOk", win->transform(), "OK", {240, 96}, Green, 40);
    at(box->ButtonOk->getComponent<engine::Widget>(), 0, -110);
    box->ButtonYes = TextButton("ButtonYes", win->transform(), "YES", {200, 96}, Green, 40);
    at(box->ButtonYes->getComponent<engine::Widget>(), -115, -110);
    box->ButtonNo = TextButton("ButtonNo", win->transform(), "NO", {200, 96}, Red, 40);
    at(box->ButtonNo->getComponent<engine::Widget>(), 115, -110);
    dim->gameObject()->setActive(false);
    return box;
}

} // namespace

void registerMenusStatics() {
    engine::StaticState::add("ZXMsgBox", &ZXMsgBox::ResetStatics);
    engine::StaticState::add("DrawingSettings", &DrawingSettings::Reset);
    engine::StaticState::add("MenuServices", &MenuServices::Reset);
}

MenuScene BuildMenus(const MenusOptions& options) {
    registerMenusStatics();
    MenuScene scene;
    engine::GameObject* canvasObject = engine::GameObject::create("MenuCanvas");
    scene.canvas = canvasObject->addComponent<engine::Canvas>();
    scene.canvas->setDesignHeight(DESIGN_HEIGHT);
    engine::Transform* c = canvasObject->transform();

    // The manager wakes once every screen of this builder stands.
    engine::GameObject* managerObject = engine::GameObject::create("NMenuManager");
    managerObject->setActive(false);
    scene.manager = managerObject->addComponent<NMenuManager>();
    scene.manager->playOnStart = options.play;

    engine::Widget* bg = DimBackground("BG", c, {0.05f, 0.06f, 0.16f, 0.55f});
    scene.BG = bg->gameObject();
    scene.BG->setActive(false);
    scene.manager->BG = scene.BG;
    scene.topBar = buildTopBar(c);
    engine::Widget* screens = engine::createWidget("Screens", c, {DESIGN_HEIGHT * 0.5625f, DESIGN_HEIGHT});
    screens->setRaycastTarget(false);
    scene.screens = screens->transform();
    scene.msgBox = buildMsgBox(c);

    BuildMainMenu(scene);
    BuildOptionsMenu(scene);

    if (engine::Camera* camera = engine::Camera::main()) {
        engine::GameObject* cam = camera->gameObject();
        engine::AudioLowPassFilter* filter = cam->getComponent<engine::AudioLowPassFilter>();
        if (!filter) filter = cam->addComponent<engine::AudioLowPassFilter>();
        filter->setEnabled(false);
        scene.manager->lowPassFilter = filter;
    }
    managerObject->setActive(true);
    return scene;
}
