/*
 * Turns pointer callbacks and the interactable flag into stored state and then repaints: each
 * change of state ends in refreshTint(), which picks a colour through currentTint() and hands it
 * to targetWidget().
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

namespace engine {

void Button::Awake() {
    refreshTint();
}

void Button::OnDisable() {
    m_hovered = false;
    refreshTint();
}

Widget* Button::targetWidget() const {
    if (Widget* w = m_target.get()) return w;
    return getComponent<Widget>();
}

void Button::setTargetWidget(Widget* widget) {
    m_target = widget;
    refreshTint();
}

void Button::setInteractable(bool interactable) {
    m_interactable = interactable;
    refreshTint();
}

// The order of the tests is the priority: a button both pressed and hovered shows pressedColor,
// and a non-interactable one shows disabledColor whatever the pointer does.
Color Button::currentTint() const {
    if (!m_interactable) return disabledColor;
    if (m_pressed) return pressedColor;
    if (m_hovered) return hoverColor;
    return normalColor;
}

void Button::refreshTint() {
    if (Widget* w = targetWidget()) w->setTint(currentTint());
}

void Button::onPointerDown(const PointerEvent&) {
    m_pressed = true;
    refreshTint();
    // Raised last, so listeners already see isPressed() true and the refreshed tint.
    onPress();
}

void Button::onPointerUp(const PointerEvent&) {
    m_pressed = false;
    refreshTint();
    onRelease();
}

void Button::onPointerClick(const PointerEvent&) {
    if (acceptsPointer()) onClick();
}

void Button::onPointerEnter() {
    m_hovered = true;
    refreshTint();
}

void Button::onPointerExit() {
    m_hovered = false;
    refreshTint();
}

} // namespace engine
