// TweenSystem: moves, turns and scales transforms, and drives float or colour values through a setter,
// over a duration after a delay, along an easing curve, on scaled or unscaled time.
//
// - A new tween of the same property on the same object replaces the running one (no callback for it);
//   a world and a local tween of the position (or the rotation) count as the same property.
// - The end value is set exactly when the duration is reached, then the completion callback runs.
// - A duration of zero or less applies the end value at once (after the delay, if any).
// - A tween whose object is inactive in the hierarchy waits, delay included, and goes on when the object is
//   active again. A destroyed object ends its tweens without their callbacks.
// - Transform tweens start from where the transform stands when their delay is over.
// Stepped once per frame after the routines (TweenEngineSystem), or by update() directly.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class Transform;

struct TweenParams {
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool unscaledTime = false;
    std::function<void()> onComplete = nullptr;
};

using TweenId = uint32_t; // 0 is never a tween

class TweenSystem {
public:
    static TweenSystem& instance();

    TweenId moveTo(Transform* target, const Vec3& worldPosition, TweenParams params);
    TweenId moveLocalTo(Transform* target, const Vec3& localPosition, TweenParams params);
    TweenId rotateTo(Transform* target, const Quat& worldRotation, TweenParams params);
    TweenId rotateTo(Transform* target, const Vec3& worldEulerDegrees, TweenParams params);
    TweenId rotateLocalTo(Transform* target, const Quat& localRotation, TweenParams params);
    TweenId scaleTo(Transform* target, const Vec3& localScale, TweenParams params);
    // owner may be null (the tween then never waits and is never replaced); channel tells apart several
    // value tweens of one owner.
    TweenId valueTo(GameObject* owner, float from, float to, std::function<void(float)> setter,
                    TweenParams params, int channel = 0);
    TweenId colorTo(GameObject* owner, const Color& from, const Color& to,
                    std::function<void(const Color&)> setter, TweenParams params, int channel = 0);

    bool isRunning(TweenId id) const;
    void cancel(TweenId id);
    void cancelAll(GameObject* owner);
    void clear();
    int runningCount() const;

    void update(float deltaTime, float unscaledDeltaTime);

private:
    enum class Property : uint8_t { Position, LocalPosition, Rotation, LocalRotation, Scale, Value, Color };
    struct Tween {
        TweenId id = 0;
        Property property = Property::Value;
        int channel = 0;
        uint32_t ownerId = 0; // instance id, 0 without owner
        Ref<GameObject> owner;
        Ref<Transform> transform;
        Vec3 fromVec{0}, toVec{0};
        Quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
        Color fromColor, toColor;
        float fromValue = 0, toValue = 0;
        std::function<void(float)> setValue;
        std::function<void(const Color&)> setColor;
        std::function<void()> onComplete = nullptr;
        float delay = 0, duration = 0;
        double elapsed = 0;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool started = false;
        bool dead = false;
    };

    TweenSystem();
    // World and local tweens of one transform write the same value, so they share one slot.
    static Property slotOf(Property p);
    TweenId add(Tween tween, TweenParams& params);
    TweenId addTransform(Transform* target, Property property, TweenParams& params, const Vec3& toVec,
                         const Quat& toRot);
    void begin(Tween& t);
    void apply(Tween& t, float progress);
    // Runs the tween one step; true when it has just finished.
    bool advance(Tween& t, float dt);

    std::vector<Tween> m_tweens;
    TweenId m_nextId = 1;
};

} // namespace engine
