/*
 * Drives the runner from scene start to death. CreatePlayer builds the camera, movement, power-up
 * and animation helpers for a run, and OnUpdate does nothing until they exist. In each frame the
 * time is cut into small steps that set speed and then place, after which the path covered is
 * sampled for coins, power-ups and obstacles. TempData::PlayerTimer ties these together: it is the
 * progress through the current cell, raised by UpdateRunSpeed, turned into a place by
 * UpdatePosition, and set back by UpdateDistance when it reaches 1 and the next cell takes over.
 * Swipes arrive as events and only change targets that later steps follow.
 */
#include "player/game_player.h"

#include "player/hat_controller.h"
#include "player/input_manager.h"
#include "player/player_sounds.h"
#include "player/runner_menus.h"
#include "player/tutorial_gate.h"

#include "foundation/test_run_switches.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/camera/smooth_follow.h"
#include "track/run/cell.h"
#include "track/run/character_catalogue.h"
#include "track/run/coin_formations.h"
#include "track/run/coin_pool.h"
#include "track/run/run_controller.h"

#include "progression/mission.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/ribbon_trail.h"
#include "engine/resources/resources.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {
constexpr size_t ACTION_RESERVE = 16;
constexpr Vec3 MODEL_START{-0.177f, 0.018f, -5.758f};

// Gives the rotation that turns unit vector a onto unit vector b. The dot and cross products form
// a quaternion of twice the needed angle's half-way point, which normalizing corrects: up onto
// forward gives (1, 1, 0, 0), a quarter turn about x.
engine::Quat fromTo(const Vec3& a, const Vec3& b) {
    const float d = glm::dot(a, b);
    // For opposite vectors the dot sum and the cross product both come near zero and could not be
    // normalized, so a half turn about x is used, which fits up against down.
    if (d < -0.9999f) return engine::quatAngleAxis(180, {1, 0, 0});
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(engine::Quat(1 + d, c.x, c.y, c.z));
}
} // namespace

PlayerState GamePlayer::GamePlayerPlayerState() {
    // With no player in the scene, callers are told Running.
    return m_GamePlayer ? m_GamePlayer->currentPlayerState : PlayerState::Running;
}

void GamePlayer::Awake() {
    engine::Scene* scene = gameObject()->scene();
    if (scene) {
        tibbetRunClass = scene->findObjectOfType<csTibbetRun>();
        CoinManager = scene->findObjectOfType<GameCoinManager>();
        m_InputManager = scene->findObjectOfType<InputManager>();
    }
    // The instance slot and the pause effects are claimed here and given back in OnDestroy. The
    // two methods must stay paired, or the slots would go on pointing at a dead player.
    m_instanceSlot.take(this);
    engine::Slot<RunnerEffects>::install(&m_PauseEffects);
    m_ActionQueue.reserve(ACTION_RESERVE);
}

void GamePlayer::OnDestroy() {
    // The handlers connected in Start capture this object, so they are cut off before it goes
    // away; a later swipe would otherwise call into freed memory.
    m_swipeSubscription.disconnect();
    m_tapSubscription.disconnect();
    m_doubleTapSubscription.disconnect();
    engine::Slot<RunnerEffects>::remove(&m_PauseEffects);
    m_instanceSlot.release();
}

void GamePlayer::Start() {
    // The scene builds the run controller and the coin pool after the player.
    if (!tibbetRunClass) tibbetRunClass = csTibbetRun::Instance.get();
    if (!CoinManager) CoinManager = GameCoinManager::GetInstance();
    startRoutine(UnloadRecaurces());
    if (engine::Camera* cam = engine::Camera::main())
        m_CameraSmoothFollow = cam->getComponent<csSmoothFollow>();
    if (engine::ParticleSystem* coins = CoinParticles.get()) {
        m_CoinParticlesTransform = coins->transform();
        coins->transform()->translate({0, 0, 5}, engine::Space::Self);
    }
    // Awake may have run before the input manager could be found, so the lookup is repeated before
    // subscribing. If it still fails, the player runs without touch input.
    if (!m_InputManager) m_InputManager = InputManager::Instance.get();
    if (InputManager* input = m_InputManager.get()) {
        m_swipeSubscription = input->TouchSwipe.connect(
            [this](InputManager* s, Swipe::SwipeDirection d) { OnSwipeReceived(s, d); });
        m_tapSubscription =
            input->TouchTap.connect([this](InputManager* s, const engine::Touch& t) { OnTapReceived(s, t); });
        m_doubleTapSubscription = input->TouchDoubleTap.connect(
            [this](InputManager* s, const engine::Touch& t) { OnDoubleTap(s, t); });
    }
    lerpCameraX = Position.x;
}

engine::Routine GamePlayer::UnloadRecaurces() {
    // The first unload waits 10 seconds, and later ones come 30 seconds after the one before.
    co_await engine::waitSeconds(10.0);
    for (;;) {
        engine::Resources::unloadUnused();
        co_await engine::waitSeconds(30.0);
    }
}

