/*
 * Throws a part off its model with a per-frame routine and puts it back at its recorded local
 * pose. IsActive links the two: BreakWithVelocity clears it and starts the flight, ResetPosition
 * sets it, and the routine ends on seeing it set. ResetPosition has to run before the first break,
 * since its first call takes the current pose as the whole one.
 */
#include "track/scenery/breakable_object.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace {

engine::Routine fly(YBBreakableObject* part, engine::Vec3 v, engine::Vec3 w) {
    while (!part->IsActive) {
        co_await engine::nextFrame();
        // A reset may have come during the wait; without this second test the part would take one
        // more step away from its restored pose.
        if (part->IsActive) break;
        float dt = engine::Time::deltaTime();
        engine::Transform* t = part->transform();
        t->setPosition(t->position() + v * dt);
        t->rotate(w * dt, engine::Space::Self);
        v.y -= YBBreakableObject::GRAVITY * dt;
    }
}

} // namespace

engine::Vec3 YBBreakableObject::Position() const {
    return transform()->position();
}

void YBBreakableObject::ResetPosition() {
    if (!m_recorded) {
        m_CachedTransform = transform();
        m_InitialPosition = transform()->localPosition();
        m_InitialRotation = transform()->localEulerAngles();
        m_recorded = true;
    }
    if (engine::Transform* t = m_CachedTransform.get()) {
        t->setLocalPosition(m_InitialPosition);
        t->setLocalEulerAngles(m_InitialRotation);
    }
    IsActive = true;
}

void YBBreakableObject::BreakWithVelocity(const engine::Vec3& velocity) {
    BreakWithVelocity(velocity, engine::VEC3_ZERO);
}

void YBBreakableObject::BreakWithVelocity(const engine::Vec3& velocity, const engine::Vec3& rotVelocity) {
    IsActive = false;
    startRoutine(fly(this, velocity, rotVelocity));
}

void YBBreakableObject::CollectAndReset(engine::GameObject* model,
                                        std::vector<engine::Ref<YBBreakableObject>>& out) {
    out.clear();
    if (!model) return;
    // Made on the first model, at load, with room to spare: the packaged models carry a few breakables.
    thread_local std::vector<YBBreakableObject*> found = [] {
        std::vector<YBBreakableObject*> room;
        room.reserve(32);
        return room;
    }();
    // The list outlives the call, so the previous model's parts are removed first, while its
    // capacity is kept.
    found.clear();
    model->getComponentsInChildren(found, true);
    for (YBBreakableObject* b : found) {
        b->ResetPosition();
        out.emplace_back(b);
    }
}
