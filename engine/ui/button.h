// Button: press, release and click listeners, hover and pressed tints on a widget, and a disabled state.
//
// Tints go to the target widget (the button's own by default) as its tint. A disabled button still takes
// the pointer from what lies beneath it but raises nothing; a release of a press it took before it was
// disabled still goes out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer_listener.h"

namespace engine {

class Widget;

class Button : public Component, public PointerListener {
public:
    static constexpr const char* TYPE_NAME = "Button";

    engine::OwnedSignal<Button> onPress;
    engine::OwnedSignal<Button> onRelease;
    engine::OwnedSignal<Button> onClick;

    Color normalColor = Color::white();
    Color hoverColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

    // The widget that shows the tints; the button's own when not set.
    Widget* targetWidget() const;
    void setTargetWidget(Widget* widget);
    Color currentTint() const;
    // Applies the current tint (after changing the colours above).
    void refreshTint();

    void Awake() override;
    void OnDisable() override;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onPointerEnter() override;
    void onPointerExit() override;
    bool acceptsPointer() const override { return m_interactable && isActiveAndEnabled(); }

private:
    Ref<Widget> m_target;
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace engine