// --- Creation --------------------------------------------------------------------------------------

void GamePlayer::ResetGameValues() {
    // Needs playerMovement, which is used below without a check; CreatePlayer makes it before
    // calling this.
    PlayerSounds::StopAll();
    canSpring = true;
    inPipe = false;
    resetHeight();
    Position = Vec3(0, 0, 0);
    playerMovement->m_tilt = playerMovement->m_TargetTilt = 0;
    m_PreviousPositionForCoinCalc = Vec3(0, 0, 0);
    playerMovement->m_PlayerSlide = 0;
    currentPlayerState = PlayerState::Running;
    ResetRainbow();
    if (InputManager* input = m_InputManager.get()) input->ClearSwipeData();
    // CreatePlayer writes the run's character, first cell and timer into TempData after this
    // reset, so that the reset cannot undo them.
    TempData::ResetData();
}

void GamePlayer::resetHeight() {
    Position.y = 0;
    if (playerMovement) {
        playerMovement->m_PlayerJumpHeight = 0;
        playerMovement->m_PlayerJumpVelocity = 0;
        playerMovement->playerPosAtJump = Vec3(0, 0, 0);
    }
}

void GamePlayer::CreatePlayer() {
    if (!tibbetRunClass) tibbetRunClass = csTibbetRun::Instance.get();
    if (!CoinManager) CoinManager = GameCoinManager::GetInstance();
    // The helpers are made anew for each run, so no tilt, jump or camera easing is carried over
    // from the last one. They come first because ResetGameValues writes to playerMovement.
    gameCamera = std::make_unique<GameCamera>();
    playerMovement = std::make_unique<PlayerMovement>();
    playerPowerups = std::make_unique<PlayerPowerups>();
    ResetGameValues();
    // A new run teaches the tutorial's steps again and counts its partial cell once.
    TutorialGate::ResetForRun();
    m_partialCellCounted = false;
    tutorialMult = 1;
    timeRunning = 0;
    m_ActionQueue.clear();
    previousPlayerPos = Vec3(0, 0, 0);

    // The model has to exist before the lines below, since the animation, the trail, the camera
    // target and the magnet all take its object or transform. Passing false rebuilds it even when
    // the menu already shows the same character.
    CreateCharacterModel(false);
    // Noted only after the model is built; CreateCharacterModel compares the menu's choice with
    // these values to decide whether a menu model can stay.
    TempData::CharacterUsedOnRun = SaveData::CurrentCharacter();
    TempData::CharacterCostumeUsedOnRun = TempData::CurrentCharacterCostume;
    playerAnim = std::make_unique<PlayerAnimation>(m_PlayerObject.get(), nullptr, tibbetRunClass.get());

    if (engine::RibbonTrail* trail = trailEmmiter.get(); trail && PlayerTransform) {
        // Under the runner's model, so the trail is drawn behind it wherever it runs.
        trail->transform()->setParent(PlayerTransform.get(), false);
        trail->transform()->setLocalPosition({0, 0.05f, 0});
    }
    gameCamera->CreateNewCameraTarget(PlayerTransform.get());

    csTibbetRun* run = tibbetRunClass.get();
    // The run may have no cells yet. The pointer is then null, and UpdateDistance picks the first
    // cell once there is one.
    TempData::PlayerCurrentCell = run && !run->m_cells.empty() ? run->m_cells.front() : nullptr;
    TempData::PlayerTimer = START_TIMER;
    m_PlayerDirection = enCellDir::North;

    if (ShadowTemplate) {
        // Spawned far off so that it is not seen before UpdateShadow first places it under the
        // model.
        engine::GameObject* shadow =
            engine::instantiate(*ShadowTemplate, Vec3(-10000, -10000, -10000), engine::Quat(1, 0, 0, 0));
        m_PlayerShadow = shadow;
        if (shadow) {
            PlayerShadowTransform = shadow->transform();
            // The untouched scale is kept because UpdateShadow multiplies from it in each step;
            // scaling the current size instead would compound.
            shadowScale = shadow->transform()->localScale();
        }
    }

    engine::GameObject* model = m_PlayerObject.get();
    // Looked up again for each run, as the old model and whatever hung on it were destroyed. It
    // stays null when there is no model.
    magnetController = model ? model->getComponentInChildren<MagnetController>(true) : nullptr;
    if (MagnetController* magnet = magnetController.get(); magnet && MagnetHelmetTemplate)
        magnet->Setup(engine::instantiate(*MagnetHelmetTemplate, Vec3(0, 0.25f, 0), engine::Quat(1, 0, 0, 0)),
                      PlayerTransform.get());
    playerPowerups->Start(magnetController.get(), rainbowMaterial);

    CutsceneCameraMoves::ApplyMainMenuCamera(false);
    if (csSmoothFollow* follow = m_CameraSmoothFollow.get()) {
        follow->setEnabled(true);
        follow->SetLerp({0, 1.89f, -9.67848f}, {12.54398f, 0, 0});
        follow->SetNewTarget(gameCamera->Target());
    }
    // Despite the name, false restarts the sprays from empty.
    StopParticalSystems(false);
}

