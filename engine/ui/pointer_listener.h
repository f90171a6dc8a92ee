// PointerListener: what a UI component implements to receive the pointer (buttons, sliders, clickable
// items). The pointer goes to the nearest listener at or above the widget it hits.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
    Vec2 position{0.0f, 0.0f}; // pixels, origin bottom left
    Vec2 pressPosition{0.0f, 0.0f};
};

class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    // Always sent to the listener that took the press, wherever the pointer went up.
    virtual void onPointerUp(const PointerEvent&) {}
    // After onPointerUp, when the pointer went up over the listener that took the press.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    // A listener that refuses the pointer (a disabled button) still takes it from what lies beneath,
    // but gets no events.
    virtual bool acceptsPointer() const { return true; }
    // Listeners that want drags (scroll views) take over a press of a listener below them that does not,
    // once the pointer has moved DRAG_THRESHOLD pixels; the one below gets its release and no click.
    virtual bool wantsDrag() const { return false; }
    static constexpr float DRAG_THRESHOLD = 10.0f;
};

} // namespace engine
