/*
 * Advances a linear factor between 0 and 1 and lets each subclass apply the eased result to its
 * own property. Begin resets the run, reads the current value as the start, then calls start;
 * Update uses up the delay, moves the factor and ends in finish. Direction only changes the sign
 * of the step, so from and to keep their places when playing in reverse.
 */
#include "engine/ui/tweener.h"

#include "engine/core/time.h"
#include "engine/ui/widget.h"

#include <algorithm>

namespace engine {

namespace {

// Exact at both ends: from + (to - from) * 1 need not give back to in floating point.
template <typename T> T blend(const T& from, const T& to, float f) {
    if (f >= 1.0f) return to;
    if (f <= 0.0f) return from;
    return from + (to - from) * f;
}

} // namespace

void Tweener::ResetToBeginning() {
    // The start depends on the direction, so set the direction before resetting.
    m_factor = m_forward ? 0.0f : 1.0f;
    m_delayLeft = delay;
    sample(m_factor);
}

void Tweener::sample(float f) {
    apply(evaluateEase(ease, std::clamp(f, 0.0f, 1.0f)));
}

// Keeps the factor and the remaining delay, so a tween reversed midway turns back from where it
// is. After a finished run, playing the same way again needs ResetToBeginning first, or it ends at
// the next update.
void Tweener::play(bool forward) {
    m_forward = forward;
    setEnabled(true);
}

void Tweener::start() {
    setEnabled(true);
    // The value lands now; the end is reported at the next update, so listeners added after Begin hear it.
    if (duration <= 0.0f && m_delayLeft <= 0.0f) sample(m_forward ? 1.0f : 0.0f);
}

void Tweener::finish() {
    m_factor = m_forward ? 1.0f : 0.0f;
    sample(m_factor);
    // Disabled before the signal, so a listener may start this tweener again without it being
    // switched off afterwards.
    setEnabled(false);
    onFinished();
}

void Tweener::Update() {
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (m_delayLeft > 0.0f) {
        // Time left over from the delay goes to the tween: 0.05 of delay and a step of 0.08 leave
        // 0.03.
        const float used = std::min(m_delayLeft, dt);
        m_delayLeft -= used;
        dt -= used;
        if (m_delayLeft > 0.0f) return;
    }
    // Must come before the division by duration below.
    if (duration <= 0.0f) {
        finish();
        return;
    }
    m_factor += (m_forward ? dt : -dt) / duration;
    if (m_forward ? m_factor >= 1.0f : m_factor <= 0.0f) {
        finish();
        return;
    }
    sample(m_factor);
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, const Vec3& localPosition) {
    TweenPosition* t = beginOn<TweenPosition>(go, duration);
    // Read before start, which may already write the end value.
    t->from = go->transform()->localPosition();
    t->to = localPosition;
    t->start();
    return t;
}

void TweenPosition::apply(float f) {
    transform()->setLocalPosition(blend(from, to, f));
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, const Vec3& localScale) {
    TweenScale* t = beginOn<TweenScale>(go, duration);
    t->from = go->transform()->localScale();
    t->to = localScale;
    t->start();
    return t;
}

void TweenScale::apply(float f) {
    transform()->setLocalScale(blend(from, to, f));
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Vec3& localEulerDegrees) {
    TweenRotation* t = beginOn<TweenRotation>(go, duration);
    t->from = go->transform()->localEulerAngles();
    t->to = localEulerDegrees;
    t->start();
    return t;
}

void TweenRotation::apply(float f) {
    transform()->setLocalEulerAngles(blend(from, to, f));
}

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
    TweenAlpha* t = beginOn<TweenAlpha>(go, duration);
    const Widget* w = go->getComponent<Widget>();
    // Without a widget nothing is faded, but the tween still runs its time and reports its end.
    t->from = w ? w->alpha() : 1.0f;
    t->to = alpha;
    t->start();
    return t;
}

void TweenAlpha::apply(float f) {
    if (Widget* w = getComponent<Widget>()) w->setAlpha(blend(from, to, f));
}

} // namespace engine
