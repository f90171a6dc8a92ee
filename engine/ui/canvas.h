// Canvas: the root of a UI, a component on the object that holds the screens.
//
// The canvas has a manual design height (1133 units by default) and its origin at the centre of the
// screen; one design unit is scale() pixels, with scale = screen height / design height, so the design
// width follows the screen's aspect. Widgets below it place themselves in these units.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace engine {

// An axis-aligned rectangle; min is the bottom-left corner (y up).
struct UiRect {
    Vec2 min{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges count as inside.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class Canvas final : public Component {
public:
    static constexpr const char* TYPE_NAME = "Canvas";
    static constexpr float DEFAULT_DESIGN_HEIGHT = 1133.0f;

    float designHeight() const { return m_designHeight; }
    // Heights of zero or less are refused (logged) and the old height kept.
    void setDesignHeight(float height);
    // Canvases with a higher sort order lie on top of those with a lower one.
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }

    // Pixels per design unit for the current screen; 1 while the screen has no height.
    float scale() const;
    Vec2 designSize() const;
    // The whole screen in design units, centred on the origin.
    UiRect rect() const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    Vec2 screenToCanvas(Vec2 screenPoint) const;
    UiRect canvasToScreen(const UiRect& r) const;

    // The canvas that lays out objects under t: the top-most one above it (itself included).
    static Canvas* rootOf(const Transform* t);
    // The enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& enabledCanvases();
    // The root canvases of the active and persistent scenes that are on, bottom first: by sort order, then
    // in the order they were enabled. The UI renderer and the hit test both take their order from here, so
    // what a press reaches first is what is drawn on top.
    static void rootCanvasesInOrder(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float m_designHeight = DEFAULT_DESIGN_HEIGHT;
    int m_sortOrder = 0;
};

} // namespace engine
