/*
 * Moves a content widget under a clipping viewport as the pointer drags. A press records the
 * content's position, each drag places the content relative to that record, and clampContent then
 * pulls it back to the viewport's edges. Rectangles are compared in canvas units, while positions
 * are written in the units of the content's parent, so unitScale converts between the two.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

namespace engine {

void ScrollView::Awake() {
    Widget* w = getComponent<Widget>();
    if (!w) w = gameObject()->addComponent<Widget>();
    w->setClipsChildren(true);
}

void ScrollView::setContent(Widget* content) {
    m_content = content;
    clampContent();
}

// Dividing the canvas width by the local width and the content's own scale leaves the scale of its
// parents: 300 / (200 * 0.5) = 3. Degenerate sizes give 1, so callers can divide by the result.
float ScrollView::unitScale() const {
    const Widget* c = m_content.get();
    if (!c || c->size().x == 0.0f) return 1.0f;
    const Vec3 s = c->transform()->localScale();
    const float k = c->canvasRect().size.x / (c->size().x * (s.x != 0.0f ? std::abs(s.x) : 1.0f));
    return k > 0.0f ? k : 1.0f;
}

void ScrollView::clampContent() {
    Widget* c = m_content.get();
    const Widget* view = getComponent<Widget>();
    if (!c || !view) return;
    const UiRect cr = c->canvasRect(), vr = view->canvasRect();
    Vec2 shift(0.0f);
    if (horizontal) {
        // Narrow content lines up on the left. Wider content moves only when a gap shows: content
        // -250..50 in a view 0..100 shifts right by 50.
        if (cr.size.x <= vr.size.x || cr.min.x > vr.min.x)
            shift.x = vr.min.x - cr.min.x;
        else if (cr.max().x < vr.max().x)
            shift.x = vr.max().x - cr.max().x;
    }
    if (vertical) {
        // The top is max y, so the top edge takes precedence here as the left does above.
        if (cr.size.y <= vr.size.y || cr.max().y < vr.max().y)
            shift.y = vr.max().y - cr.max().y;
        else if (cr.min.y > vr.min.y)
            shift.y = vr.min.y - cr.min.y;
    }
    if (shift == Vec2(0.0f)) return;
    const float k = unitScale();
    c->transform()->setLocalPosition(c->transform()->localPosition() + Vec3(shift / k, 0.0f));
}

void ScrollView::onPointerDown(const PointerEvent&) {
    if (Widget* c = m_content.get()) m_startPosition = c->transform()->localPosition();
}

void ScrollView::onPointerDrag(const PointerEvent& e) {
    Widget* c = m_content.get();
    const Widget* view = getComponent<Widget>();
    if (!c || !view) return;
    const Canvas* canvas = view->canvas();
    const float pixelsPerUnit = (canvas ? canvas->scale() : 1.0f) * unitScale();
    // Measured from the press, not the last event, so clamping adds up no error. At canvas scale 2
    // and unit scale 1, 30 pixels move the content 15 units.
    const Vec2 delta = (e.position - e.pressPosition) / pixelsPerUnit;
    c->transform()->setLocalPosition(m_startPosition +
                                     Vec3(horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f, 0.0f));
    clampContent();
}

} // namespace engine
