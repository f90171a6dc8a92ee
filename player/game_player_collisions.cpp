// The player against the track: the forward collision check and its outcomes, pipes, side walls and
// stumbles; death, the death rocket, the super boost, the revive and the end of a run.
#include "player/game_player.h"

#include "player/player_sounds.h"
#include "player/runner_menus.h"

#include "track/run/cell.h"
#include "track/run/daily_word_seam.h"
#include "track/run/run_controller.h"
#include "track/scenery/obstacle_override.h"

#include "progression/mission.h"
#include "progression/wallet.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/shapes.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/ribbon_trail.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vec3;

namespace {

// Makes a tile or object name fit for the analytics value by turning spaces, colons and hyphens
// into underscores, so "Pipe Long-2" becomes "Pipe_Long_2". Other characters pass through
// unchanged.
std::string deathTileName(std::string_view s) {
    std::string out(s);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == ' ' || c == ':' || c == '-'; }, '_');
    return out;
}

engine::Transform* parentOf(engine::Transform* t) {
    return t ? t->parent() : nullptr;
}

// Rays and overlap tests return the transform that carries the collider, while tags such as "Pipe"
// and "SlideStart" are looked up one level above it. A null transform or one without a parent
// gives false, so callers can pass a missed probe straight in.
bool parentTagged(engine::Transform* t, std::string_view tag) {
    engine::Transform* p = parentOf(t);
    return p && p->compareTag(tag);
}

// Falls back to destroying the object when no pooling manager exists. Null is ignored, which lets
// CleanupPlayerObjects run again after its references have been reset.
void recycle(engine::GameObject* object) {
    if (!object) return;
    if (PoolingManager::Manager)
        PoolingManager::Recycle(object);
    else
        engine::destroy(object);
}

} // namespace

// --- Forward collisions ----------------------------------------------------------------------------

