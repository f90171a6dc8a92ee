/*
 * Finds the widget under a point and turns one pointer's down, move and up into calls on
 * listeners. Each raycast rebuilds a flat list of the enabled widgets with the clip inherited from
 * above, so results follow the scene as it stands at that moment, even between the up and the
 * click of one release. The pressed and hovered listeners are kept between calls; pointerMove and
 * pointerUp do nothing unless a pointerDown came first. processInput feeds the same entry points
 * from touches and the mouse.
 */
#include "engine/ui/ui_events.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

#include <algorithm>

namespace engine {

void UiEvents::collect() {
    m_entries.clear();
    Canvas::rootCanvasesInOrder(m_canvases);
    for (Canvas* c : m_canvases)
        collectUnder(c->transform(), c->sortOrder(), false, {});
}

// A disabled widget adds no entry and no clip, yet its children are still visited; an inactive
// object ends the walk for its whole subtree.
void UiEvents::collectUnder(Transform* t, int sortOrder, bool clipped, const UiRect& clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    UiRect childClip = clip;
    bool childClipped = clipped;
    if (Widget* w = go->getComponent<Widget>(); w && w->enabled()) {
        // The entry carries the clip from above, not the widget's own rectangle, which binds only
        // its children.
        m_entries.push_back({w, sortOrder, w->depth(), static_cast<int>(m_entries.size()), clipped, clip});
        if (w->clipsChildren()) {
            const UiRect r = w->screenRect();
            if (clipped) {
                // Nested clips intersect, with the size held at zero when they are apart: x 0 to
                // 10 against 20 to 30 gives a width of 0, not -10.
                const Vec2 lo = glm::max(r.min, clip.min), hi = glm::min(r.max(), clip.max());
                childClip = {lo, glm::max(hi - lo, Vec2(0.0f))};
            } else {
                childClip = r;
            }
            childClipped = true;
        }
    }
    for (Transform* child : t->children())
        collectUnder(child, sortOrder, childClipped, childClip);
}

Widget* UiEvents::raycast(Vec2 p) {
    collect();
    const Entry* best = nullptr;
    for (const Entry& e : m_entries) {
        if (!e.widget->raycastTarget() || !e.widget->screenRect().contains(p)) continue;
        if (e.clipped && !e.clip.contains(p)) continue;
        // sequence differs for every entry, so equal order and depth are settled in favour of the
        // widget visited later.
        if (!best || std::tie(e.sortOrder, e.depth, e.sequence) >
                         std::tie(best->sortOrder, best->depth, best->sequence))
            best = &e;
    }
    return best ? best->widget : nullptr;
}

PointerListener* UiEvents::asListener(Component* c) {
    return dynamic_cast<PointerListener*>(c);
}

Component* UiEvents::listenerOf(const Widget* widget) {
    if (!widget) return nullptr;
    for (const Transform* t = widget->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (asListener(c.get())) return c.get();
        // Tested after the object's components, so a listener on the root canvas itself still
        // counts.
        if (Canvas* canvas = t->gameObject()->getComponent<Canvas>(); canvas && Canvas::rootOf(t) == canvas)
            break;
    }
    return nullptr;
}

void UiEvents::pointerDown(Vec2 p) {
    // A press that is still held ends first, without a click, so its listener gets its release.
    if (m_down) pointerUp(m_lastPosition, true);
    m_down = true;
    m_pressPosition = m_lastPosition = p;
    m_pressed.reset();
    Component* target = listenerOf(raycast(p));
    PointerListener* l = asListener(target);
    if (!l || !l->acceptsPointer()) return;
    m_pressed = target;
    l->onPointerDown({p, p});
}

Component* UiEvents::dragListenerAbove(Component* listener) {
    if (!listener) return nullptr;
    for (const Transform* t = listener->transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (PointerListener* l = asListener(c.get()); l && l->wantsDrag() && l->acceptsPointer())
                return c.get();
    return nullptr;
}

void UiEvents::pointerMove(Vec2 p) {
    if (!m_down) return;
    m_lastPosition = p;
    PointerListener* held = asListener(m_pressed.get());
    // A listener that takes no drags gives up its press once the pointer travels far enough: it
    // gets an up without a click, and the taker starts from the original press point, then
    // receives this move as its first drag.
    if (held && !held->wantsDrag() && glm::length(p - m_pressPosition) >= PointerListener::DRAG_THRESHOLD) {
        if (Component* drag = dragListenerAbove(m_pressed.get())) {
            held->onPointerUp({p, m_pressPosition});
            m_pressed = drag;
            asListener(drag)->onPointerDown({m_pressPosition, m_pressPosition});
        }
    }
    if (PointerListener* l = asListener(m_pressed.get())) l->onPointerDrag({p, m_pressPosition});
}

void UiEvents::pointerUp(Vec2 p, bool canceled) {
    if (!m_down) return;
    // Cleared before the handlers run, so one that calls back into pointerUp finds nothing held.
    m_down = false;
    m_lastPosition = p;
    Component* pressed = m_pressed.get();
    m_pressed.reset();
    PointerListener* l = asListener(pressed);
    if (!l) return;
    const PointerEvent e{p, m_pressPosition};
    l->onPointerUp(e);
    // The up handler may have destroyed or hidden it; the hit test sees only what is still there.
    if (!canceled && listenerOf(raycast(p)) == pressed) l->onPointerClick(e);
}

void UiEvents::hover(Vec2 p) {
    Component* now = listenerOf(raycast(p));
    Component* before = m_hovered.get();
    if (now == before) return;
    if (PointerListener* l = asListener(before)) l->onPointerExit();
    m_hovered = now;
    if (PointerListener* l = asListener(now)) l->onPointerEnter();
}

void UiEvents::reset() {
    m_down = false;
    m_finger = -1;
    m_pressed.reset();
    m_hovered.reset();
}

void UiEvents::processInput(const InputState& input) {
    const Vec2 mouse = input.mousePosition();
    if (mouse != m_lastMouse) {
        m_lastMouse = mouse;
        hover(mouse);
    }
    if (m_finger >= 0) {
        const Touch* followed = nullptr;
        for (int i = 0; i < input.touchCount(); ++i)
            if (input.getTouch(i).fingerId == m_finger) followed = &input.getTouch(i);
        if (!followed) {
            // The finger vanished without an end (input reset): release without a click.
            m_finger = -1;
            pointerUp(m_lastPosition, true);
            return;
        }
        switch (followed->phase) {
        case TouchPhase::Ended:
            m_finger = -1;
            pointerUp(followed->position);
            break;
        case TouchPhase::Canceled:
            m_finger = -1;
            pointerUp(followed->position, true);
            break;
        case TouchPhase::Moved:
            pointerMove(followed->position);
            break;
        default:
            break;
        }
        // While a finger is followed the search below is skipped, also in the frame that ends it.
        return;
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.getTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        m_finger = t.fingerId;
        pointerDown(t.position);
        break;
    }
}

} // namespace engine
