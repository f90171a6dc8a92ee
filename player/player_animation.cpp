/*
 * Chooses the character's animation clips and records what the player is doing in
 * m_playerAnimationState. Event methods such as Jump, Slide and JumpLand start a clip and set the
 * state, while CheckRightAnimationPlaying, meant to be called repeatedly, compares state and clip
 * and returns to the run when an action is over. While the state is SUPER_BOOST, lane changes,
 * jumps and slides are ignored. Without an animation component the clip calls do nothing, but the
 * states still change.
 */
#include "player/player_animation.h"

#include "player/player_sounds.h"

#include "progression/mission.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using AS = PlayerAnimation::AnimationState;

PlayerAnimation::PlayerAnimation(engine::GameObject* model, engine::GameObject* /*basket*/,
                                 engine::Component* routineHost) {
    m_PlayerObject = model;
    if (model) {
        playerTransform = model->transform();
        m_PlayerAnimation = model->getComponentInChildren<engine::Animation>(true);
        if (!m_PlayerAnimation)
            engine::Log::warningf("Character model {} has no clip animation", model->name());
    }
    if (routineHost) routineHost->startRoutine(LookBack(m_PlayerAnimation));
}

engine::Animation* PlayerAnimation::Clips() const {
    return m_PlayerAnimation.get();
}

bool PlayerAnimation::playing(std::string_view clip) const {
    engine::Animation* a = Clips();
    return a && a->isPlaying(clip);
}

void PlayerAnimation::play(std::string_view clip) {
    if (engine::Animation* a = Clips()) a->play(clip);
}

void PlayerAnimation::crossFade(std::string_view clip, float seconds) {
    if (engine::Animation* a = Clips()) a->crossFade(clip, seconds);
}

// Turns the head one second after the start if the character is running, then goes back to the run
// a second later. The reference is tested after each wait because the model may be destroyed in
// the meantime.
engine::Routine PlayerAnimation::LookBack(engine::Ref<engine::Animation> clips) {
    co_await engine::waitSeconds(1.0);
    if (!clips) co_return;
    if (clips->isPlaying(RUN)) {
        engine::Log::infof("{}", clips->name());
        clips->crossFade(HEAD_TURN, 0.3f);
    }
    co_await engine::waitSeconds(1.0);
    if (!clips) co_return;
    clips->play(RUN);
}

void PlayerAnimation::CheckRightAnimationPlaying(bool IsOnGround, PlayerState state) {
    // Stored before the early return, so JumpDrop and Stumble also see states that this method
    // does not handle.
    currentPlayerState = state;
    if (state != PlayerState::Running && state != PlayerState::SuperBoost) return;
    startedGrind = false;
    switch (m_playerAnimationState) {
    case AS::RUNNING:
        // Clips that may play over the run are listed here. Any other clip found in this state is
        // replaced by the run.
        if (!playing(RUN) && !playing(HEAD_TURN) && !playing(JUMP_LAND) && !playing(MOVE_LEFT) &&
            !playing(MOVE_RIGHT))
            PlayRun();
        break;
    case AS::FALLING:
        // JUMP_DROP is missing from the list on purpose of the flow: a drop clip still playing on
        // the ground gives way to the run, whereas a jump or slide clip may finish first.
        if (IsOnGround && !playing(RUN) && !playing(HEAD_TURN) && !playing(MOVE_LEFT) &&
            !playing(MOVE_RIGHT) && !playing(JUMP1) && !playing(SLIDE1))
            PlayRun();
        break;
    case AS::SLIDING:
        if (IsOnGround && !playing(SLIDE1)) PlayRun();
        break;
    case AS::STUMBLE_LEFT:
    case AS::STUMBLE_RIGHT:
        // One clip serves both stumble states, because Stumble plays STUMBLE_LEFT for either side.
        if (IsOnGround && !playing(STUMBLE_LEFT)) PlayRun();
        break;
    case AS::HELMET_HIT:
        if (IsOnGround && !playing(RUN)) PlayRun();
        break;
    case AS::SUPER_BOOST:
        PlayBoost();
        break;
    default:
        break;
    }
}

// The first call fades to the run even if it is already playing; later calls leave a playing run
// alone. The state becomes RUNNING either way.
void PlayerAnimation::PlayRun() {
    if (!playedStartRun) {
        playedStartRun = true;
        crossFade(RUN, 0.3f);
    } else if (!playing(RUN)) {
        crossFade(RUN, 0.3f);
    }
    m_playerAnimationState = AS::RUNNING;
}

void PlayerAnimation::PlayBoost() {
    if (playing(RUN)) play(RUN);
}

// Leaves m_playerAnimationState unchanged, which is why the running and falling checks tolerate
// the two move clips.
void PlayerAnimation::ChangeLane(bool left, bool IsOnGround) {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    PlayerSounds::Dodge();
    const char* clip = left ? MOVE_LEFT : MOVE_RIGHT;
    engine::Animation* a = Clips();
    if (!a) return;
    if (a->isPlaying(clip)) {
        // A second dodge to the same side starts the clip over instead of letting the first one
        // run out.
        a->rewind(clip);
        a->crossFade(clip, 0.3f);
    } else if (IsOnGround) {
        a->play(clip);
    } else {
        a->crossFade(clip, 0.3f);
    }
}

