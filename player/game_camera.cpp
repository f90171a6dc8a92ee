/*
 * Keeps one scene object, the look-at target, placed for the smooth-follow camera to track.
 * CreateNewCameraTarget makes it, and UpdatePosition then gives it an absolute rotation and place
 * in each step. Translate and the hill, ramp and grind methods only add local offsets, so they
 * have to come after UpdatePosition in a step or their shift is overwritten. The eased offsets are
 * kept between calls, so each effect fades in and out instead of jumping.
 */
#include "player/game_camera.h"

#include "track/camera/smooth_follow.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"
#include "foundation/zx_managed_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace {
constexpr float FAST_RATE = 6;
constexpr float SLOW_FACTOR = 0.6f;
constexpr float FOLLOW_HEIGHT = 0.89f;

// The clamp keeps a long frame from overshooting: with a speed of 3 and a frame of 0.5 s, t would
// be 1.5 and is cut to 1, which lands exactly on b.
engine::Vec3 lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f));
}
} // namespace

GameCamera::GameCamera() = default;

GameCamera::~GameCamera() = default;

void GameCamera::CreateNewCameraTarget(engine::Transform* PlayerTransform) {
    engine::GameObject* go = engine::GameObject::create("Camera Lookat");
    cameraTarget = std::make_unique<ZXManagedObject>(go);
    cameraTarget->setName("Camera Lookat");
    cameraTran = go->transform();
    const engine::Vec3 base = PlayerTransform ? PlayerTransform->position() : engine::Vec3(0, 0, 0);
    go->transform()->setPosition(base + engine::Vec3(0, 0.25f, -0.1f));
}

void GameCamera::UpdatePosition(const engine::Vec3& Position, const engine::Quat& newRotation,
                                bool IsOnGround, float /*m_PlayerSlide*/, float dTime,
                                PlayerState /*currentState*/, csSmoothFollow* smoothFollow, bool /*inPipe*/,
                                bool /*onSlide*/) {
    engine::Transform* t = cameraTran.get();
    if (!t) return;
    // The rotation is set first because the shifts below are in the target's own space and so
    // follow the running direction.
    t->setRotation(newRotation);
    camHeight = 0;

    if (m_UsingCameraLevels) {
        float h = 0;
        // At 60 steps a second this is 6 * 0.0167 * 0.6, about 0.06, so the camera closes some 6%
        // of the height gap in each step.
        float rate = FAST_RATE * dTime * SLOW_FACTOR;
        if (jumpUp) {
            h = playerHeight;
            jumpUp = false;
        } else if (IsOnGround) {
            // Both heights are noted on the ground, so that a later jump can hold the camera at
            // this level.
            playerHeight = prevGround = Position.y;
            h = Position.y;
        } else if (Position.y < prevGround) {
            // Falling below the ground last stood on: follow down quickly.
            playerHeight = h = Position.y;
            rate = FAST_RATE * dTime;
        } else {
            // In the air above the last ground the camera stays at that ground's height, so a jump
            // does not make it bob.
            playerHeight = h = prevGround;
        }
        m_CurrentCameraHeight += (h - m_CurrentCameraHeight) * glm::clamp(rate, 0.0f, 1.0f);
        t->setPosition({Position.x, m_CurrentCameraHeight, Position.z});
    } else {
        t->setPosition(Position);
    }

    const float s = TempData::SuperBoostTime;
    // The push is 0.8 until 2 seconds are left, then shrinks to nothing at 1.5. With 1.75 left it
    // is 0.25 * 2 * 0.8 = 0.4, and at 2 both formulas agree.
    if (s > 2)
        BoostMod = {0, 0, 0.8f};
    else if (s > 1.5f)
        BoostMod = {0, 0, (s - 1.5f) * 2 * 0.8f};
    else
        BoostMod = {0, 0, 0};
    t->translate(BoostMod, engine::Space::Self);

    const engine::Vec3 forward(0, 0, 1), up(0, 1, 0);
    // Together this is 2.6 back and 2.25 up. Slide and bridge may lower it by at most 1.7, so the
    // target stays at least 0.55 above the followed point.
    t->translate(forward * 0.4f + up * 1.0f + up * std::max(slideMod + bridgeMod, -1.7f) +
                     engine::Vec3(0, 1.25f, -3),
                 engine::Space::Self);

    currentFOV += (runningFOV - currentFOV) * glm::clamp(dTime, 0.0f, 1.0f);
    if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = currentFOV;
    if (smoothFollow) smoothFollow->height = camHeight + FOLLOW_HEIGHT;
}

void GameCamera::Translate(const engine::Vec3& translateBy) {
    if (engine::Transform* t = cameraTran.get()) t->translate(translateBy, engine::Space::Self);
}

void GameCamera::Cleanup() {
    // The object goes back to the pool when there is a pooling manager and is destroyed otherwise.
    // A second call finds no target and does nothing.
    if (cameraTarget) {
        if (engine::GameObject* go = cameraTarget->object()) {
            if (PoolingManager::Manager)
                PoolingManager::Recycle(go);
            else
                engine::destroy(go);
        }
    }
    cameraTarget.reset();
    cameraTran.reset();
}

void GameCamera::UpdateCameraForHill(float dTime, bool onHill) {
    engine::Transform* t = cameraTran.get();
    // The easing runs even without a target, so the offsets stay in step with onHill.
    currentHill = lerp(currentHill, onHill ? HILL_TARGET : engine::Vec3(0), dTime);
    currentHillCameraRotation = lerp(currentHillCameraRotation,
                                     onHill ? HILL_CAMERA_ROTATION : engine::Vec3(0), dTime * HILL_CAM_SPEED);
    if (!t) return;
    t->translate(currentHill, engine::Space::Self);
    t->rotate(currentHillCameraRotation, engine::Space::Self);
}

void GameCamera::UpdateCameraForRampStart(float dTime, bool onRampStart) {
    currentRampStartCamera = lerp(currentRampStartCamera, onRampStart ? RAMP_START_TARGET : engine::Vec3(0),
                                  dTime * RAMP_START_CAM_SPEED);
    if (engine::Transform* t = cameraTran.get()) t->translate(currentRampStartCamera, engine::Space::Self);
}

void GameCamera::UpdateCameraForGrind(float dTime, bool isGrinding) {
    currentGrind =
        lerp(currentGrind, isGrinding ? GRIND_TARGET : engine::Vec3(0), dTime * GRIND_CAM_POS_SPEED);
    currentGrindCameraRotation =
        lerp(currentGrindCameraRotation, isGrinding ? GRIND_CAMERA_ROTATION : engine::Vec3(0),
             dTime * GRIND_CAM_ROTATION_SPEED);
    const float goal = isGrinding ? GRIND_CAM_HEIGHT : 0.0f;
    currentGrindCamHeight +=
        (goal - currentGrindCamHeight) * glm::clamp(dTime * GRIND_CAM_HEIGHT_SPEED, 0.0f, 1.0f);
    camHeight += currentGrindCamHeight;
    if (engine::Transform* t = cameraTran.get()) {
        t->translate(currentGrind, engine::Space::Self);
        t->rotate(currentGrindCameraRotation, engine::Space::Self);
    }
}
