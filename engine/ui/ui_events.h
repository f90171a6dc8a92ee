// UiEvents: the UI's hit test and its one pointer.
//
// The hit test looks at widgets active in the hierarchy and enabled, that are raycast targets, under
// every root canvas of the active and persistent scenes; the top-most one under the point wins (canvas
// order of Canvas::rootCanvasesInOrder, then depth, then hierarchy order): the order the UI renderer
// draws in, so a press reaches what is drawn on top. Its nearest listener at or above it gets the press; a
// raycast target without a listener blocks the pointer. The release always goes to the listener that took
// the press (also when the pointer left it or it was deactivated meanwhile), and a click follows when the
// pointer went up over that same listener: one click per release. Widgets that clip their children (scroll
// views) hide the parts of them outside their rectangle from the hit test; a scroll view takes over a press
// of a button inside it once the pointer moves (PointerListener::wantsDrag).
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_listener.h"

#include <vector>

namespace engine {

class Component;
class Canvas;
class InputState;
class Transform;
class Widget;

class UiEvents {
public:
    // The top-most raycast target under a screen point, or null.
    Widget* raycast(Vec2 screenPoint);
    // The component implementing PointerListener at or above the widget, below its canvas; or null.
    static Component* listenerOf(const Widget* widget);

    void pointerDown(Vec2 screenPoint);
    void pointerMove(Vec2 screenPoint);
    // canceled: the release goes out, the click does not.
    void pointerUp(Vec2 screenPoint, bool canceled = false);
    // Moves the hover (enter and exit) to what lies under the point.
    void hover(Vec2 screenPoint);
    // Drops the pointer without events (scene unload).
    void reset();

    bool isDown() const { return m_down; }
    Component* pressed() const { return m_pressed.get(); }
    Component* hovered() const { return m_hovered.get(); }

    // One frame of input: follows the first finger that goes down while none is followed; the other
    // fingers are ignored. Hover follows the mouse when it moves. Reads input, never consumes it.
    void processInput(const InputState& input);

private:
    struct Entry {
        Widget* widget = nullptr;
        int sortOrder = 0;
        int depth = 0;
        int sequence = 0;
        bool clipped = false;
        UiRect clip; // screen pixels
    };
    void collect();
    void collectUnder(Transform* t, int sortOrder, bool clipped, const UiRect& clip);
    // The nearest listener above the given one that wants drags; null when none.
    static Component* dragListenerAbove(Component* listener);
    static PointerListener* asListener(Component* c);

    std::vector<Entry> m_entries;
    std::vector<Canvas*> m_canvases;
    Ref<Component> m_pressed;
    Ref<Component> m_hovered;
    Vec2 m_pressPosition{0.0f, 0.0f};
    Vec2 m_lastPosition{0.0f, 0.0f};
    Vec2 m_lastMouse{-1.0f, -1.0f};
    bool m_down = false;
    int m_finger = -1;
};

} // namespace engine