void GamePlayer::CreateCharacterModel(bool fromMenu) {
    // A model is kept only if the menu asks, the present one was made for the menu, and character
    // and costume equal those of the last run. A model left over from a run is therefore rebuilt
    // for the menu, which poses it differently.
    if (m_PlayerObject && fromMenu && createdMenuPlayer &&
        SaveData::CurrentCharacter() == TempData::CharacterUsedOnRun &&
        TempData::CurrentCharacterCostume == TempData::CharacterCostumeUsedOnRun)
        return;
    if (engine::GameObject* old = m_PlayerObject.get()) engine::destroy(old);
    // Both references are dropped at once, so that each early return below leaves the player
    // plainly without a model. The frame methods test for that.
    m_PlayerObject.reset();
    PlayerTransform.reset();
    createdMenuPlayer = fromMenu;

    BMXCharaceBikeManager* catalogue = CharacterBikeManager.get();
    if (!catalogue) {
        engine::Log::error("GamePlayer: no character catalogue; the run has no character model");
        return;
    }
    BMXCharacterAssetData* record =
        catalogue->GetCharacter(SaveData::CurrentCharacter(), TempData::CurrentCharacterCostume);
    if (!record) {
        engine::Log::warningf("GamePlayer: no character {} costume {}; character 0 instead",
                              SaveData::CurrentCharacter(), TempData::CurrentCharacterCostume);
        // The fallback itself can be missing too, hence the second test of the record.
        record = catalogue->GetCharacter(0, 0);
    }
    if (!record) return;
    if (!record->IsLoaded()) {
        catalogue->ClearCharacters();
        record->Load();
    }
    // The template may be absent even after loading. In that case no model is made and the run
    // goes on without one.
    std::shared_ptr<engine::Template> data = record->ObjectData();
    engine::GameObject* model = data ? engine::instantiate(*data) : nullptr;
    if (!model) return;
    m_PlayerObject = model;
    if (auto* hats = model->getComponent<HatController>())
        hats->WearHat(SaveData::CurrentHat(), SaveData::CurrentHatType(), false);
    model->transform()->setPosition(MODEL_START);
    PlayerTransform = model->transform();
    if (fromMenu) model->transform()->setLocalEulerAngles({0, 70, 0});
}

void GamePlayer::ResetRainbow() {
    if (rainbowMaterial) rainbowMaterial->setFloat("_Alpha", 0);
}

// --- Effects ---------------------------------------------------------------------------------------

void GamePlayer::StopParticalSystems(bool stop) {
    // With stop set, playing sprays are halted; otherwise all are cleared and started afresh, so
    // no particles from an earlier run remain.
    GamePlayer* p = this;
    for (auto& ref : p->SprayParticles) {
        engine::ParticleSystem* spray = ref.get();
        if (!spray) continue;
        if (stop) {
            if (spray->isPlaying()) spray->stop(true);
        } else {
            spray->clear(true);
            spray->play(true);
        }
    }
}

void GamePlayer::PauseParticalSystems(bool pause) {
    // Works on the registered player, not on this object, and does nothing when none is
    // registered.
    GamePlayer* p = m_GamePlayer;
    if (!p) return;
    for (auto& ref : p->SprayParticles) {
        engine::ParticleSystem* spray = ref.get();
        if (!spray) continue;
        // Only sprays whose state differs are touched. Calling this twice with the same value
        // changes nothing the second time, and a spray already stopped is not started by
        // unpausing.
        if (pause && !spray->isPaused())
            spray->pause(true);
        else if (!pause && spray->isPaused())
            spray->play(true);
    }
}

void GamePlayer::EmitTrail(float length, float xOffset) {
    if (engine::RibbonTrail* trail = trailEmmiter.get(); trail && IsOnGround()) trail->emit(length, xOffset);
}

void GamePlayer::PlaySplash(const Vec3& place, float extra) {
    for (auto& ref : SplashParticles)
        if (engine::ParticleSystem* splash = ref.get()) {
            // The height is fixed at 0.3 whatever the runner's own height, and extra moves the
            // splash along world z.
            splash->transform()->setPosition({place.x, 0.3f, place.z + extra});
            splash->play();
        }
}

Vec3 GamePlayer::Vec3Forward() const {
    switch (m_PlayerDirection) {
    case enCellDir::East:
        return {1, 0, 0};
    case enCellDir::West:
        return {-1, 0, 0};
    case enCellDir::South:
        return {0, 0, -1};
    default:
        return {0, 0, 1};
    }
}

