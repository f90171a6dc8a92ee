// GameCamera: places the follow camera's look-at target ("Camera Lookat") each frame of a run: in the
// middle lane, at the height of the ground the character runs on rather than of its jumps, pushed forward
// in the last seconds of a super boost, above and behind the character. Made anew for each run.
#pragma once

#include "player/player_state.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>

namespace engine {
class Transform;
}
class ZXManagedObject;
class csSmoothFollow;

class GameCamera {
public:
    GameCamera();
    ~GameCamera();
    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;

    std::unique_ptr<ZXManagedObject> cameraTarget;
    engine::Ref<engine::Transform> cameraTran;
    float playerHeight = 0;
    float m_CurrentCameraHeight = 0;
    bool jumpUp = false;
    float slideMod = 0;
    engine::Vec3 BoostMod{0, 0, 0};
    float bridgeMod = 0;
    static constexpr float runningFOV = 45;
    float currentFOV = 45;
    float camHeight = 0;
    engine::Vec3 HILL_TARGET{-0.34f, -0.06f, 1.58f};
    engine::Vec3 currentHill{0, 0, 0};
    engine::Vec3 HILL_CAMERA_ROTATION{0, -13, 0};
    engine::Vec3 currentHillCameraRotation{0, 0, 0};
    engine::Vec3 RAMP_START_TARGET{0, -1.3f, 0};
    engine::Vec3 currentRampStartCamera{0, 0, 0};
    engine::Vec3 GRIND_TARGET{0, 0, 0};
    engine::Vec3 currentGrind{0, 0, 0};
    engine::Vec3 GRIND_CAMERA_ROTATION{0, 5, 0};
    engine::Vec3 currentGrindCameraRotation{0, 0, 0};
    float GRIND_CAM_HEIGHT = 0.5f;
    float currentGrindCamHeight = 0;
    static constexpr float HILL_CAM_SPEED = 3;
    static constexpr float RAMP_START_CAM_SPEED = 1;
    static constexpr float GRIND_CAM_ROTATION_SPEED = 3;
    static constexpr float GRIND_CAM_POS_SPEED = 1;
    static constexpr float GRIND_CAM_HEIGHT_SPEED = 1;
    bool m_UsingCameraLevels = true;
    float prevGround = 0;

    void CreateNewCameraTarget(engine::Transform* PlayerTransform);
    void UpdatePosition(const engine::Vec3& Position, const engine::Quat& newRotation, bool IsOnGround,
                        float m_PlayerSlide, float dTime, PlayerState currentState,
                        csSmoothFollow* smoothFollow, bool inPipe, bool onSlide);
    void SetJumpUp(bool up) { jumpUp = up; }
    void Translate(const engine::Vec3& translateBy);
    void Cleanup();

    void UpdateCameraForHill(float dTime, bool onHill);
    void UpdateCameraForRampStart(float dTime, bool onRampStart);
    void UpdateCameraForGrind(float dTime, bool isGrinding);

    engine::Transform* Target() const { return cameraTran.get(); }
};
