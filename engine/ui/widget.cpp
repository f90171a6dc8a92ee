/*
 * Works out UI rectangles on demand by climbing from an object to its root canvas, then applying
 * childPlacement once per level on the way back down. No result is stored here, so each query
 * walks the parent chain again and sees the current transforms. The rectangle and scale queries of
 * Widget share uiPlacement and fall back to an empty rectangle or unit scale when it fails.
 */
#include "engine/ui/widget.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_space.h"

#include <cmath>

namespace engine {

namespace {

using Placement = UiPlacement;

// root: the transform of the canvas that lays t out.
bool placementOf(const Transform* t, const Transform* root, const Canvas* canvas, Placement& out) {
    if (!t) return false;
    // The canvas's own rectangle starts the chain, so the root transform's position and scale do
    // not enter the result.
    if (t == root) {
        out = Placement{canvas->rect(), {0.0f, 0.0f}, {1.0f, 1.0f}};
        return true;
    }
    Placement parent;
    if (!placementOf(t->parent(), root, canvas, parent)) return false;
    out = childPlacement(parent, t, t->gameObject()->getComponent<Widget>());
    return true;
}

} // namespace

// Example: a TopRight anchor in a parent at (0, 0) sized 200 x 100 with scale 2 gives the point
// (200, 100). A local position of (-10, -10) puts the origin at (180, 80), and a 40 x 20 widget
// with a centred pivot and local scale 1 then covers 80 x 40 from (140, 60).
UiPlacement childPlacement(const UiPlacement& parent, const Transform* t, const Widget* w) {
    UiPlacement out;
    const Vec2 anchorPoint =
        w ? parent.rect.min + anchorFraction(w->anchor()) * parent.rect.size : parent.origin;
    const Vec3& local = t->localPosition();
    // The offset uses the parent's scale, so an object's own scale resizes it about its pivot
    // without moving it.
    out.origin = anchorPoint + Vec2(local.x, local.y) * parent.scale;
    out.scale = parent.scale * Vec2(t->localScale().x, t->localScale().y);
    // Applied after the origin is set, so it affects what lies below this object and not where the
    // object itself sits.
    if (!w && t->gameObject()->getComponent<SpriteSpace>()) out.scale *= SpriteSpace::PIXELS_PER_UNIT;
    const Vec2 size = w ? w->size() * out.scale : Vec2(0.0f);
    const Vec2 pivot = w ? w->pivot() : Vec2(0.5f);
    out.rect.min = out.origin - pivot * size;
    out.rect.size = size;
    // A mirrored scale flips the rectangle; keep min at the bottom left.
    for (int i = 0; i < 2; ++i)
        if (out.rect.size[i] < 0.0f) {
            // With origin 100, pivot 0.5 and size -40, min starts at 120 and becomes 80 with size
            // 40. The scale stays negative, so children are still mirrored.
            out.rect.min[i] += out.rect.size[i];
            out.rect.size[i] = -out.rect.size[i];
        }
    return out;
}

bool uiPlacement(const Transform* t, UiPlacement& out, const Canvas** canvasOut) {
    const Canvas* canvas = Canvas::rootOf(t);
    // Written even when the function returns false.
    if (canvasOut) *canvasOut = canvas;
    return canvas && placementOf(t, canvas->transform(), canvas, out);
}

Vec2 anchorFraction(Anchor anchor) {
    const int i = static_cast<int>(anchor);
    // Relies on Anchor listing three columns per row, top row first: Right is 5, giving column 2
    // and row 1, hence (1, 0.5).
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

float Widget::alphaInHierarchy() const {
    float a = 1.0f;
    // Objects without a widget are passed over but do not end the climb.
    for (const Transform* t = transform(); t; t = t->parent())
        if (const Widget* w = t->gameObject()->getComponent<Widget>()) a *= w->m_alpha * w->m_color.a;
    return a;
}

Color Widget::drawColor() const {
    // Only alpha is inherited. The tint's alpha is applied here alone, so tinting a widget does
    // not fade its children.
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, alphaInHierarchy() * m_tint.a};
}

UiRect Widget::canvasRect() const {
    Placement p;
    if (!uiPlacement(transform(), p)) return {};
    return p.rect;
}

UiRect Widget::screenRect() const {
    Placement p;
    const Canvas* c = nullptr;
    if (!uiPlacement(transform(), p, &c)) return {};
    return c->canvasToScreen(p.rect);
}

Vec2 Widget::canvasScale() const {
    Placement p;
    if (!uiPlacement(transform(), p)) return {1.0f, 1.0f};
    // Mirrored scales are negative in the placement, hence the absolute value.
    return glm::abs(p.scale);
}

Widget* createWidget(std::string_view name, Transform* parent, Vec2 size, Anchor anchor) {
    GameObject* go = GameObject::create(name, parent);
    Widget* w = go->addComponent<Widget>();
    w->setSize(size);
    w->setAnchor(anchor);
    return w;
}

std::string objectPath(const GameObject* object) {
    std::string path;
    // Climbs from the object to the root, putting each name in front; a null object gives an empty
    // path.
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

} // namespace engine