Vec3 GamePlayer::Vec3Right() const {
    // The right-hand side is the forward vector turned a quarter clockwise as seen from above:
    // running east along +x, right is south, which is -z.
    switch (m_PlayerDirection) {
    case enCellDir::East:
        return {0, 0, -1};
    case enCellDir::West:
        return {0, 0, 1};
    case enCellDir::South:
        return {-1, 0, 0};
    default:
        return {1, 0, 0};
    }
}

Vec3 GamePlayer::ReOrient(const Vec3& v) const {
    stCell* cell = TempData::PlayerCurrentCell.get();
    // The direction comes from the current cell and not from m_PlayerDirection; without a cell it
    // counts as north. For example, {1, 0, 2} in an east cell becomes {2, 0, -1}.
    switch (cell ? cell->CellDirection : enCellDir::North) {
    case enCellDir::South:
        return {-v.x, v.y, -v.z};
    case enCellDir::West:
        return {-v.z, 0, v.x};
    case enCellDir::East:
        return {v.z, 0, -v.x};
    default:
        return v;
    }
}

// --- Frame step ------------------------------------------------------------------------------------

void GamePlayer::OnUpdate() {
    if (!playerMovement || !playerAnim || !gameCamera || !playerPowerups) return; // no run built yet
    csSmoothFollow* follow = m_CameraSmoothFollow.get();
    // From a distance of 30 on this block runs in each frame, not once, so the menu call is
    // repeated.
    if (TempData::DistanceThisRun >= 30) {
        RunnerMenus::seam().OnHideStartingConsumables();
        if (follow) follow->rotationDamping = 5;
    }
    if (follow) follow->distanceDamping = 6;
    UpdatePlayer();
    engine::Transform* model = PlayerTransform.get();
    // Taken after UpdatePlayer so that it holds this frame's place; CreateCoinRings, reached
    // through CheckState below, puts new rings relative to it.
    if (model) TempData::PlayerPosition = model->position();
    if (engine::Transform* burst = m_CoinParticlesTransform.get(); burst && model) {
        burst->setEulerAngles(model->eulerAngles() + Vec3(250, 290, 180));
        burst->setPosition(model->position() + Vec3(0, 0.05f, 0));
    }
    if (follow) follow->TargetDistance = 4;
    playerAnim->CheckRightAnimationPlaying(IsOnGround(), currentPlayerState);
    CheckState();
    // The plane is kept 130 units ahead of the camera target, so the runner never gets nearer to
    // it.
    if (engine::Transform* back = backPlane.get(); back && gameCamera->Target())
        back->setPosition(gameCamera->Target()->position() + gameCamera->Target()->forward() * 130.0f);
}

void GamePlayer::CheckState() {
    if (currentPlayerState != PlayerState::Dead && TempData::CoinSprintTime > 0) CreateCoinRings();
}

void GamePlayer::UpdatePlayer() {
    const float dt = engine::Time::deltaTime();
    // Air time is counted before the menu test below, so it also grows while the resurrection menu
    // is open. The rest of the step stands still there.
    if (!IsOnGround()) timeInAir += dt;
    if (m_IsInResurrectionMenu) return;
    if (currentPlayerState != PlayerState::Dead) {
        Mission::UpdateCurrentTile();
        CalculateStep(dt);
        if (inPipe) {
            CheckInPipe(previousPlayerPos);
            if (PlayerTransform) CheckInPipe(PlayerTransform->position());
        }
        // Runs after CalculateStep because it samples the way from the last checked place to the
        // one just reached.
        UpdateCollisions();
        playerAnim->UpdateAnimationSpeeds(1);
        UpdateTutorial();
        UpdateStumble();
        UpdateResurrectionTimers();
    } else {
        SettleDead();
    }
    UpdateSprays();
}

void GamePlayer::SettleDead() {
    engine::Transform* model = PlayerTransform.get();
    if (!model) return;
    const Vec3 m = model->position();
    engine::RaycastHit hit;
    // The ray starts RAY_HEIGHT above the body and one unit behind the run position, so the body
    // settles on what lies there.
    if (engine::Physics::raycast({m.x, m.y + RAY_HEIGHT, Position.z - 1}, {0, -1, 0}, 1000,
                                 m_BreakableLayerMask, hit)) {
        // The body sinks 3 units a second, about 0.05 in a frame at 60 fps. If a step takes it
        // below the surface, the next frame sets it exactly on the hit point. With no hit it keeps
        // its height.
        if (m.y > hit.point.y)
            model->setPosition({m.x, m.y - 3 * engine::Time::deltaTime(), m.z});
        else
            model->setPosition({m.x, hit.point.y, m.z});
    }
    model->setRotation(engine::Quat(1, 0, 0, 0));
}

