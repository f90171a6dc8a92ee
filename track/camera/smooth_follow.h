// csSmoothFollow: the follow camera of a run. A timed move glides the camera to a start pose in one
// second (the player and the score stand still meanwhile, through TempData::InCutscene); then the camera
// trails its target at a damped yaw and distance, at a height above it, looking at it. The height follows
// `height` at once unless heightDamping is set (the editor's orbit camera eases it as it does the distance).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class csSmoothFollow : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "csSmoothFollow";

    engine::Ref<engine::Transform> target;
    bool lerping = false;
    engine::Vec3 lerpPos{0, 0, 0};
    engine::Quat lerpRot{1, 0, 0, 0};
    engine::Vec3 startLerpPos{0, 0, 0};
    engine::Quat startLerpRot{1, 0, 0, 0};
    float lerpTime = 0;
    float TargetDistance = 0.6f;
    float m_Distance = 0.6f;
    float height = 5;
    float rotationDamping = 3;
    float distanceDamping = 5;
    // Rate at which the height above the target follows `height`; 0 keeps it at `height` every frame.
    float heightDamping = 0;
    float m_Height = 5;
    float MaxDistance = 4;

    void SetNewTarget(engine::Transform* camTarget) { target = camTarget; }
    void SetLerp(const engine::Vec3& LerpPos, const engine::Vec3& Rotation);

    void Start() override;
    void LateUpdate() override;

    // The step after a frame's updates, with that frame's time; LateUpdate passes the engine's.
    void Step(float deltaTime);

private:
    engine::Ref<engine::Transform> m_Transform;
};