void GamePlayer::CalculateForwardCollisionForPosition(const Vec3& p) {
    // IsSuperBoosting marks a boost request that RequestSuperBoost has not yet consumed. Until
    // then the whole pass is skipped, and previousPlayerPos keeps its old value.
    if (TempData::IsSuperBoosting || !playerMovement) return;
    csTibbetRun* run = tibbetRunClass.get();
    PlayerMovement& move = *playerMovement;
    const bool sliding = move.m_PlayerSlide > 0;
    const int32_t mask = sliding ? m_SlidingCollisionMask : m_ForwardCollisionMask;
    // While the runner is rising, the probes start 0.25 higher, so low obstacles he is jumping
    // over do not count as hit.
    const Vec3 lift = move.m_PlayerJumpVelocity > 0 ? Vec3(0, 0.25f, 0) : Vec3(0, 0, 0);
    const Vec3 forward = Vec3Forward();

    const bool isProtected = currentPlayerState == PlayerState::DeathRocket ||
                             currentPlayerState == PlayerState::SuperBoost ||
                             TempData::InvincibilityTimeRemaining > 0;
    // In a protected state obstacles are ignored, but slide starts still put the runner into a
    // slide. previousPlayerPos is kept current here, so the first normal pass afterwards sweeps
    // just the latest step and not the whole protected stretch.
    if (isProtected) {
        previousPlayerPos = p;
        const Vec3 probe = p + PLAYER_RAY_OFFSET + lift;
        engine::Transform* t = run ? run->CheckIfCollides(probe) : nullptr;
        if (!t && engine::Physics::raycast(probe, forward, 1000, mask, m_FrontRayCast))
            t = m_FrontRayCast.transform.get();
        if (parentTagged(t, "SlideStart")) {
            move.OnSlide(playerAnim.get(), true);
            engine::Log::info("slide start");
        }
        return;
    }

    // The zero vector stands for "no previous position". Without this, the first pass of a run
    // would sweep a path from the world origin to the runner.
    if (previousPlayerPos == Vec3(0, 0, 0)) previousPlayerPos = p;
    bool hitBoth = true;
    // In the middle of a lane change the centre probe alone does not prove a full crash. A second
    // probe, further ahead and on the side he moves towards, must also find something; otherwise
    // hitBoth is false and CheckFrontRayTran turns the contact into a stumble. Once the tilt is
    // within 0.15 of its target, the centre hit is enough.
    if (std::fabs(move.m_tilt - move.m_TargetTilt) > 0.15f)
        hitBoth = run &&
                  run->CheckIfCollides(p + (m_MovingLeft ? PLAYER_RAY_OFFSET_LEFT : PLAYER_RAY_OFFSET_RIGHT) +
                                       Vec3(0, 0, 0.9f) + lift);

    const Vec3 q = p + PLAYER_RAY_OFFSET;
    // This length includes the probe offset, so it is above zero even when the runner has not
    // moved. Facing +z, a move from z 10 to 10.3 puts q at 10.35 and gives about 0.36. The ray
    // below starts at 10.05: a wall at 10.5 is 0.15 from q and counts, while one at 10.8 is 0.45
    // away and is left for a later pass.
    const float travelled = glm::length(previousPlayerPos - q);
    // An overlap at the new position is tested first. The ray from the previous position runs only
    // when that finds nothing, and catches thin obstacles that were stepped over between two
    // passes.
    if (engine::Transform* t = run ? run->CheckIfCollides(q + lift) : nullptr) {
        CheckFrontRayTran(t, true, hitBoth);
    } else if (engine::Physics::raycast(previousPlayerPos + PLAYER_RAY_OFFSET + lift, forward, 1000, mask,
                                        m_FrontRayCast)) {
        if (m_FrontRayCast.distance < 0.2f || glm::length(m_FrontRayCast.point - q) < travelled)
            CheckFrontRayTran(m_FrontRayCast.transform.get(), true, hitBoth);
    }

    // The sliding mask drops slidables and springs, so a second ray with the forward mask looks
    // for pipes that the first one may have passed through. It records the pipe without calling
    // CheckFrontRayTran, so sliding into one causes neither a crash nor a stumble here.
    if (sliding) {
        engine::RaycastHit hit;
        if (engine::Physics::raycast(previousPlayerPos + PLAYER_RAY_OFFSET, forward, 1000,
                                     m_ForwardCollisionMask, hit) &&
            (hit.distance < 0.1f || glm::length(hit.point - q) < travelled) &&
            parentTagged(hit.transform.get(), "Pipe")) {
            inPipe = true;
            pipeCollider = hit.transform->getComponent<engine::BoxCollider>();
        }
    }
    previousPlayerPos = p;
}

// Sorts a contact in two stages. Springs, pipes entered on the ground and slide starts first get
// their own effect and clear canHarm. Then a full contact becomes a crash, and a partial one
// (hitBoth false) becomes a stumble, unless canHarm is false or the tag is harmless or a grind.
void GamePlayer::CheckFrontRayTran(engine::Transform* t, bool canHarm, bool hitBoth) {
    if (!t) return;
    if (t->compareTag("Spring")) {
        // canSpring stops the same spring from launching the runner again on the following passes,
        // while he is still touching it. canHarm is cleared outside this test, so a spring that
        // does not launch him does not hurt him either.
        if (canSpring) {
            Mission::AddProgressToMissions(MissionType::UseSlides, 1);
            ApplyJumpForce(false, SpringMultiplyer);
            canSpring = false;
            startRoutine(ResetSpring());
        }
        canHarm = false;
    } else if (IsOnGround() && parentTagged(t, "Pipe")) {
        inPipe = true;
        pipeCollider = t->getComponent<engine::BoxCollider>();
        canHarm = false;
    } else if (parentTagged(t, "SlideStart")) {
        if (playerMovement) playerMovement->OnSlide(playerAnim.get(), true);
        canHarm = false;
    }

    if (!t->compareTag("HarmlessObstacle") && hitBoth) {
        deathAnim = ObstacleAnimationType::DEFAULT;
        engine::Transform* hitObject = parentOf(t);
        int sound = 0;
        engine::GameObject* obstacle = hitObject ? hitObject->gameObject() : nullptr;
        // This runs before the canHarm test, so a smashable obstacle reacts to being touched even
        // when the contact does no harm. The override read next picks both the death animation
        // that PlayDeathAnimation plays later and the hit sound.
        if (obstacle)
            if (auto* smash = obstacle->getComponent<SmashObstacle>()) smash->OnHit(true);
        if (auto* over = obstacle ? obstacle->getComponent<ObstacleOverride>() : nullptr) {
            deathAnim = over->animationToPlay;
            sound = static_cast<int>(over->hitSoundToPlay);
        }
        if (!canHarm) return;
        PlayerSounds::ObstacleHit(sound);
        Mission::AddProgressToMissions(MissionType::Crash, 1);
        // Invincibility stops just the death: the sound and the crash mission progress above have
        // already happened. The parent is passed on because its name goes into the "Died" event,
        // with the collider itself as the fallback.
        if (!TempData::IsInvincible) KillPlayer(false, hitObject ? hitObject : t, false);
        return;
    }
    if (t->compareTag("HarmlessObstacle") || t->compareTag("Grind")) return;
    if (canHarm) Stumble(true, true);
}