void GamePlayer::UpdateSprays() {
    engine::Transform* model = PlayerTransform.get();
    if (!model) return;
    // A slide counts as touching the ground even if the height test says otherwise, so the spray
    // does not cut out during it.
    const bool grounded = IsOnGround() || onSlide;
    for (auto& ref : SprayParticles) {
        engine::ParticleSystem* spray = ref.get();
        if (!spray) continue;
        spray->transform()->setPosition({model->position().x, 0, model->position().z});
        if (grounded) {
            // After death a spray is not started again, but one that is already playing goes on
            // while the body is grounded.
            if (!spray->isPlaying() && currentPlayerState != PlayerState::Dead) spray->play(true);
        } else if (spray->isPlaying()) {
            spray->stop(true);
        }
    }
}

void GamePlayer::CalculateStep(float frameTime) {
    // The rocket's steering follows the tilt by the frame time, so it turns alike at any frame rate.
    if (currentPlayerState == PlayerState::DeathRocket && playerMovement)
        playerMovement->UpdateTilt(frameTime);
    // The frame is spent in steps no longer than MAX_SUB_STEP, so a slow frame does not make jumps
    // and easing coarser. A frame of two and a half such steps runs as two full ones and a half; a
    // zero frame runs none.
    float left = frameTime;
    while (left > 0) {
        const float h = std::min(left, MAX_SUB_STEP);
        IterativeUpdate(h);
        left -= h;
        // A remainder below float noise would be one more needless sub-step.
        if (left < 1e-7f) break;
    }
}

void GamePlayer::IterativeUpdate(float dT) {
    // Speed comes first because it advances PlayerTimer, from which UpdatePosition then derives
    // the place.
    UpdateRunSpeed(dT);
    UpdatePosition(dT);
}

void GamePlayer::UpdateRunSpeed(float h) {
    if (TempData::GameState != GameState::Pause && !TempData::InCutscene) {
        // Only unpaused time outside cutscenes counts, so waiting in a pause does not make the
        // runner faster afterwards.
        timeRunning += h;
        // Normally speed climbs in a straight line from MinSpeed to MaxSpeed and then stays: after
        // half of TimeTillMaxSpeed it is midway between the two. In testing mode without the
        // increment switch it is fixed.
        if (TestRunSwitches::IsInTestingMode && !TestRunSwitches::IsIncrementingSpeed)
            TempData::PlayerRunSpeed = TestRunSwitches::TestingSpeed;
        else
            TempData::PlayerRunSpeed = std::clamp(
                MinSpeed + timeRunning * (MaxSpeed - MinSpeed) / TimeTillMaxSpeed, MinSpeed, MaxSpeed);
        // Speed is computed from timeRunning afresh in each step, so this factor and boostMult
        // below slow or quicken the run without building up.
        TempData::PlayerRunSpeed *= tutorialMult;

        float goal = 1, f = h;
        if (currentPlayerState == PlayerState::SuperBoost) {
            // In the last 7 seconds of a super boost the goal is already 1, so the runner has
            // eased down before the boost ends. The 0.3 makes this change slower than that of a
            // plain boost.
            goal = TempData::SuperBoostTime < 7 ? 1.0f : helicopterSpeed;
            f = 0.3f * h;
        } else if (currentPlayerState == PlayerState::DeathRocket) {
            goal = rocketSpeed;
            f = 0.3f * h;
        } else {
            goal = TempData::BoostTimeRemaining > 0 ? 2.0f : 1.0f;
        }
        boostMult = engine::lerp(boostMult, goal, f);
        TempData::PlayerRunSpeed *= boostMult;

        if (!DebuggingCamera && currentPlayerState != PlayerState::Dead) {
            // A stumble slows the advance through the cell but not the score, which uses the full
            // speed. At speed 1.3 a stumbling runner covers one cell a second. At speed 0.5, with
            // multipliers summing to 2, a second scores 100.
            const float s = m_Stumble > 0 ? TempData::PlayerRunSpeed / 1.3f : TempData::PlayerRunSpeed;
            TempData::PlayerTimer += h * s;
            TempData::AddScoreToRun(
                h * 100 * TempData::PlayerRunSpeed *
                static_cast<float>(TempData::ScoreMultiplier() + TempData::ScoreCoinMultiplier));
        }
    }
    // Old queued actions are dropped in each step, paused or not, so that an input made too long
    // ago is not carried out late.
    const float now = engine::Time::time();
    std::erase_if(m_ActionQueue,
                  [now](const QueueableAction& a) { return a.TimeOfArrival < now - ActionMaxTimeAllowed; });
}

