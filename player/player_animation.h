// PlayerAnimation: plays the character model's clips for one run (running, lane changes, jumps, falls
// and landings, slides, stumbles, crashes, the super boost) and returns to the run clip when an action
// is over. Made anew for each run by the player.
#pragma once

#include "player/player_state.h"

#include "track/level/level_enums.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string_view>

namespace engine {
class Animation;
class Component;
class GameObject;
class Transform;
} // namespace engine

class PlayerAnimation {
public:
    // Scoped, so enumerators such as HIT_LARGE, HELMET_HIT and STUMBLE_LEFT can share their names
    // with the clip constants below: AnimationState::HIT_LARGE is a state, while plain HIT_LARGE
    // is a clip name.
    enum class AnimationState : int {
        RUNNING = 0,
        RAMP_RUNNING = 1,
        JUMPING = 2,
        DOUBLE_JUMPING = 3,
        FALLING = 4,
        SLIDING = 5,
        HIT_LARGE = 6,
        HIT_MOVING = 7,
        HIT_JUMP = 8,
        HIT_DUCK = 9,
        STUMBLE_LEFT = 10,
        STUMBLE_RIGHT = 11,
        HELMET_HIT = 12,
        RAMP_JUMP = 13,
        SUPER_BOOST = 14,
        RIDE_DEATH_ROCKET = 15,
    };

    // Several actions share one clip, so the name of the playing clip does not tell which action
    // is on: BOOST, SWIM and RUN are all "run". Code that must tell them apart needs
    // m_playerAnimationState, not the clip.
    static constexpr const char* RUN = "run";
    static constexpr const char* RUN_START = "run";
    static constexpr const char* RAMP_RUN = "run";
    static constexpr const char* RAMP_JUMP = "run";
    static constexpr const char* HELMET_HIT = "run";
    static constexpr const char* SWIM = "run";
    static constexpr const char* BOOST = "run";
    static constexpr const char* MOVE_LEFT = "turn left";
    static constexpr const char* MOVE_RIGHT = "turn right";
    static constexpr const char* JUMP1 = "jump1";
    static constexpr const char* JUMP2 = "jump2";
    static constexpr const char* JUMP3 = "jump3";
    static constexpr const char* JUMP_DROP = "drop";
    // Three names for a single clip: a choice among them shows the same motion for as long as the
    // strings are equal.
    static constexpr const char* SLIDE1 = "slide1";
    static constexpr const char* SLIDE2 = "slide1";
    static constexpr const char* SLIDE3 = "slide1";
    static constexpr const char* HIT_LARGE = "crash1";
    static constexpr const char* HIT_MOVING = "crash1";
    static constexpr const char* HIT_JUMP = "crash1";
    static constexpr const char* HIT_DUCK = "crash1";
    static constexpr const char* STUMBLE_LEFT = "stumble";
    static constexpr const char* STUMBLE_RIGHT = "stumble";
    static constexpr const char* JUMP_LAND = "jump land";
    static constexpr const char* HEAD_TURN = "headturn";
    static constexpr const char* RIDE_DEATH_ROCKET = "DeathRocketRide";
    static constexpr const char* START_DEATH_ROCKET = "DeathRocketStart";
    static constexpr const char* END_DEATH_ROCKET = "DeathRocketEnd";

    bool playedStartRun = false;
    bool startedGrind = false;
    AnimationState m_playerAnimationState = AnimationState::RUNNING;
    engine::Ref<engine::GameObject> m_PlayerObject;
    engine::Ref<engine::Animation> m_PlayerAnimation;
    PlayerState currentPlayerState = PlayerState::Running;
    engine::Ref<engine::Transform> playerTransform;

    // The look-back routine runs on routineHost (the run controller); none: no look-back.
    PlayerAnimation(engine::GameObject* model, engine::GameObject* basket, engine::Component* routineHost);

    void CheckRightAnimationPlaying(bool IsOnGround, PlayerState currentState);
    void PlayRun();
    void PlayBoost();
    void ChangeLane(bool left, bool IsOnGround);
    void Jump();
    void DoubleJump();
    // PlayerMovement::OnSlide calls this only when the last ground ray found a Road surface on the
    // walkable layer, so a slide can run its timer without its clip.
    void Slide(bool onBelly);
    void Stumble(bool left);
    // PlayerMovement::UpdateJump calls this on each step that finds ground below, standing or
    // airborne, so it has to bear repeated calls. distance is the height of the feet above the
    // ground, measured before the step's move; it can be slightly negative.
    void JumpDrop(float m_PlayerJumpVelocity, bool IsDead, float distance);
    void JumpLand();
    // Comes from PlayerMovement::CheckRampJump, once per launch, just after the upward speed is
    // set.
    void RampJump();
    void PlayDeathAnim(ObstacleAnimationType deathAnim);
    void StartBoost();
    void EndBoost();
    void UpdateAnimationSpeeds(float PlayerUpdateTimeMultiplier);

    // Kept for callers that may come.
    void PlayPlayerAnimation(std::string_view anim, bool crossfade, float duration);
    void HelmetHit();
    void CheckSlide();
    // Changes the state alone and starts no clip, so the model keeps what it is playing until
    // another call changes it.
    void StopHelicopter() { m_playerAnimationState = AnimationState::RUNNING; }
    void StartDeathRocket() {}
    void StopDeathRocket() {}

    // The model's clip component; none when the model has gone.
    engine::Animation* Clips() const;

private:
    bool playing(std::string_view clip) const;
    void play(std::string_view clip);
    void crossFade(std::string_view clip, float seconds);
    // Static, with its own Ref to the clips, so a suspended routine holds no pointer to this
    // object, which lives for one run only.
    static engine::Routine LookBack(engine::Ref<engine::Animation> clips);
};