// Can only end the pipe state; CalculateForwardCollisionForPosition and CheckFrontRayTran start
// it. A collider that is gone, or was not found on the hit object, counts as having left the pipe.
void GamePlayer::CheckInPipe(const Vec3& pos) {
    engine::BoxCollider* box = pipeCollider.get();
    if (!box) {
        inPipe = false;
        return;
    }
    const engine::OrientedBox& b = box->worldBox();
    // The box axes are orthonormal, so the transpose is the inverse rotation and brings the point
    // into the box's own frame, where each coordinate compares directly with a half extent. With a
    // half extent of 2 in z, a local z of 2.05 is outside.
    const Vec3 local = glm::transpose(b.axes) * (pos + Vec3(0, 0, 0.1f) - b.center);
    if (std::fabs(local.x) > b.halfExtents.x || std::fabs(local.y) > b.halfExtents.y ||
        std::fabs(local.z) > b.halfExtents.z)
        inPipe = false;
}

// Looks for a wall on the left with a ray from 0.85 ahead, and if that finds nothing, with one
// from 0.1 behind. A wall closer than 0.2 makes the runner stumble and, if he was moving towards
// it, shifts his target back by one TiltRange. Clearing checkSides marks the side check as done,
// so that one wall does not shift the target again. CheckRight mirrors this with the opposite
// sign.
void GamePlayer::CheckLeft(const Vec3& pos) {
    engine::RaycastHit hit;
    bool found = engine::Physics::raycast(pos + PLAYER_RAY_OFFSET_SIDE, Vec3Left(), 100,
                                          m_SideCheckCollisionMask, hit);
    if (!found)
        found = engine::Physics::raycast(pos + PLAYER_RAY_OFFSET_SIDE2, Vec3Left(), 100,
                                         m_SideCheckCollisionMask, hit);
    if (!found || hit.distance >= 0.2f) return;
    if (m_MovingLeft && playerMovement) playerMovement->m_TargetTilt += TiltRange;
    Stumble(true, true);
    checkSides = false;
}

void GamePlayer::CheckRight(const Vec3& pos) {
    engine::RaycastHit hit;
    bool found = engine::Physics::raycast(pos + PLAYER_RAY_OFFSET_SIDE, Vec3Right(), 100,
                                          m_SideCheckCollisionMask, hit);
    if (!found)
        found = engine::Physics::raycast(pos + PLAYER_RAY_OFFSET_SIDE2, Vec3Right(), 100,
                                         m_SideCheckCollisionMask, hit);
    if (!found || hit.distance >= 0.2f) return;
    if (!m_MovingLeft && playerMovement) playerMovement->m_TargetTilt -= TiltRange;
    Stumble(false, true);
    checkSides = false;
}

