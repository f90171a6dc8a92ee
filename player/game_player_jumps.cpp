// The player's jumps, ground contacts and the ground check.
#include "player/game_player.h"

#include "player/player_sounds.h"

#include "track/scenery/no_jump_zone.h"

#include "progression/mission.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/ribbon_trail.h"

using engine::Vec3;

namespace {
// The activity test lets IsOnGround ask for the end on each airborne check without ending a trail
// that has already stopped.
void endTrail(engine::RibbonTrail* trail) {
    if (trail && trail->isActive()) trail->end();
}
} // namespace

// Decides from the last ground ray hit, not from a new ray, and stores the answer in onSlide as a
// side effect. A missing playerMovement, no ground hit or a hit without a transform all give
// false.
bool GamePlayer::ShouldInstaDrop() {
    engine::Transform* ground = playerMovement && playerMovement->m_GroundHit
                                    ? playerMovement->m_GroundRayCast.transform.get()
                                    : nullptr;
    onSlide = ground && ground->compareTag("Slide");
    return onSlide;
}

// Without playerMovement the player counts as grounded and onSlide stays as it was. Otherwise this
// refreshes onSlide through ShouldInstaDrop and ends the trail when airborne, so it is more than a
// query.
bool GamePlayer::IsOnGround() {
    if (!playerMovement) return true;
    const bool slide = ShouldInstaDrop();
    // The ray may be longer on slides: a hit 0.6 below counts as ground on a "Slide" surface but
    // as air elsewhere.
    const bool grounded =
        playerMovement->m_GroundHit && playerMovement->m_GroundRayCast.distance <= (slide ? 0.75f : 0.56f);
    if (!grounded) endTrail(trailEmmiter.get());
    return grounded;
}

// A press becomes a ground jump, a double jump or a buffered jump. The double jump needs both the
// powerup flag and canDoubleJump, which is spent here and given back by OnJumpLanded.
void GamePlayer::OnJump() {
    if (!playerMovement || !playerPowerups) return;
    const bool grounded = IsOnGround();
    if (grounded || (playerPowerups->CanDoubleJump && canDoubleJump)) {
        PlayerSounds::Jump();
        endTrail(trailEmmiter.get());
        // Returning before any force is applied means a press inside a zone does not use up the
        // double jump.
        if (PlayerTransform && NoJumpZone::IsInNoJumpZone(PlayerTransform->position())) {
            engine::Log::info("Was in no jump zone!");
            return;
        }
        if (grounded) {
            ApplyJumpForce(false, 1);
        } else {
            ApplyJumpForce(true, 1);
            canDoubleJump = false;
        }
        if (gameCamera) gameCamera->SetJumpUp(true);
    } else if (playerMovement->m_PlayerJumpVelocity < 0) {
        // Reached in the air with no double jump left, and only while falling. OnJumpLanded turns
        // the entry into a jump at touchdown; a press while still rising is dropped.
        m_ActionQueue.push_back({QueueableAction::QueueableActionType::JUMP, engine::Time::time()});
    }
}

// Shared by ground, double, buffered and spring jumps. It uses playerMovement unchecked, so the
// pointer must be set before the call.
void GamePlayer::ApplyJumpForce(bool doubleJump, float jumpMod) {
    timeInAir = 0;
    endTrail(trailEmmiter.get());
    const float v = jumpMod * PlayerJumpForce;
    // The jump raises the velocity to v but never lowers it: with v at 10, a velocity of -4
    // becomes 10 while 12 stays 12.
    if (playerMovement->m_PlayerJumpVelocity < v) playerMovement->m_PlayerJumpVelocity = v;
    playerMovement->m_PlayerSlide = 0;
    if (playerAnim) {
        if (doubleJump)
            playerAnim->DoubleJump();
        else
            playerAnim->Jump();
    }
    PlayerSounds::Jump();
    // Buffered and spring jumps pass false as well, so they count here. Double jumps are counted
    // in PlayerAnimation::DoubleJump instead.
    if (!doubleJump) {
        Mission::AddProgressToMissions(MissionType::Jumps, 1);
        Mission::AddProgressToMissions(MissionType::JumpSlide, 1);
    }
}

