// Small layout helpers the in-run screens' builders share: a label placed at a point, a picture that
// takes no presses, and the banner's place with its "Ad" label.
#pragma once

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>
#include <string_view>

namespace in_run_layout {

inline engine::Label* text(std::string_view name, engine::Transform* parent, std::string_view s,
                           engine::Vec2 size, float fontSize, float x, float y,
                           const engine::Color& color = MenuStyle::Ink,
                           engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Label* l = MenuStyle::Text(name, parent, s, size, fontSize, color, align);
    MenuStyle::at(l->getComponent<engine::Widget>(), x, y);
    return l;
}

inline engine::Widget* picture(std::string_view name, engine::Transform* parent, std::string_view frame,
                               engine::Vec2 size, float x, float y, const engine::Color& color,
                               bool sliced = false) {
    engine::Widget* w = MenuStyle::at(engine::createWidget(name, parent, size), x, y);
    w->setRaycastTarget(false);
    MenuStyle::Image(w, frame, color, sliced);
    return w;
}

// The banner's reserved place at the bottom (hidden until a banner shows) and the "Ad" label at (0, adY).
template <typename Screen> void bannerPlace(Screen* screen, engine::Transform* parent, float adY) {
    engine::Widget* banner =
        MenuStyle::at(engine::createWidget("Banner", parent, {640, 100}, engine::Anchor::Bottom), 0, 50);
    banner->setRaycastTarget(false);
    screen->Banner = banner;
    banner->gameObject()->setActive(false);
    engine::Label* ad = text("AdLabel", parent, "Ad", {80, 30}, 20, 0, adY, {1, 1, 1, 0.7f});
    screen->AdLabel = ad->gameObject();
    ad->gameObject()->setActive(false);
}

// A screen's component on an object of its own that is always active (its routines outlive a hidden
// panel), and its panel, named as the screen, under it.
template <typename Screen>
Screen* screen(const char* name, engine::Transform* screens, engine::Widget*& panel) {
    engine::Widget* holder = MenuStyle::ScreenRoot(std::string(name) + "Screen", screens);
    Screen* s = holder->gameObject()->template addComponent<Screen>();
    panel = MenuStyle::ScreenRoot(name, holder->transform());
    s->Panel = panel->gameObject();
    return s;
}

} // namespace in_run_layout