void GamePlayer::Stumble(bool leftOrRight, bool playAnim) {
    stumbleRot = 0;
    if (playAnim && playerAnim) playerAnim->Stumble(leftOrRight);
    m_Stumble = 1;
}

void GamePlayer::UpdateStumble() {
    if (m_Stumble <= 0) return;
    const float dt = engine::Time::deltaTime();
    // Stumble sets the strength to 1 and it falls by 2 per second, so the shake lasts half a
    // second. The random angle shrinks with it, from at most 3 either way down to nothing.
    m_Stumble = std::max(0.0f, m_Stumble - 2 * dt);
    const float r = engine::Random::range(-3 * m_Stumble, 3 * m_Stumble);
    // What is stored is the step towards r, not the eased angle, because rotate adds it to the
    // camera's current rotation. At 60 frames per second the factor is 0.25: from 0 with r = 2 the
    // step is 0.5, and with r = 1 on the next frame it is 0.125. The clamp keeps a long frame from
    // overshooting r.
    stumbleRot = (stumbleRot + (r - stumbleRot) * std::clamp(15 * dt, 0.0f, 1.0f)) - stumbleRot;
    if (engine::Camera* cam = engine::Camera::main())
        cam->transform()->rotate({0, stumbleRot, 0}, engine::Space::Self);
}

// --- Death -----------------------------------------------------------------------------------------

void GamePlayer::addPartialCell() {
    // Both the distance and the mission below depend on this running once per run. The product is
    // cut to a whole number: on a tile of length 10, a PlayerTimer of 0.57 would add 5. The limit
    // of 100 is tested after the addition, so the last part of a cell can lift a run over it.
    if (m_partialCellCounted) return;
    m_partialCellCounted = true;
    TempData::AddDistanceToRun(static_cast<int>(TempData::PlayerTimer * DistancePerTile));
    if (TempData::DistanceThisRun <= 100) Mission::AddProgressToMissions(MissionType::DieBefore100, 1);
}

// Tries the outcomes in a fixed order: a forced exit, then the death rocket, then the ordinary
// death. A crash during the rocket clears the obstacles and rebuilds the track instead of killing.
// instantKill skips both rocket branches and leads straight to the death animation, while
// forceDeath works even when the runner is already dead.
void GamePlayer::KillPlayer(bool forceDeath, engine::Transform* hitObject, bool instantKill) {
    if (currentPlayerState == PlayerState::Dead && !forceDeath) return;
    csTibbetRun* run = tibbetRunClass.get();
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (currentPlayerState == PlayerState::DeathRocket && !forceDeath && !instantKill) {
        if (cell) cell->RemoveObstacles();
        if (run) run->DestroyAndCreate(false, false);
        if (playerMovement) playerMovement->m_PlayerSlide = 0;
        return;
    }
    if (forceDeath) {
        // Leaving from the pause menu is no end of a run: nothing is counted or reported.
        m_partialCellCounted = true;
        Mission::ResetOneRunMissions();
        ResetPlayerData();
        DailyWordSeam::seam().SaveDailyTask();
        CleanupPlayerObjects();
        return;
    }
    if (!instantKill && playerMovement &&
        playerMovement->CheckDeathRocket(currentPlayerState, playerAnim.get())) {
        startRoutine(StartRocketUp());
        if (cell) cell->RemoveObstacles();
        if (run) run->DestroyAndCreate(false, false);
        return;
    }
    if (hitObject) {
        const std::string tile = cell && cell->TileDefinition ? cell->TileDefinition->Name : std::string();
        engine::Analytics::instance().logEvent(
            "Died", {{"deathtile", deathTileName(tile) + "_" + deathTileName(hitObject->name())}});
    }
    startRoutine(PlayDeathAnimation());
}

