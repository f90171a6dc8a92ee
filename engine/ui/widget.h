// Widget: the rectangle of a UI object under a canvas.
//
// The local position of the object's transform is the offset, in the parent's units, of the widget's
// pivot from its anchor: one of nine points of the parent widget's rectangle (the canvas's rectangle for
// the canvas's children; the pivot point of a parent without a widget). Transform scales multiply down
// the tree; rotations are not applied to rectangles. Colour alpha and the group alpha multiply down the
// tree. Draw order: higher depth on top, then later in the hierarchy (depth first) on top.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/canvas.h"

#include <string>

namespace engine {

enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The anchor's point as a fraction of the parent rectangle: (0, 0) bottom left, (1, 1) top right.
Vec2 anchorFraction(Anchor anchor);

class Widget : public Component {
public:
    static constexpr const char* TYPE_NAME = "Widget";

    Vec2 size() const { return m_size; }
    void setSize(Vec2 size) { m_size = size; }
    Vec2 pivot() const { return m_pivot; }
    void setPivot(Vec2 pivot) { m_pivot = pivot; }
    Anchor anchor() const { return m_anchor; }
    void setAnchor(Anchor anchor) { m_anchor = anchor; }
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }

    // Own colour; its alpha multiplies down the tree with the group alpha.
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    // A state tint set by buttons, multiplied into the draw colour.
    const Color& tint() const { return m_tint; }
    void setTint(const Color& tint) { m_tint = tint; }
    // Group alpha: fades this widget and everything below it.
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }

    // Raycast targets take the pointer from whatever lies beneath them.
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool target) { m_raycastTarget = target; }
    // Children are hit only inside this widget's rectangle (scroll views).
    bool clipsChildren() const { return m_clipsChildren; }
    void setClipsChildren(bool clips) { m_clipsChildren = clips; }

    // The product of the group alphas and colour alphas of this widget and the widgets above it.
    float alphaInHierarchy() const;
    Color drawColor() const;

    Canvas* canvas() const { return Canvas::rootOf(transform()); }
    // In design units; an empty rectangle at the origin when there is no canvas above.
    UiRect canvasRect() const;
    // In pixels, origin bottom left.
    UiRect screenRect() const;
    // Design units per unit of the widget's own size: the scales from the canvas down (positive).
    Vec2 canvasScale() const;
    Vec2 screenCenter() const { return screenRect().center(); }

private:
    Vec2 m_size{100.0f, 100.0f};
    Vec2 m_pivot{0.5f, 0.5f};
    Anchor m_anchor = Anchor::Center;
    int m_depth = 0;
    Color m_color = Color::white();
    Color m_tint = Color::white();
    float m_alpha = 1.0f;
    bool m_raycastTarget = true;
    bool m_clipsChildren = false;
};

// Where an object under a canvas lies: its widget's rectangle (empty without a widget) and its pivot point
// in design units, and the design units per unit of its children's local positions.
struct UiPlacement {
    UiRect rect;
    Vec2 origin{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
};
// False when no canvas lies above t.
bool uiPlacement(const Transform* t, UiPlacement& out, const Canvas** canvas = nullptr);
// One step down the tree: t's placement from its parent's; w is t's widget, or null. The canvas's own
// object has {canvas->rect(), origin 0, scale 1}.
UiPlacement childPlacement(const UiPlacement& parent, const Transform* t, const Widget* w);

// Makes a UI object under parent with a widget of the given size, centred on its anchor.
Widget* createWidget(std::string_view name, Transform* parent, Vec2 size, Anchor anchor = Anchor::Center);

// "Screen/Panel/Button": the object's names from its scene root down.
std::string objectPath(const GameObject* object);

} // namespace engine
