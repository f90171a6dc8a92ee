// PlayerMovement: the sideways and vertical motion of the character for one run: the three lanes, jumps
// and gravity, landing on the ground found by a ray, slides, ramp launches and the death-rocket ride's
// steering. QueueableAction: a buffered jump request.
#pragma once

#include "player/player_state.h"

#include "engine/core/math.h"
#include "engine/physics/physics.h"

class GamePlayer;
class PlayerAnimation;

namespace engine {
class Animation;
}

class QueueableAction {
public:
    enum class QueueableActionType : int { JUMP = 0 };
    QueueableActionType Type = QueueableActionType::JUMP;
    float TimeOfArrival = 0;
};

class PlayerMovement {
public:
    bool wasOnRamp = false;
    engine::RaycastHit m_GroundRayCast;
    bool m_GroundHit = false; // whether the last ground ray hit anything
    engine::RaycastHit m_RampCheckRayCast;
    float backOffset = 0.1f;
    float frontOffset = 0.5f;
    float upOffset = 0.4f;
    engine::Vec3 backWheelHit{0, 0, 0}, frontWheelHit{0, 0, 0};
    float rampDistanceToGround = 0;
    bool jumped = false;
    float m_PlayerJumpHeight = 0;
    float m_PlayerJumpVelocity = 0;
    engine::Vec3 playerPosAtJump{0, 0, 0};
    float m_PlayerSlide = 0;
    float m_tilt = 0;
    float m_TargetTilt = 0;
    float m_GliderTilt = 0;
    float grindMod = 0;

    void UpdatePlayerMovement(float dTime, GamePlayer& player, PlayerAnimation* anim,
                              engine::Animation* animation);
    void OnSlide(PlayerAnimation* anim, bool onBelly);
    bool CheckDeathRocket(PlayerState& state, PlayerAnimation* anim);
    void EndDeathRocket() {}
    void UpdateSlide(float dTime, const GamePlayer& player);
    static float SineMe(float prop);

    // The lane step alone: m_tilt towards the target; false when it did not move.
    bool StepLanes(float dTime, float runSpeed);

    // The death rocket's steering, once a frame with the frame time.
    void UpdateTilt(float frameTime);

private:
    void UpdateLean(float dTime, GamePlayer& player);
    void UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* anim);
    void AngleBike(const engine::Vec3& feet);
    void CheckRampJump(GamePlayer& player, PlayerAnimation* anim, bool onRamp);
};