engine::Routine GamePlayer::PlayDeathAnimation() {
    if (engine::GameObject* shadow = m_PlayerShadow.get()) shadow->setActive(false);
    currentPlayerState = PlayerState::Dead;
    if (playerAnim) playerAnim->PlayDeathAnim(deathAnim);
    StopParticalSystems(true);
    if (csTibbetRun* run = tibbetRunClass.get()) run->StopObstacleMovement();
    // CountedWait reports through this pointer. The variable lives in the coroutine's frame, so it
    // stays valid while the routine is suspended. After an abort nothing more may run, or the
    // revive prompt would open over a game that has already left play.
    bool aborted = false;
    co_await CountedWait(1.6f, &aborted);
    if (aborted) co_return;
    // An active resurrection is spent without asking: the cell is marked and the revive starts at
    // once. Otherwise the prompt opens, and OnMenuResurrect starts the same routine from there.
    if (TempData::IsResurrectionActive || TempData::IsSuperResurrectionActive) {
        if (stCell* cell = TempData::PlayerCurrentCell.get()) cell->RezUsedOnCell = true;
        startRoutine(WaitForResurrection());
    } else {
        OpenResurrectionPrompt();
    }
}

// First stage of the death rocket. After 1.25 seconds of counted time it hands over to EndRocket,
// which times the rest of the flight, and gives the runner an upward velocity of 10.
engine::Routine GamePlayer::StartRocketUp() {
    rocketSpeed = 4;
    bool aborted = false;
    co_await CountedWait(1.25f, &aborted);
    if (aborted) co_return;
    startRoutine(EndRocket());
    if (playerMovement) playerMovement->m_PlayerJumpVelocity = 10;
}

// Runs the flight down in stages: 11 seconds of flying, 1.6 nearly halted at speed 0.1, 2 of
// falling, then 1.6 as Dead before the revive or the prompt. Together with StartRocketUp that
// makes 17.45 seconds, not counting pauses.
engine::Routine GamePlayer::EndRocket() {
    bool aborted = false;
    co_await CountedWait(11, &aborted);
    if (aborted) co_return;
    rocketSpeed = 0.1f;
    if (playerMovement) playerMovement->EndDeathRocket();
    co_await CountedWait(1.6f, &aborted);
    if (aborted) co_return;
    if (playerMovement) playerMovement->m_PlayerJumpVelocity = PlayerFallGravity;
    co_await CountedWait(2, &aborted);
    if (aborted) co_return;
    currentPlayerState = PlayerState::Dead;
    co_await CountedWait(1.6f, &aborted);
    if (aborted) co_return;
    if (TempData::IsResurrectionActive || TempData::IsSuperResurrectionActive) {
        if (stCell* cell = TempData::PlayerCurrentCell.get()) cell->RezUsedOnCell = true;
        startRoutine(WaitForResurrection());
    } else {
        OpenResurrectionPrompt();
    }
}

// Consumes the request flag, so each request acts once. At level 1 or below it starts a 15 second
// boost with its own EndSuperBoost routine. At higher levels it adds 5 seconds to the time that
// routine counts down, so 9 seconds left become 14, and no second routine is started.
void GamePlayer::RequestSuperBoost() {
    if (!TempData::IsSuperBoosting) return;
    if (TempData::SuperBoostLevel <= 1) {
        currentPlayerState = PlayerState::SuperBoost;
        if (playerAnim) playerAnim->StartBoost();
        TempData::SuperBoostTime = 15;
        startRoutine(EndSuperBoost());
    } else {
        TempData::SuperBoostTime += 5;
    }
    TempData::IsSuperBoosting = false;
}

engine::Routine GamePlayer::EndSuperBoost() {
    bool clipEnded = false;
    for (;;) {
        co_await engine::endOfFrame();
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) co_return;
        if (!TempData::IsPaused) TempData::SuperBoostTime -= engine::Time::deltaTime();
        // The closing animation and sound start while 2 seconds remain, and clipEnded keeps them
        // from restarting on every later frame.
        if (TempData::SuperBoostTime <= 2 && !clipEnded) {
            clipEnded = true;
            if (currentPlayerState == PlayerState::SuperBoost) {
                PlayerSounds::StopHeadStart();
                if (playerAnim) playerAnim->EndBoost();
            }
        }
        if (TempData::SuperBoostTime <= 0) {
            // The state is changed only if the boost still holds it, so a runner who has died in
            // the meantime is not set running again.
            if (currentPlayerState == PlayerState::SuperBoost) currentPlayerState = PlayerState::Running;
            co_return;
        }
    }
}

