// Tweeners: components that move a value of their object from `from` to `to` over a duration along an
// ease curve, while enabled: position, scale, rotation (local Euler angles) and a widget's group alpha.
//
// Begin(object, duration, to) gets or adds the tweener on the object, starts it from the current value
// and enables it. The end value lands exactly; then the tweener disables itself and onFinished runs.
// PlayForward / PlayReverse set the direction and enable; ResetToBeginning puts the factor back at the
// start of the current direction and applies it.
// A tweener added by hand plays its from and to at once: set them first, or disable it until needed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/tween/ease.h"

namespace engine {

class Tweener : public Component {
public:
    engine::OwnedSignal<Tweener> onFinished;

    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = true;

    float factor() const { return m_factor; }
    bool forward() const { return m_forward; }

    void PlayForward() { play(true); }
    void PlayReverse() { play(false); }
    void ResetToBeginning();
    // Applies the tween at a factor in [0, 1] without changing its state.
    void sample(float factor);

    void Update() override;

protected:
    virtual void apply(float easedFactor) = 0;
    template <typename T> static T* beginOn(GameObject* go, float duration) {
        T* t = go->getComponent<T>();
        if (!t) t = go->addComponent<T>();
        t->duration = duration;
        t->m_factor = 0.0f;
        t->m_forward = true;
        t->m_delayLeft = t->delay;
        return t;
    }
    // Enables; with no duration the end value is applied at once.
    void start();

private:
    void play(bool forward);
    void finish();

    float m_factor = 0.0f;
    float m_delayLeft = 0.0f;
    bool m_forward = true;
};

class TweenPosition final : public Tweener {
public:
    static constexpr const char* TYPE_NAME = "TweenPosition";
    Vec3 from{0.0f}, to{0.0f}; // local position
    static TweenPosition* Begin(GameObject* go, float duration, const Vec3& localPosition);

protected:
    void apply(float f) override;
};

class TweenScale final : public Tweener {
public:
    static constexpr const char* TYPE_NAME = "TweenScale";
    Vec3 from{1.0f}, to{1.0f};
    static TweenScale* Begin(GameObject* go, float duration, const Vec3& localScale);

protected:
    void apply(float f) override;
};

class TweenRotation final : public Tweener {
public:
    static constexpr const char* TYPE_NAME = "TweenRotation";
    Vec3 from{0.0f}, to{0.0f}; // local Euler degrees, blended angle by angle
    static TweenRotation* Begin(GameObject* go, float duration, const Vec3& localEulerDegrees);

protected:
    void apply(float f) override;
};

// Drives the group alpha of the object's widget.
class TweenAlpha final : public Tweener {
public:
    static constexpr const char* TYPE_NAME = "TweenAlpha";
    float from = 1.0f, to = 1.0f;
    static TweenAlpha* Begin(GameObject* go, float duration, float alpha);

protected:
    void apply(float f) override;
};

} // namespace engine