void GamePlayer::UpdatePosition(float h) {
    // newDirection holds the direction that yRotation was last worked out for, so the angle is
    // looked up only after a turn.
    if (m_PlayerDirection != newDirection) {
        switch (m_PlayerDirection) {
        case enCellDir::East:
            yRotation = 90;
            break;
        case enCellDir::West:
            yRotation = 270;
            break;
        case enCellDir::South:
            yRotation = 180;
            break;
        default:
            yRotation = 0;
            break;
        }
        newDirection = m_PlayerDirection;
    }
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (cell) {
        Position = cell->CellPosition;
        // Progress is measured from the cell's middle: a PlayerTimer of 0 gives half a cell before
        // it, 0.5 the middle itself and 1 half a cell beyond, which is where an adjoining cell
        // begins.
        const float b = TempData::PlayerTimer * CellSpacing - CellSpacing * 0.5f;
        switch (cell->CellDirection) {
        case enCellDir::East:
            Position.x += b;
            break;
        case enCellDir::West:
            Position.x -= b;
            break;
        case enCellDir::South:
            Position.z -= b;
            break;
        default:
            Position.z += b;
            break;
        }
    }
    if (Position.z < StartPosZ) Position.z = StartPosZ;
    // Height starts from 0 in each step and is not carried over; the movement call below receives
    // the player itself and may change it.
    Position.y = 0;
    engine::Animation* clips = playerAnim ? playerAnim->Clips() : nullptr;
    playerMovement->UpdatePlayerMovement(h, *this, playerAnim.get(), clips);
    // While more than 2 seconds of super boost remain, the height from the movement step is
    // discarded. OnSwipeReceived refuses jumps and slides for the same span.
    if (TempData::SuperBoostTime > 2) Position.y = 0;

    engine::Transform* model = PlayerTransform.get();
    const engine::Quat rotation = engine::quatFromEuler({0, yRotation, 0});
    if (model) model->setPositionAndRotation(Position, rotation);
    // The sideways place is left at 0 so that lane changes do not swing the camera fully;
    // UpdateLeanCamera adds a softened share of the tilt.
    const Vec3 target{0, Position.y - 0.4f, Position.z};
    gameCamera->UpdatePosition(target, rotation, IsOnGround(), playerMovement->m_PlayerSlide, h,
                               currentPlayerState, m_CameraSmoothFollow.get(), false, onSlide);
    // Has to follow the camera's UpdatePosition, which sets an absolute place and would wipe out
    // the sideways shift.
    UpdateLeanCamera(h);
    RequestSuperBoost();
}

void GamePlayer::UpdateLeanCamera(float h) {
    // The value eases towards 0.9 of the tilt and is scaled by 0.9 again below, so a steady tilt
    // of 1 ends as a camera shift of 0.81.
    lerpCameraX = engine::lerp(lerpCameraX, playerMovement->m_tilt * 0.9f, 8 * h);
    gameCamera->Translate(Vec3(1, 0, 0) * lerpCameraX * 0.9f);
    engine::Transform* model = PlayerTransform.get();
    if (!model) return;
    // Set by the first lane change. From then on the side of the latest swipe is tested in each
    // step.
    if (checkSides) {
        if (m_MovingLeft)
            CheckLeft(model->position());
        else
            CheckRight(model->position());
    }
    UpdateShadow();
}

void GamePlayer::UpdateShadow() {
    engine::Transform* shadow = PlayerShadowTransform.get();
    engine::Transform* model = PlayerTransform.get();
    if (!shadow || !model) return;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(model->position() + Vec3(0, RAY_HEIGHT, 0), {0, -1, 0}, 100,
                                 m_ShadowCollisionMask, hit)) {
        shadow->setPosition(hit.point + Vec3(0, 0.01f, 0));
        // The ray starts RAY_HEIGHT above the model, so the distance less that is the height over
        // the ground. Standing gives the normal size, and 0.5 up gives one and a half times it.
        shadow->setLocalScale(shadowScale * (hit.distance - RAY_HEIGHT + 1));
        shadow->setRotation(fromTo(Vec3(0, 1, 0), hit.normal));
    } else {
        // With nothing below, the shadow lies at height 0 and keeps its last size and tilt.
        shadow->setPosition({model->position().x, 0, model->position().z});
    }
}

void GamePlayer::UpdateCollisions() {
    engine::Transform* model = PlayerTransform.get();
    const Vec3 c = model ? model->position() : Position;
    if (m_historyFromHere) {
        // The first frame after a revive starts the path where the character now stands.
        m_PreviousPositionForCoinCalc = c;
        // Without this restart the samples below would run from the place of death to the new one
        // and touch all that lies between.
        previousPlayerPos = c;
        m_historyFromHere = false;
    }
    const float frameTime = engine::Time::deltaTime();
    // One sample is taken per 16 ms so that a fast runner cannot skip a coin or obstacle in a slow
    // frame. A 33 ms frame gives 2.06, rounded to 2, and samples the start and the middle of the
    // path.
    const float ratio = frameTime / 0.016f;
    int n = static_cast<int>(ratio);
    if (ratio - static_cast<float>(n) > 0.5f) ++n;
    const int samples = std::max(n, 1);
    for (int i = 0; i < samples; ++i) {
        // The end point is left out because it is the start of the next frame's path. In a frame
        // of 8 ms or less n is 0, and the test avoids dividing by it while still checking the
        // start once.
        const float t = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
        const Vec3 p = glm::mix(m_PreviousPositionForCoinCalc, c, t);
        UpdateCoins(p);
        UpdateCoinRings(p);
        playerPowerups->UpdatePowerUpCollisions(p);
        CalculateForwardCollisionForPosition(p);
    }
    // Called once per frame and outside the loop, so power-up time does not run faster when a
    // frame has more samples.
    playerPowerups->UpdatePowerups(frameTime);
    m_PreviousPositionForCoinCalc = c;
    UpdateDistance();
}

