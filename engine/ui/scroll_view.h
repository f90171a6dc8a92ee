// ScrollView: a widget that clips its children and moves its content widget (usually a child) by
// dragging, on one or both axes, keeping the content over the viewport on the scrolled axes; content smaller
// than the viewport stays at its top left. Drags that begin on a button inside take over from the button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_listener.h"

namespace engine {

class Widget;

class ScrollView : public Component, public PointerListener {
public:
    static constexpr const char* TYPE_NAME = "ScrollView";

    bool horizontal = false;
    bool vertical = true;

    Widget* content() const { return m_content.get(); }
    void setContent(Widget* content);
    // Moves the content back over the viewport.
    void clampContent();

    void Awake() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    bool wantsDrag() const override { return true; }
    bool acceptsPointer() const override { return isActiveAndEnabled(); }

private:
    // Canvas units per local unit of the content's parent.
    float unitScale() const;

    Ref<Widget> m_content;
    Vec3 m_startPosition{0.0f};
};

} // namespace engine
