/*
 * Holds a value in a range and lets the pointer set it. Pointer positions become a 0..1 fraction,
 * then a value, and end in setValue, which constrains it and raises the signal only on a change.
 */
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

float Slider::constrain(float v) const {
    // std::clamp would let NaN through, so any non-finite input becomes the minimum.
    if (!std::isfinite(v)) v = m_min;
    v = std::clamp(v, m_min, m_max);
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float value) {
    const float v = constrain(value);
    if (v == m_value) return;
    // Stored before the signal, so listeners that call value() read the new one.
    m_value = v;
    onValueChanged(m_value);
}

void Slider::setValueWithoutNotify(float value) {
    m_value = constrain(value);
}

void Slider::setRange(float minValue, float maxValue) {
    if (maxValue < minValue) std::swap(minValue, maxValue);
    m_min = minValue;
    m_max = maxValue;
    // Passes the old value through the new range: 8 in 0..5 becomes 5 and notifies.
    setValue(m_value);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    setValue(m_value);
}

float Slider::normalizedValue() const {
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::followPointer(Vec2 p) {
    const Widget* w = getComponent<Widget>();
    if (!w) return;
    const UiRect r = w->screenRect();
    if (r.size.x <= 0.0f) return;
    setNormalizedValue(std::clamp((p.x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

} // namespace engine