void GamePlayer::UpdateDistance() {
    if (TempData::PlayerTimer >= 1) {
        TempData::AddDistanceToRun(static_cast<int>(DistancePerTile));
        TempData::PlayerTimer = 0;
        stCell* cell = TempData::PlayerCurrentCell.get();
        // A resurrection is counted when the runner completes the cell it was used on, not at the
        // moment of revival.
        if (cell && cell->RezUsedOnCell) {
            TempData::ResurrectionsThisRun += 1;
            OnUsedResurrection();
        }
        if (cell) {
            stCell::Ptr next;
            // The way on follows the direction of the cell being left. The neighbour may be null
            // at the end of the track, which the code below handles.
            switch (cell->CellDirection) {
            case enCellDir::East:
                next = cell->NeighbourE;
                break;
            case enCellDir::West:
                next = cell->NeighbourW;
                break;
            case enCellDir::South:
                next = cell->NeighbourS;
                break;
            default:
                next = cell->NeighbourN;
                break;
            }
            TempData::PlayerCurrentCell = next;
        }
    }
    if (stCell* cell = TempData::PlayerCurrentCell.get()) {
        cell->Visited = true;
    } else if (csTibbetRun* run = tibbetRunClass.get(); run && !run->m_cells.empty()) {
        // With no current cell the runner is put back on the first cell of the run, facing north.
        // If the run has no cells, nothing changes and this is tried again in the next frame.
        TempData::PlayerCurrentCell = run->m_cells.front();
        m_PlayerDirection = enCellDir::North;
    }
}

void GamePlayer::UpdateTutorial() {
    // The former factor is passed in, so each result builds on the last. It runs after the
    // movement of this frame and so takes effect in the next one.
    tutorialMult =
        TutorialGate::SlowDown(TutorialGate::CurrentStepName(), TempData::PlayerTimer, tutorialMult);
    TempData::TutorialSpeed = tutorialMult;
}

// --- Input -----------------------------------------------------------------------------------------

void GamePlayer::OnSwipeReceived(InputManager* /*sender*/, Swipe::SwipeDirection s) {
    // Swipes count only in live play. A state other than Running or SuperBoost is refused further
    // down, after the tutorial step has been logged, so the step is reported even when the swipe
    // does nothing.
    if (TempData::GameState != GameState::Playing || currentPlayerState == PlayerState::Dead ||
        TempData::IsPaused)
        return;
    if (!playerMovement || !playerAnim) return;
    stCell* cell = TempData::PlayerCurrentCell.get();
    const std::string_view name = TutorialGate::StepName(cell);
    const TutorialGate::Decision gate = TutorialGate::Decide(
        name, TempData::PlayerTimer, SaveData::CompletedTutorial(), TempData::CoinSprintTime);
    if (gate.step) engine::Analytics::instance().logEvent("tutorial_steps", {{"step", gate.step}});
    if (currentPlayerState != PlayerState::Running && currentPlayerState != PlayerState::SuperBoost) return;
    // A direction passes only if it is the one swiped and the tutorial gate permits it at this
    // point of the cell.
    const auto allowed = [&](Swipe::SwipeDirection d) {
        return s == d && (gate.allowed & TutorialGate::MaskOf(d));
    };
    const bool free = !inPipe && !onSlide;
    PlayerMovement& move = *playerMovement;

    // Lane changes are shut off while invincible; sliding and jumping below are not.
    if (!TempData::IsInvincible) {
        if (allowed(Swipe::SwipeDirection::Left) && free) {
            m_MovingLeft = true;
            checkSides = true;
            // Only the target moves here; the movement steps bring the tilt after it. The lanes
            // lie at -TiltRange, 0 and TiltRange.
            move.m_TargetTilt -= TiltRange;
            playerAnim->ChangeLane(true, IsOnGround());
            Mission::AddProgressToMissions(MissionType::ChangeLanes, 1);
            if (TutorialGate::CompletesStep(name, s)) TutorialGate::MarkDone(cell);
        } else if (allowed(Swipe::SwipeDirection::Right) && free) {
            m_MovingLeft = false;
            checkSides = true;
            move.m_TargetTilt += TiltRange;
            playerAnim->ChangeLane(false, IsOnGround());
            Mission::AddProgressToMissions(MissionType::ChangeLanes, 1);
            if (TutorialGate::CompletesStep(name, s)) TutorialGate::MarkDone(cell);
        }
        // A swipe beyond an outer lane ends in a stumble: from -TiltRange, one more to the left
        // makes the target -2 * TiltRange. Mission progress for the lane change has been added by
        // then.
        if (move.m_TargetTilt < -TiltRange || move.m_TargetTilt > TiltRange) Stumble(m_MovingLeft, true);
    }
    // Refused while more than 2 seconds of super boost are left, when UpdatePosition holds the
    // height at 0.
    if (allowed(Swipe::SwipeDirection::Down) && free && TempData::SuperBoostTime <= 2) {
        move.OnSlide(playerAnim.get(), false);
        if (PlayerTransform) PlaySplash(PlayerTransform->position(), 1);
        EmitTrail(80, -0.18f);
        if (TutorialGate::CompletesStep(name, s)) TutorialGate::MarkDone(cell);
    }
    if (allowed(Swipe::SwipeDirection::Up) && free && TempData::SuperBoostTime <= 2) {
        OnJump();
        if (TutorialGate::CompletesStep(name, s)) TutorialGate::MarkDone(cell);
    }
}