// --- Revive ----------------------------------------------------------------------------------------

void GamePlayer::OpenResurrectionPrompt() {
    m_IsInResurrectionMenu = true;
    RunnerMenus::seam().OpenResurrectionMenu();
}

void GamePlayer::OnMenuResurrect() {
    startRoutine(WaitForResurrection());
}

// Common end of every revive, from the menu or from an active resurrection. After half a second
// under the smoke it undoes what PlayDeathAnimation did: the state returns to Running, and the
// shadow and particle systems come back. ActivatePaidResurrection restores direction, height and
// animation before new cells are requested from the run controller.
engine::Routine GamePlayer::WaitForResurrection() {
    if (engine::ParticleSystem* smoke = m_Smoke.get()) smoke->play();
    bool aborted = false;
    co_await CountedWait(0.5f, &aborted);
    if (aborted) co_return;
    m_IsInResurrectionMenu = false;
    currentPlayerState = PlayerState::Running;
    ActivatePaidResurrection();
    PlayerSounds::Resurrect();
    if (engine::GameObject* shadow = m_PlayerShadow.get()) shadow->setActive(true);
    Mission::AddProgressToMissions(MissionType::Revive, 1);
    if (csTibbetRun* run = tibbetRunClass.get()) run->CreateResurrectionCells();
    StopParticalSystems(false);
    // The crash point is behind: the next collision pass starts from where the character stands now.
    m_historyFromHere = true;
}

void GamePlayer::ActivatePaidResurrection() {
    TempData::IsResurrectionActive = true;
    if (stCell* cell = TempData::PlayerCurrentCell.get()) m_PlayerDirection = cell->CellDirection;
    resetHeight();
    if (playerAnim) playerAnim->m_playerAnimationState = PlayerAnimation::AnimationState::RUNNING;
    RunnerMenus::seam().OnResurrectionUsed();
}

void GamePlayer::OnUsedResurrection() {
    TempData::ResurrectionTimeLeft = 0;
    TempData::IsResurrectionActive = false;
    TempData::IsSuperResurrectionActive = false;
    TempData::ResurrectionCooldownLeft = 4;
}

// Counts the active time down, and the cooldown only while no resurrection is active. Neither
// value is clamped, so both can fall below zero.
void GamePlayer::UpdateResurrectionTimers() {
    const float dt = engine::Time::deltaTime();
    if (TempData::IsResurrectionActive) {
        TempData::ResurrectionTimeLeft -= dt;
        if (TempData::ResurrectionTimeLeft <= 0) {
            // When the time is up, the resurrection ends only in the early part of a cell. At a
            // PlayerTimer of 0.6 the cell is marked and the flag stays set; later calls test again
            // until one finds the timer below 0.3.
            if (TempData::PlayerTimer < 0.3f)
                TempData::IsResurrectionActive = false;
            else if (stCell* cell = TempData::PlayerCurrentCell.get())
                cell->RezUsedOnCell = true;
        }
    }
    if (!TempData::IsResurrectionActive && !TempData::IsSuperResurrectionActive)
        TempData::ResurrectionCooldownLeft -= dt;
}

bool GamePlayer::CanUseResurrect() const {
    return TempData::GameState == GameState::Playing && !TempData::IsResurrectionActive &&
           !TempData::IsSuperResurrectionActive;
}

// --- End of a run ----------------------------------------------------------------------------------

