// LayoutElement: the size a widget asks of whatever sizes it. A preferred width or height below 0 (the
// default) asks nothing on that axis. A grid layout gives such a child its preferred size in place of the
// cell size on the axes it asks for; the element also gives it to its own widget when it is set and every
// LateUpdate, so a widget outside any layout keeps it too.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

class LayoutElement : public Component {
public:
    static constexpr const char* TYPE_NAME = "LayoutElement";

    float preferredWidth() const { return m_preferred.x; }
    float preferredHeight() const { return m_preferred.y; }
    // A value that is not a finite number asks nothing, like a negative one.
    void setPreferredWidth(float width);
    void setPreferredHeight(float height);

    // fallback, with the preferred size on the axes that ask for one.
    Vec2 sizeFor(Vec2 fallback) const;
    // Gives the preferred size to the object's own widget.
    void apply();
    void LateUpdate() override { apply(); }

private:
    Vec2 m_preferred{-1.0f, -1.0f};
};

// The size a layout gives object: its layout element's preference over fallback, axis by axis.
Vec2 layoutSize(const GameObject* object, Vec2 fallback);

} // namespace engine
