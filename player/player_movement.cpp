/*
 * Moves the character by one step: first sideways towards the target lane, then vertically against
 * the ground found by a downward ray, and last the slide timer. m_tilt and m_PlayerJumpHeight
 * carry the motion from step to step and are added whole to the player's Position, so Position
 * must not still hold the previous step's offsets. Landing, ramp launches and slides meet in
 * m_PlayerJumpVelocity, whose sign decides whether the character may settle on the ground. The
 * death-rocket ride replaces the lane step with UpdateTilt and holds its height.
 */
#include "player/player_movement.h"

#include "player/game_player.h"
#include "player/player_animation.h"
#include "player/player_sounds.h"

#include "progression/mission.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {
// Being negative, this speed still passes the "velocity <= 0" landing test in UpdateJump.
constexpr float INSTA_DROP_VELOCITY = GamePlayer::PlayerFallGravity * 3; // -16.199999
}

void PlayerMovement::UpdatePlayerMovement(float dTime, GamePlayer& player, PlayerAnimation* anim,
                                          engine::Animation* /*animation*/) {
    UpdateLean(dTime, player);
    UpdateJump(dTime, player, anim);
    if (m_PlayerSlide > 0 && !player.inPipe) m_PlayerSlide -= GamePlayer::SlideMultiplier * dTime;
}

// The same countdown as at the end of UpdatePlayerMovement; running both in one step would shorten
// the slide twice.
void PlayerMovement::UpdateSlide(float dTime, const GamePlayer& player) {
    if (m_PlayerSlide > 0 && !player.inPipe) m_PlayerSlide -= GamePlayer::SlideMultiplier * dTime;
}

float PlayerMovement::SineMe(float prop) {
    return (std::sin(glm::radians(prop * 180 - 90)) + 1) * 0.5f;
}

bool PlayerMovement::StepLanes(float dTime, float runSpeed) {
    m_TargetTilt = std::clamp(m_TargetTilt, -GamePlayer::TiltRange, GamePlayer::TiltRange);
    // grindMod is added after the clamp, so it can carry the character beyond TiltRange.
    const float goal = m_TargetTilt + grindMod;
    // TiltSpeed holds at a run speed of 0.3; at 0.6 the lane change is twice as quick. The min and
    // max below stop it exactly on the goal, which lets a later call return false.
    const float step = dTime * GamePlayer::TiltSpeed * (runSpeed / 0.3f);
    bool moved = false;
    if (m_tilt < goal) {
        m_tilt = std::min(m_tilt + step, goal);
        moved = true;
    }
    if (goal < m_tilt) {
        m_tilt = std::max(m_tilt - step, goal);
        moved = true;
    }
    return moved;
}

void PlayerMovement::UpdateLean(float dTime, GamePlayer& player) {
    // The death rocket's steering moves once a frame, by the frame time (GamePlayer::CalculateStep).
    if (player.currentPlayerState != PlayerState::DeathRocket &&
        !StepLanes(dTime, TempData::PlayerRunSpeed)) {
        player.checkSides = false;
    }
    TempData::CameraZRotation = m_tilt * -10;
    // The whole offset, not the change since the last step.
    player.Position.x += m_tilt;
}

void PlayerMovement::UpdateTilt(float dTime) {
    const float reading = engine::Input::acceleration().x * 7.3f * 3;
    // Smooths the sensor: each call closes a dTime share of the difference, and the clamp keeps a
    // long frame from overshooting.
    m_GliderTilt += (reading - m_GliderTilt) * std::clamp(dTime, 0.0f, 1.0f);
    m_GliderTilt = std::clamp(m_GliderTilt, -GamePlayer::TiltRange, GamePlayer::TiltRange);
    const float gap = std::fabs(m_tilt - m_GliderTilt);
    // Moves at most 6 units a second: with a gap of 0.5 and a frame of 0.02 the share is 0.24, a
    // move of 0.12. The test on gap prevents a division by zero.
    if (gap > 0) m_tilt += (m_GliderTilt - m_tilt) * std::min(6 * dTime / gap, 1.0f);
}

void PlayerMovement::AngleBike(const Vec3& feet) {
    // Sums the clearance under a front and a rear point. Standing on flat ground, each ray travels
    // 0.6 and adds 0.2, giving 0.4; CheckRampJump's limit of 1 is passed once the feet are more
    // than 0.3 up. A ray that misses adds nothing.
    rampDistanceToGround = 0;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(feet + Vec3(0, 0, frontOffset) + Vec3(0, 0.6f, 0), {0, -1, 0}, 1000,
                                 GamePlayer::m_BreakableLayerMask, hit)) {
        rampDistanceToGround += hit.distance - upOffset;
        frontWheelHit = hit.point;
    }
    if (engine::Physics::raycast(feet + Vec3(0, 0, -backOffset) + Vec3(0, 0.6f, 0), {0, -1, 0}, 1000,
                                 GamePlayer::m_BreakableLayerMask, hit)) {
        rampDistanceToGround += hit.distance - upOffset;
        backWheelHit = hit.point;
        m_RampCheckRayCast = hit;
    }
}