// Handles a touchdown in order of priority: death rocket, buffered jump, spring, water, then
// ordinary ground. The first two return early and so leave canJumpLand unchanged.
void GamePlayer::OnJumpLanded(engine::Transform* rayTran, const engine::RaycastHit& hit) {
    canDoubleJump = true;
    if (currentPlayerState == PlayerState::DeathRocket) {
        timeInAir = 0;
        return;
    }
    if (!m_ActionQueue.empty()) {
        // The newest buffered jump happens on touchdown.
        m_ActionQueue.pop_back();
        ApplyJumpForce(false, 1);
        return;
    }
    if (rayTran && rayTran->compareTag("Spring")) {
        // canSpring blocks a second launch until ResetSpring has waited half a second.
        if (canSpring) {
            ApplyJumpForce(false, SpringMultiplyer);
            canSpring = false;
            Mission::AddProgressToMissions(MissionType::UseSlides, 1);
            startRoutine(ResetSpring());
        }
    } else if (rayTran && rayTran->compareTag("Water") && currentPlayerState != PlayerState::SuperBoost) {
        // Set before KillPlayer so that the swim animation is already chosen when the kill runs.
        // An invincible player is not killed but still makes the splash.
        deathAnim = ObstacleAnimationType::SWIM;
        if (engine::GameObject* shadow = m_PlayerShadow.get()) shadow->setActive(false);
        if (!TempData::IsInvincible) KillPlayer(false, rayTran, true);
        for (auto& ref : SplashParticles)
            if (engine::ParticleSystem* splash = ref.get()) {
                splash->transform()->setPosition(hit.point);
                splash->play();
            }
    } else if (currentPlayerState != PlayerState::Dead) {
        // Water under a super boost also arrives here and is treated as solid ground. canJumpLand
        // is cleared below, so the landing effects do not repeat on later contacts until it is set
        // again.
        if (canJumpLand) {
            PlayerSounds::Land(timeInAir);
            PlaySplash(hit.point, 1);
            for (auto& ref : SprayParticles)
                if (engine::ParticleSystem* spray = ref.get()) spray->stop(true);
            if (playerAnim) playerAnim->JumpLand();
        }
        engine::RibbonTrail* trail = trailEmmiter.get();
        if (!trail || !trail->isActive()) {
            const bool sliding =
                playerAnim && playerAnim->m_playerAnimationState == PlayerAnimation::AnimationState::SLIDING;
            EmitTrail(20, sliding ? -0.18f : 0.0f);
        }
    }
    canJumpLand = false;
    // Cleared last because PlayerSounds::Land above needs the time spent in the air.
    timeInAir = 0;
}

engine::Routine GamePlayer::ResetSpring() {
    // This local lives in the routine's own frame, which outlasts the awaited CountedWait, so the
    // pointer passed to it stays valid.
    bool aborted = false;
    co_await CountedWait(0.5f, &aborted);
    if (!aborted) canSpring = true;
}

// Waits for an amount of playing time by adding up frame times. Paused frames pass without
// counting, and any state other than Playing or Pause sets the flag and ends the wait. With frames
// of 0.125 s, a wait of 0.5 s takes four playing frames.
engine::Routine GamePlayer::CountedWait(float seconds, bool* aborted) {
    float counted = 0;
    while (counted < seconds) {
        co_await engine::endOfFrame();
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) {
            *aborted = true;
            co_return;
        }
        if (TempData::GameState != GameState::Pause) counted += engine::Time::deltaTime();
    }
}

bool GamePlayer::CheckFutureGrind() const {
    engine::Transform* model = PlayerTransform.get();
    if (!model) return false;
    engine::RaycastHit hit;
    // The ray starts one unit up and one unit further along z, then runs 4 down, so it covers
    // heights from 1 above to 3 below the player's position.
    return engine::Physics::raycast(model->position() + Vec3(0, 1, 1), {0, -1, 0}, 4,
                                    engine::Physics::ALL_LAYERS, hit) &&
           hit.transform && hit.transform->compareTag("Grind");
}

// Follows a curving rail by casting a ray to the right and comparing where it hits with the target
// tilt. Nothing changes in the air or when the ray misses.
void GamePlayer::CheckGrindCurve() {
    engine::Transform* model = PlayerTransform.get();
    if (!model || !playerMovement || !IsOnGround()) return;
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(model->position() + PLAYER_RAY_OFFSET_GRIND, Vec3Right(), 100,
                                  m_GrindCurveCheckCollisionMask, hit))
        return;
    PlayerMovement& move = *playerMovement;
    // Within 0.75 of the target only grindMod changes: a hit at 0.49 gives x = 0.5, so with a
    // target of 0 grindMod becomes 0.5. A hit at 0.99 gives x = 1.0, which moves the target up by
    // one TiltRange.
    const float x = hit.point.x + 0.01f;
    if (x < move.m_TargetTilt - 0.75f)
        move.m_TargetTilt -= TiltRange;
    else if (x > move.m_TargetTilt + 0.75f)
        move.m_TargetTilt += TiltRange;
    // Taken after the target may have moved, so it is the offset from the new target.
    move.grindMod = x - move.m_TargetTilt;
}