void GamePlayer::OnDoubleTap(InputManager* /*sender*/, const engine::Touch& /*t*/) {
    // A tap in a pause or during the cooldown is dropped, not kept for later.
    if (TempData::IsPaused || TempData::InvincibilityCooldown > 0) return;
    StartRainbow();
}

void GamePlayer::StartRainbow() {
    if (!playerPowerups) return;
    // The second argument tells whether a shield can be worn now, which needs a model and a living
    // runner.
    PlayerPickups::RequestShield(*playerPowerups, m_PlayerObject && currentPlayerState != PlayerState::Dead);
}

// --- Coins -----------------------------------------------------------------------------------------

void GamePlayer::UpdateCoins(const Vec3& p) {
    stCell::Ptr cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    // The neighbouring cells are checked as well, because a runner near a border can be within
    // reach of coins that belong to the cell behind or ahead. UpdateCollisions calls this for each
    // sample of the path.
    stCell::Ptr previous = cell->Previous();
    CheckCoins(p, previous.get());
    CheckCoins(p, cell.get());
    stCell::Ptr next = cell->GetNextCell();
    CheckCoins(p, next.get());
}

void GamePlayer::CheckCoins(const Vec3& p, stCell* cell) {
    PlayerPickups::CheckCoins(p, !IsOnGround(), cell, CoinManager.get(), CoinParticles.get(),
                              engine::Time::deltaTime());
}

void GamePlayer::UpdateCoinRings(const Vec3& p) {
    stCell::Ptr cell = TempData::PlayerCurrentCell;
    // Looks at the current cell and the two ahead, which matches CreateCoinRings hanging each ring
    // on the second cell ahead. The loop ends early where the track does.
    for (int i = 0; i < 3 && cell; ++i) {
        PlayerPickups::UpdateCoinRingsForCell(p, cell.get(), CoinManager.get(), CoinParticles.get());
        cell = cell->GetNextCell();
    }
}

void GamePlayer::CreateCoinRings() {
    timeSinceLastCoin += engine::Time::deltaTime();
    if (timeSinceLastCoin <= 0.9f) return;
    // The clock restarts before the checks below, so a ring that cannot be placed is not retried
    // in the next frame but after another 0.9 seconds.
    timeSinceLastCoin = 0;
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (!cell || !cell->TileDefinition) return;
    stCell::Ptr next = cell->GetNextCell();
    stCell::Ptr target = next ? next->GetNextCell() : nullptr;
    GameCoinManager* coins = CoinManager.get();
    if (!target || !coins) return; // the chain keeps two cells ahead; without them this ring is skipped
    // The lane of the last ring goes in with the random one, and the result is kept in prevLane at
    // the end for the next ring.
    const float x = PlayerPickups::NextRingLane(engine::Random::range(-1.5f, 1.5f), prevLane);
    // About one ring in three is high, at 1.5, and the others are at 0.7.
    const float height = engine::Random::range(0.0f, 3.0f) < 1 ? 1.5f : 0.7f;
    const float z = PlayerPickups::RingZ(TempData::PlayerPosition.z, TempData::PlayerRunSpeed);
    std::shared_ptr<CoinCircleGenerator> ring = coins->LendRing();
    ring->OnStart(*target, *coins, 5, {x, height, z});
    // The ring is handed over to the cell it stands on, where UpdateCoinRings finds it. It is
    // moved, so ring must not be used after this line.
    target->m_CoinCircles.push_back(std::move(ring));
    prevLane = x;
}
