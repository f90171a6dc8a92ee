// Slider: a value between a minimum and a maximum, set by pressing and dragging along the widget's
// width (left is the minimum) or in code; onValueChanged runs whenever the value changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer_listener.h"

namespace engine {

class Slider : public Component, public PointerListener {
public:
    static constexpr const char* TYPE_NAME = "Slider";

    engine::OwnedSignal<Slider, float> onValueChanged;

    float value() const { return m_value; }
    // Clamped to the range (rounded when whole numbers); raises onValueChanged when it changed.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    // A range with max below min is swapped; the value is clamped into the new range.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool whole);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(m_min + (m_max - m_min) * t); }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { m_interactable = interactable; }

    void onPointerDown(const PointerEvent& e) override { followPointer(e.position); }
    void onPointerDrag(const PointerEvent& e) override { followPointer(e.position); }
    bool acceptsPointer() const override { return m_interactable && isActiveAndEnabled(); }
    bool wantsDrag() const override { return true; }

private:
    float constrain(float v) const;
    void followPointer(Vec2 screenPoint);

    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
};

} // namespace engine
