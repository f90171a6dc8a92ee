/*
 * All waiting and running tweens live in one vector of a single shared instance. The starter
 * methods fill in a Tween and pass it to add, which retires any rival and stores it; update then
 * takes each one through advance, which calls begin once and apply on every step after the delay.
 * Finishing, replacing or cancelling only sets the dead flag, and update removes flagged entries
 * after its loop, so indexes hold while callbacks run. Only clear empties the list at once.
 */
#include "engine/tween/tween_system.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in floats miss a round duration by a few ulps; without this a one-second tween at
// 60 frames a second would end one frame late.
constexpr double END_TOLERANCE = 1e-5;
} // namespace

TweenSystem::TweenSystem() {
    m_tweens.reserve(256);
}

TweenSystem& TweenSystem::instance() {
    static TweenSystem s_instance;
    return s_instance;
}

TweenSystem::Property TweenSystem::slotOf(Property p) {
    if (p == Property::LocalPosition) return Property::Position;
    if (p == Property::LocalRotation) return Property::Rotation;
    return p;
}

// params is taken by reference because its callback is moved out; the starter methods pass their
// own by-value copy.
TweenId TweenSystem::add(Tween tween, TweenParams& params) {
    tween.id = m_nextId++;
    // The unsigned counter wraps to 0 after its largest value, and 0 is reserved for "no tween".
    if (m_nextId == 0) m_nextId = 1;
    tween.delay = std::max(0.0f, params.delay);
    tween.duration = params.duration;
    tween.ease = params.ease;
    tween.unscaled = params.unscaledTime;
    tween.onComplete = std::move(params.onComplete);
    // Rivals end now, even if the new tween still has a delay to wait out. moveLocalTo ends a
    // running moveTo on the same object but leaves a rotateTo alone. Ownerless tweens are skipped,
    // since their shared id 0 would make them all match.
    if (tween.ownerId != 0)
        for (Tween& other : m_tweens)
            if (!other.dead && other.ownerId == tween.ownerId &&
                slotOf(other.property) == slotOf(tween.property) && other.channel == tween.channel)
                other.dead = true;

    // Copied because the tween is moved into the list below. A tween completed at once never
    // enters the list, so its id is valid but isRunning is false for it.
    const TweenId id = tween.id;
    if (tween.delay <= 0 && tween.duration <= 0) {
        // Nothing to wait for: the end value now, and the callback with it.
        begin(tween);
        apply(tween, 1);
        if (tween.onComplete) tween.onComplete();
        return id;
    }
    m_tweens.push_back(std::move(tween));
    return id;
}

TweenId TweenSystem::addTransform(Transform* target, Property property, TweenParams& params,
                                  const Vec3& toVec, const Quat& toRot) {
    if (!target) return 0;
    Tween t;
    t.property = property;
    t.owner = target->gameObject();
    // The id is kept beside the reference because it outlives the object: advance can then tell an
    // owner that is gone from one that never existed.
    t.ownerId = target->gameObject()->instanceId();
    t.transform = target;
    t.toVec = toVec;
    t.toRot = toRot;
    return add(std::move(t), params);
}

TweenId TweenSystem::moveTo(Transform* target, const Vec3& p, TweenParams params) {
    return addTransform(target, Property::Position, params, p, {});
}
TweenId TweenSystem::moveLocalTo(Transform* target, const Vec3& p, TweenParams params) {
    return addTransform(target, Property::LocalPosition, params, p, {});
}
TweenId TweenSystem::rotateTo(Transform* target, const Quat& q, TweenParams params) {
    return addTransform(target, Property::Rotation, params, {}, q);
}
TweenId TweenSystem::rotateTo(Transform* target, const Vec3& eulerDegrees, TweenParams params) {
    // Only the final orientation counts, not the number of turns: 370 degrees about an axis gives
    // the same tween as 10.
    return addTransform(target, Property::Rotation, params, {}, quatFromEuler(eulerDegrees));
}
TweenId TweenSystem::rotateLocalTo(Transform* target, const Quat& q, TweenParams params) {
    return addTransform(target, Property::LocalRotation, params, {}, q);
}
TweenId TweenSystem::scaleTo(Transform* target, const Vec3& s, TweenParams params) {
    return addTransform(target, Property::Scale, params, s, {});
}

TweenId TweenSystem::valueTo(GameObject* owner, float from, float to, std::function<void(float)> setter,
                             TweenParams params, int channel) {
    // apply calls the setter without testing it, so an empty one is refused here.
    if (!setter) return 0;
    Tween t;
    t.property = Property::Value;
    t.channel = channel;
    t.owner = owner;
    t.ownerId = owner ? owner->instanceId() : 0;
    t.fromValue = from;
    t.toValue = to;
    t.setValue = std::move(setter);
    return add(std::move(t), params);
}

TweenId TweenSystem::colorTo(GameObject* owner, const Color& from, const Color& to,
                             std::function<void(const Color&)> setter, TweenParams params, int channel) {
    if (!setter) return 0;
    Tween t;
    t.property = Property::Color;
    t.channel = channel;
    t.owner = owner;
    t.ownerId = owner ? owner->instanceId() : 0;
    t.fromColor = from;
    t.toColor = to;
    t.setColor = std::move(setter);
    return add(std::move(t), params);
}

