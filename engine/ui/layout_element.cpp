/*
 * Keeps a preferred size in which -1 means no wish on that axis, and hands it both to the object's
 * own widget and to layouts that ask for a child's size.
 */
#include "engine/ui/layout_element.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

#include <cmath>

namespace engine {

namespace {

// Turns NaN, infinities and negatives into -1, so later code tests only for >= 0. Zero stays a
// real request.
float preference(float value) {
    return std::isfinite(value) && value >= 0.0f ? value : -1.0f;
}

} // namespace

void LayoutElement::setPreferredWidth(float width) {
    m_preferred.x = preference(width);
    apply();
}

void LayoutElement::setPreferredHeight(float height) {
    m_preferred.y = preference(height);
    apply();
}

Vec2 LayoutElement::sizeFor(Vec2 fallback) const {
    return {m_preferred.x >= 0.0f ? m_preferred.x : fallback.x,
            m_preferred.y >= 0.0f ? m_preferred.y : fallback.y};
}

void LayoutElement::apply() {
    Widget* w = getComponent<Widget>();
    if (!w) return;
    const Vec2 size = sizeFor(w->size());
    // LateUpdate comes here every frame, so an unchanged size is not set again.
    if (size != w->size()) w->setSize(size);
}

Vec2 layoutSize(const GameObject* object, Vec2 fallback) {
    const LayoutElement* e = object->getComponent<LayoutElement>();
    // Only layouts skip a disabled element here; apply does not look at enabled.
    return e && e->enabled() ? e->sizeFor(fallback) : fallback;
}

} // namespace engine
