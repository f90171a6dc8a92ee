/*
 * Moves a camera each frame, either along a one-second blend to a fixed pose or behind a target
 * with damped turning and distance. SetLerp starts the blend, which has priority in Step until it
 * ends.
 */
#include "track/camera/smooth_follow.h"

#include "foundation/temp_data.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace {
// Frame times summed in floats can fall a hair short of a whole second (120 frames of 1/120 do); the
// move must still end on the frame that completes its second.
constexpr float LERP_END = 1.0f - 1e-4f;
} // namespace

void csSmoothFollow::Start() {
    m_Transform = transform();
    m_Distance = TargetDistance;
    m_Height = height;
}

// Starts from the current pose, so a call during a blend begins a new one from there. InCutscene
// stays true until Step finishes the blend.
void csSmoothFollow::SetLerp(const engine::Vec3& LerpPos, const engine::Vec3& Rotation) {
    engine::Transform* t = transform();
    startLerpPos = t->position();
    startLerpRot = t->rotation();
    lerpPos = LerpPos;
    lerpRot = engine::quatFromEuler(Rotation);
    lerpTime = 0;
    lerping = true;
    TempData::InCutscene = true;
}

void csSmoothFollow::LateUpdate() {
    Step(engine::Time::deltaTime());
}

void csSmoothFollow::Step(float deltaTime) {
    engine::Transform* self = m_Transform ? m_Transform.get() : transform();
    if (lerping) {
        lerpTime += deltaTime;
        // Elapsed seconds serve directly as the blend factor: 0.25 s is a quarter of the way.
        float f = lerpTime >= LERP_END ? 1.0f : engine::clamp01(lerpTime);
        self->setPositionAndRotation(glm::mix(startLerpPos, lerpPos, f),
                                     glm::slerp(startLerpRot, lerpRot, f));
        // On the last frame the code goes on to follow the target; without one the camera stays at
        // the end pose.
        if (lerpTime < LERP_END) return;
        lerping = false;
        TempData::InCutscene = false;
    }
    engine::Transform* t = target.get();
    if (!t) return;

    float yaw = engine::lerpAngle(self->eulerAngles().y, t->eulerAngles().y, rotationDamping * deltaTime);
    m_Distance = engine::lerp(m_Distance, TargetDistance, distanceDamping * deltaTime);
    // The cap comes after the easing, so MaxDistance holds even while the distance is still
    // settling.
    m_Distance = std::min(m_Distance, MaxDistance);

    engine::Vec3 back = engine::quatFromEuler(engine::Vec3(0, yaw, 0)) * engine::VEC3_FORWARD * m_Distance;
    engine::Vec3 position = t->position() - back;
    m_Height = heightDamping > 0 ? engine::lerp(m_Height, height, std::min(1.0f, heightDamping * deltaTime))
                                 : height;
    position.y += m_Height;
    self->setPosition(position);
    self->lookAt(t->position());
}