void PlayerAnimation::Jump() {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    play(JUMP1);
    m_playerAnimationState = AS::JUMPING;
}

void PlayerAnimation::DoubleJump() {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    // Comes after the boost test, so a double jump during a boost earns no mission progress.
    Mission::AddProgressToMissions(MissionType::DoubleJump, 1);
    play(JUMP2);
    m_playerAnimationState = AS::DOUBLE_JUMPING;
}

void PlayerAnimation::Slide(bool /*onBelly*/) {
    if (m_playerAnimationState == AS::SUPER_BOOST) return;
    // Stops whatever is playing first, so the slide does not blend with an earlier clip.
    if (engine::Animation* a = Clips(); a && a->isPlaying()) a->stop();
    crossFade(SLIDE1, 0.3f);
    m_playerAnimationState = AS::SLIDING;
}

void PlayerAnimation::Stumble(bool /*left*/) {
    // Tests the player state saved by the last CheckRightAnimationPlaying, not the animation
    // state.
    if (currentPlayerState == PlayerState::SuperBoost) return;
    m_playerAnimationState = AS::STUMBLE_RIGHT;
    crossFade(STUMBLE_LEFT, 0.3f);
}

void PlayerAnimation::JumpDrop(float velocity, bool IsDead, float distance) {
    if (IsDead || playing(SLIDE1) || playing(JUMP_DROP) || playing(RUN) || playing(JUMP_LAND)) return;
    if (m_playerAnimationState == AS::SUPER_BOOST || m_playerAnimationState == AS::RIDE_DEATH_ROCKET) return;
    if (currentPlayerState != PlayerState::Running && currentPlayerState != PlayerState::SuperBoost) return;
    // The clip needs a real fall: at velocity -3 a distance of 0.5 starts nothing, while 1.0 does.
    // FALLING is set in both cases, so the check above can bring back the run on the ground.
    if (velocity < 0 && distance > 0.75f) crossFade(JUMP_DROP, 0.175f);
    m_playerAnimationState = AS::FALLING;
}

void PlayerAnimation::JumpLand() {
    // A hop too short to start the drop clip gets no landing clip. After a landing the state is
    // RUNNING, whose check lets JUMP_LAND finish.
    if (!playing(JUMP_DROP)) return;
    play(JUMP_LAND);
    m_playerAnimationState = AS::RUNNING;
}

void PlayerAnimation::RampJump() {
    play(RUN);
    m_playerAnimationState = AS::RAMP_JUMP;
}

// The states set here have no case in CheckRightAnimationPlaying, so it does not replace a death
// clip with the run. Obstacle types without a case use HIT_LARGE.
void PlayerAnimation::PlayDeathAnim(ObstacleAnimationType deathAnim) {
    switch (deathAnim) {
    case ObstacleAnimationType::HIT_MOVING:
        PlayerSounds::CarSkid();
        play(HIT_MOVING);
        m_playerAnimationState = AS::HIT_MOVING;
        break;
    case ObstacleAnimationType::HIT_BANANA:
        // Shares the clip and state of HIT_MOVING but leaves out the skid sound.
        play(HIT_MOVING);
        m_playerAnimationState = AS::HIT_MOVING;
        break;
    case ObstacleAnimationType::HIT_DUCK:
        play(HIT_DUCK);
        m_playerAnimationState = AS::HIT_DUCK;
        break;
    case ObstacleAnimationType::HIT_JUMP:
        play(HIT_JUMP);
        m_playerAnimationState = AS::HIT_JUMP;
        break;
    case ObstacleAnimationType::SWIM:
        play(SWIM); // the character swims on
        m_playerAnimationState = AS::HIT_MOVING;
        break;
    default:
        play(HIT_LARGE);
        m_playerAnimationState = AS::HIT_LARGE;
        break;
    }
}

// Setting SUPER_BOOST is what shuts out jumps, slides and lane changes; EndBoost lifts it by going
// back to RUNNING.
void PlayerAnimation::StartBoost() {
    m_playerAnimationState = AS::SUPER_BOOST;
    play(BOOST);
}

void PlayerAnimation::EndBoost() {
    m_playerAnimationState = AS::RUNNING;
    PlayRun();
}

void PlayerAnimation::UpdateAnimationSpeeds(float /*PlayerUpdateTimeMultiplier*/) {
    if (engine::Animation* a = Clips())
        if (engine::AnimationState* s = a->state(RUN)) s->setSpeed(1);
}

// Does not touch m_playerAnimationState, so a clip started here while RUNNING is faded out at the
// next check unless it is one that check accepts. The duration matters only when crossfading.
void PlayerAnimation::PlayPlayerAnimation(std::string_view anim, bool crossfade, float duration) {
    if (crossfade)
        crossFade(anim, duration);
    else
        play(anim);
}

void PlayerAnimation::HelmetHit() {
    m_playerAnimationState = AS::HELMET_HIT;
    play(HELMET_HIT);
}

// Returns to the run once the slide clip is over, but never interrupts a boost or a rocket ride.
void PlayerAnimation::CheckSlide() {
    if (m_playerAnimationState == AS::SUPER_BOOST || m_playerAnimationState == AS::RIDE_DEATH_ROCKET ||
        playing(SLIDE1))
        return;
    PlayRun();
}
