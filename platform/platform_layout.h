// Small layout helpers the platform's screens share: a wrapped body text, a button placed at a point, a
// full-screen page over its own dimming, the drawing of a slider and the picture area of an advert.
#pragma once

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <string_view>

namespace platform_layout {

inline engine::Label* Body(std::string_view name, engine::Transform* parent, std::string_view text,
                           engine::Vec2 size, float y, float fontSize = 26) {
    engine::Label* label = MenuStyle::Text(name, parent, text, size, fontSize, MenuStyle::Ink);
    label->setWordWrap(true);
    label->transform()->setLocalPosition({0, y, 0});
    return label;
}

inline engine::Button* Place(engine::Button* button, float x, float y) {
    button->transform()->setLocalPosition({x, y, 0});
    return button;
}

// A full-screen page: a dimming layer first, then what stands on it. The dimming's alpha must not fade the
// page's own widgets, so the two are siblings.
inline engine::Widget* Page(std::string_view name, engine::Transform* parent, const engine::Color& dim) {
    engine::Widget* page = MenuStyle::ScreenRoot(name, parent);
    page->setSize({4000, 4000});
    MenuStyle::DimBackground("Dim", page->transform(), dim);
    return page;
}

// Draws the slider: a track, a fill up to the value and a round handle that follows it.
inline void DressSlider(engine::Slider* slider, engine::Vec2 size) {
    namespace S = MenuStyle;
    engine::Transform* t = slider->transform();
    engine::Widget* track = S::Icon("Track", t, "rounded", {size.x, 18}, S::Navy);
    S::Image(track, "rounded", S::Navy, true);
    engine::Widget* fill = S::Icon("Fill", t, "rounded", {0, 18}, S::Orange);
    S::Image(fill, "rounded", S::Orange, true);
    fill->setAnchor(engine::Anchor::Left);
    fill->setPivot({0.0f, 0.5f});
    engine::Widget* handle = S::Icon("Handle", t, "circle", {56, 56}, S::White);
    handle->setDepth(2);
    const engine::Ref<engine::Widget> fillRef(fill), handleRef(handle);
    auto place = [slider, fillRef, handleRef, width = size.x](float) {
        const float x = slider->normalizedValue() * width;
        if (engine::Widget* f = fillRef.get()) f->setSize({x, 18});
        if (engine::Widget* h = handleRef.get()) h->transform()->setLocalPosition({x - width * 0.5f, 0, 0});
    };
    slider->onValueChanged.connect(place);
    place(0);
}

// The picture area of an advert: a soft frame with the picture over it (blank until one arrives).
inline engine::SpriteImage* AdPicture(engine::Transform* parent, engine::Vec2 size) {
    engine::Widget* frame =
        MenuStyle::Icon("Frame", parent, "rounded", size + engine::Vec2{12, 12}, MenuStyle::Navy);
    MenuStyle::Image(frame, "rounded", MenuStyle::Navy, true);
    engine::Widget* picture = engine::createWidget("adImage", parent, size);
    engine::SpriteImage* image = picture->gameObject()->addComponent<engine::SpriteImage>();
    picture->setDepth(1);
    return image;
}

} // namespace platform_layout