void GamePlayer::SendToDeathMenu() {
    // The crossed part of the last cell counts once, now that the run is really over.
    addPartialCell();
    if (csTibbetRun* run = tibbetRunClass.get()) run->StopObstacleSounds();
    // ResetPlayerData leaves the run's coins, distance and score alone, because SavePlayerData
    // still reads them further down.
    Mission::ResetOneRunMissions();
    ResetPlayerData();
    TempData::HasDoubleCoinsUpgrade = false;
    TempData::GameState = GameState::Death;
    // This must follow ResetPlayerData, which sets the state back to Running.
    currentPlayerState = PlayerState::Dead;
    CleanupPlayerObjects();
    // Reported before the totals are saved, so that the missions' progress is saved with them.
    Mission::AddProgressToMissions(MissionType::PlayGame, 1);
    SavePlayerData();
    RunnerMenus::seam().OnDeathMenuShow();
}

void GamePlayer::ResetPlayerData() {
    TempData::ShouldDeathRocket = false;
    TempData::HelicopterMod = 1;
    TempData::PlayerRunSpeed = 0.3f;
    TempData::IsResurrectionActive = false;
    TempData::IsSuperResurrectionActive = false;
    TempData::InvincibilityTimeRemaining = 0;
    TempData::BoostTimeRemaining = 0;
    TempData::MagnetTimeRemaining = 0;
    TempData::CoinSprint = 0;
    TempData::SprintTimeRemaining = 0;
    TempData::CoinMultiplierTimeRemaining = 0;
    TempData::ScoreMultiplierTimeRemaining = 0;
    TempData::IsSuperBoosting = false;
    TempData::ChavTilesRemaining = 0;
    TempData::ChavTimeUntilAvailable = 10;
    TempData::BoughtResurrectionsThisRun = 0;
    TempData::FreeResurrectionsThisRun = 0;
    TempData::TileForceSpawnList.clear();
    timeRunning = 0;
    if (playerMovement) {
        playerMovement->m_tilt = playerMovement->m_TargetTilt = 0;
        playerMovement->m_PlayerJumpHeight = playerMovement->m_PlayerJumpVelocity = 0;
        playerMovement->m_PlayerSlide = 0;
    }
    Position.y = 0;
    m_Stumble = 0;
    m_IsInResurrectionMenu = false;
    currentPlayerState = PlayerState::Running;
}

void GamePlayer::CleanupPlayerObjects() {
    // The trail is detached before the model is recycled, so that it does not go into the pool or
    // get destroyed along with it.
    if (engine::RibbonTrail* trail = trailEmmiter.get()) trail->transform()->setParent(nullptr);
    recycle(m_PlayerShadow.get());
    // A pooled object lives on and may be handed out again, so the references are dropped here
    // instead of being left pointing at something another owner could be using.
    m_PlayerShadow.reset();
    PlayerShadowTransform.reset();
    if (gameCamera) gameCamera->Cleanup();
    recycle(m_PlayerObject.get());
    m_PlayerObject.reset();
    PlayerTransform.reset();
}

void GamePlayer::SavePlayerData() {
    // The run's coins, totals, word, missions and best score reach the file in one save.
    Wallet::BankRun(TempData::CoinsCollectedOnRun, [] {
        SaveData::SetTotalDistance(SaveData::TotalDistance() + TempData::DistanceThisRun);
        SaveData::SetTotalCoins(SaveData::TotalCoins() + TempData::CoinsCollectedOnRun);
        SaveData::SetMostCoins(std::max(SaveData::MostCoins(), TempData::CoinsCollectedOnRun));
        SaveData::SetFurthestDistance(std::max(SaveData::FurthestDistance(), TempData::DistanceThisRun));
        DailyWordSeam::seam().SaveDailyTask();
        Mission::SaveAll();
        // The comparison is strict: a run that only equals the best score sets no high score flag
        // and logs no event.
        if (SaveData::BestScore() < TempData::ScoreThisRun) {
            SaveData::SetBestScore(TempData::ScoreThisRun);
            TempData::BestScore = static_cast<int>(TempData::ScoreThisRun);
            TempData::HitHighscore = true;
            engine::Analytics::instance().logEvent(
                "new_highscore", {{"highscore", static_cast<int64_t>(TempData::ScoreThisRun)}});
        }
    });
}