// Takes the start value from the transform. Value and colour tweens have no transform and keep the
// start values they were given.
void TweenSystem::begin(Tween& t) {
    t.started = true;
    Transform* tr = t.transform.get();
    if (!tr) return;
    switch (t.property) {
    case Property::Position:
        t.fromVec = tr->position();
        break;
    case Property::LocalPosition:
        t.fromVec = tr->localPosition();
        break;
    case Property::Rotation:
        t.fromRot = tr->rotation();
        break;
    case Property::LocalRotation:
        t.fromRot = tr->localRotation();
        break;
    case Property::Scale:
        t.fromVec = tr->localScale();
        break;
    default:
        break;
    }
}

// At the end the target is used directly, because from + (to - from) * e can miss it by rounding.
// Before that, a value going from 2 to 6 with EaseIn at progress 0.5 has e = 0.25 and is set to 3.
void TweenSystem::apply(Tween& t, float progress) {
    const bool end = progress >= 1;
    const float e = end ? 1.0f : evaluateEase(t.ease, progress);
    auto vec = [&] { return end ? t.toVec : t.fromVec + (t.toVec - t.fromVec) * e; };
    auto rot = [&] { return end ? t.toRot : glm::slerp(t.fromRot, t.toRot, e); };
    Transform* tr = t.transform.get();
    switch (t.property) {
    case Property::Position:
        if (tr) tr->setPosition(vec());
        break;
    case Property::LocalPosition:
        if (tr) tr->setLocalPosition(vec());
        break;
    case Property::Rotation:
        if (tr) tr->setRotation(rot());
        break;
    case Property::LocalRotation:
        if (tr) tr->setLocalRotation(rot());
        break;
    case Property::Scale:
        if (tr) tr->setLocalScale(vec());
        break;
    case Property::Value:
        t.setValue(end ? t.toValue : t.fromValue + (t.toValue - t.fromValue) * e);
        break;
    case Property::Color:
        t.setColor(end ? t.toColor : Color::lerp(t.fromColor, t.toColor, e));
        break;
    }
}

bool TweenSystem::advance(Tween& t, float dt) {
    if (t.ownerId != 0) {
        GameObject* owner = t.owner.get();
        if (!owner || owner->isDestroyPending()) {
            t.dead = true;
            return false;
        }
        // Leaving before the time is added is what pauses the tween, delay included.
        if (!owner->activeInHierarchy()) return false;
    }
    t.elapsed += double(dt);
    if (t.elapsed < double(t.delay) - END_TOLERANCE) return false;
    if (!t.started) begin(t);
    // Time beyond the delay counts towards the run: with a delay of 0.5 and a duration of 1, an
    // elapsed time of 0.75 gives progress 0.25.
    const double run = t.elapsed - double(t.delay);
    // The duration test also keeps the division below from dividing by zero.
    if (t.duration <= 0 || run >= double(t.duration) - END_TOLERANCE) {
        apply(t, 1);
        t.dead = true;
        return true;
    }
    // END_TOLERANCE can start a tween just before its delay is over, which makes run slightly
    // negative, hence the lower bound of 0.
    apply(t, float(std::max(0.0, run) / double(t.duration)));
    return false;
}

void TweenSystem::update(float deltaTime, float unscaledDeltaTime) {
    // Tweens added by a callback during this step wait for the next frame.
    // A callback may also clear the list.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count && i < m_tweens.size(); ++i) {
        // A callback earlier in this pass may have cancelled or replaced this tween.
        if (m_tweens[i].dead) continue;
        Tween& t = m_tweens[i];
        if (advance(t, t.unscaled ? unscaledDeltaTime : deltaTime) && t.onComplete) {
            // The callback is moved to a local because running it may reallocate or empty
            // m_tweens, which would destroy the function during its own call. t must not be used
            // after that call.
            auto done = std::move(t.onComplete);
            done(); // may add tweens: m_tweens may have moved
        }
    }
    std::erase_if(m_tweens, [](const Tween& t) { return t.dead; });
}

bool TweenSystem::isRunning(TweenId id) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(),
                       [id](const Tween& t) { return t.id == id && !t.dead; });
}

// Does not run the completion callback, and an unknown id changes nothing. The entry stays in the
// list, flagged, until the next update.
void TweenSystem::cancel(TweenId id) {
    for (Tween& t : m_tweens)
        if (t.id == id) t.dead = true;
}

// Covers value and colour tweens too, since they carry the same owner id as transform tweens.
void TweenSystem::cancelAll(GameObject* owner) {
    if (!owner) return;
    for (Tween& t : m_tweens)
        if (t.ownerId == owner->instanceId()) t.dead = true;
}

// Shrinks the list immediately, which is why the loop in update checks the current size on every
// pass.
void TweenSystem::clear() {
    m_tweens.clear();
}

int TweenSystem::runningCount() const {
    // Flagged entries may still be in the list, so its size alone would count too many.
    return int(std::count_if(m_tweens.begin(), m_tweens.end(), [](const Tween& t) { return !t.dead; }));
}

} // namespace engine