void PlayerMovement::CheckRampJump(GamePlayer& player, PlayerAnimation* anim, bool onRamp) {
    if (rampDistanceToGround > 1) {
        // Latched until the clearance falls back to 1 or less, so one flight gives at most one
        // launch.
        if (!jumped) {
            jumped = true;
            if (wasOnRamp) {
                m_PlayerJumpVelocity = 5;
                if (anim) anim->RampJump();
                player.resetTime();
            }
        }
    } else {
        jumped = false;
    }
    // Stored last, because the test above needs the surface of the previous step: at the launch
    // the ray may already be past the ramp.
    wasOnRamp = onRamp;
}

void PlayerMovement::UpdateJump(float dTime, GamePlayer& player, PlayerAnimation* anim) {
    engine::Transform* model = player.PlayerTransform.get();
    const Vec3 m = model ? model->position() : player.Position;
    // Starting the ray RAY_HEIGHT above the feet lets it find the surface even when the feet have
    // sunk a little below it.
    playerPosAtJump = Vec3(m.x, m.y, player.Position.z) + Vec3(0, GamePlayer::RAY_HEIGHT, 0);
    m_GroundHit = engine::Physics::raycast(playerPosAtJump, {0, -1, 0}, 1000,
                                           GamePlayer::m_BreakableLayerMask, m_GroundRayCast);
    // With no ground below, the jump stands still: height and speed keep their values and
    // Position.y gets no height.
    if (!m_GroundHit) return;

    const engine::RaycastHit hit = m_GroundRayCast;
    const float d = hit.distance;
    if (player.IsOnGround()) grindMod = 0;
    AngleBike(playerPosAtJump - Vec3(0, GamePlayer::RAY_HEIGHT, 0));
    engine::Transform* ground = hit.transform.get();
    const bool onRamp = ground && (ground->compareTag("Ramp") || ground->compareTag("MegaRamp"));
    // Must come before the landing test, since a launch sets a positive speed that sends this same
    // step into the airborne branch.
    CheckRampJump(player, anim, onRamp);

    const float feet = d - GamePlayer::RAY_HEIGHT;
    // The speed test lets a jump leave the ground while IsOnGround still holds. This branch also
    // runs on each standing step, so OnJumpLanded is called repeatedly, not just at touchdown.
    if ((feet <= 0 || player.IsOnGround()) && m_PlayerJumpVelocity <= 0) {
        m_PlayerJumpVelocity = player.ShouldInstaDrop() ? INSTA_DROP_VELOCITY : 0;
        m_PlayerJumpHeight = hit.point.y;
        player.OnJumpLanded(ground, hit);
    } else {
        m_PlayerJumpHeight += m_PlayerJumpVelocity * dTime * GamePlayer::JumpSpeedMod;
        if (feet < -0.1f || m_PlayerJumpHeight < hit.point.y) {
            m_PlayerJumpHeight = hit.point.y;
            // A rising character keeps its speed when the ground catches up with it, as on a
            // slope.
            if (m_PlayerJumpVelocity <= 0)
                m_PlayerJumpVelocity = player.ShouldInstaDrop() ? INSTA_DROP_VELOCITY : 0;
            player.OnJumpLanded(ground, hit);
        } else if (!(player.currentPlayerState == PlayerState::DeathRocket && m_PlayerJumpVelocity <= 0)) {
            m_PlayerJumpVelocity += dTime * GamePlayer::PlayerJumpGravity * GamePlayer::JumpSpeedMod;
        }
    }
    player.Position.y += m_PlayerJumpHeight;
    if (anim) anim->JumpDrop(m_PlayerJumpVelocity, player.currentPlayerState == PlayerState::Dead, feet);
    if (feet > 1) player.canJumpLand = true;
}

void PlayerMovement::OnSlide(PlayerAnimation* anim, bool onBelly) {
    // Allows a new slide when the old one has nearly run out. The strong downward speed set below
    // also cuts a jump short.
    if (m_PlayerSlide > 0.2f) return;
    PlayerSounds::Slide();
    m_PlayerSlide = 1.5f;
    m_PlayerJumpVelocity = -10;
    engine::Transform* ground = m_GroundRayCast.transform.get();
    if (anim && ground && ground->gameObject()->layer() == GamePlayer::WALKABLE_LAYER &&
        ground->compareTag("Road"))
        anim->Slide(onBelly);
    Mission::AddProgressToMissions(MissionType::Slide, 1);
    Mission::AddProgressToMissions(MissionType::JumpSlide, 1);
}

// Uses up the request flag and returns true just on the call that starts the ride; while a ride is
// on, the flag is left alone.
bool PlayerMovement::CheckDeathRocket(PlayerState& state, PlayerAnimation* /*anim*/) {
    if (state == PlayerState::DeathRocket || !TempData::ShouldDeathRocket) return false;
    TempData::ShouldDeathRocket = false;
    state = PlayerState::DeathRocket;
    return true;
}
