// GamePlayer: the runner of the game scene. It owns the character model of a run, advances it along the
// cell chain at the run speed in sub-steps of at most 1/60 s, hands lanes and height to PlayerMovement,
// checks coins, rings, power-ups and obstacles along the path of each frame, slows on tutorial tiles, keeps
// the camera target, shadow and effects with the character, counts distance and score, and handles death,
// the death rocket, the super boost, the revive and the end of a run.
//
// The run controller builds it for each run (CreatePlayer) and steps it (OnUpdate) while a run plays.
#pragma once

#include "player/game_camera.h"
#include "player/player_animation.h"
#include "player/player_movement.h"
#include "player/player_powerups.h"
#include "player/player_state.h"
#include "player/swipe.h"

#include "track/level/level_enums.h"
#include "track/run/runner.h"
#include "track/scenery/animation_speed.h"

#include "foundation/game_constants.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/core/slot.h"
#include "engine/input/touch.h"
#include "engine/physics/physics.h"
#include "engine/resources/template.h"

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class Material;
class ParticleSystem;
class RibbonTrail;
class Transform;
} // namespace engine
class BMXCharaceBikeManager;
class GameCoinManager;
class InputManager;
class MagnetController;
class csSmoothFollow;
class csTibbetRun;

// The mask bit of a physics layer.
constexpr int32_t layerBit(int layer) {
    return int32_t{1} << layer;
}

class GamePlayer : public Runner {
public:
    static constexpr const char* TYPE_NAME = "GamePlayer";
    using TemplatePtr = std::shared_ptr<engine::Template>;

    // Layers, masks and probe offsets shared by the run loop, the movement and the collisions.
    static constexpr int UI_LAYER = 9, SLIDE_START_LAYER = 11, BREAKABLE_LAYER = 13, WALKABLE_LAYER = 14,
                         SLIDABLE_LAYER = 15, SPRING_LAYER = 16, RAMP_LAYER = 17, GRIND_SIDE_LAYER = 18,
                         GRIND_LAYER = 19;
    static constexpr float RAY_HEIGHT = 0.55f;
    // Every layer but the breakables.
    static constexpr int32_t m_BreakableLayerMask = ~layerBit(BREAKABLE_LAYER);
    // What stops the runner ahead: not the UI, slide starts, breakables, walkable tops, ramps or grind sides.
    static constexpr int32_t m_ForwardCollisionMask =
        ~(layerBit(UI_LAYER) | layerBit(SLIDE_START_LAYER) | layerBit(BREAKABLE_LAYER) |
          layerBit(WALKABLE_LAYER) | layerBit(RAMP_LAYER) | layerBit(GRIND_SIDE_LAYER));
    // Sliding also passes under slidables and springs, but not slide starts.
    static constexpr int32_t m_SlidingCollisionMask = ~(
        layerBit(UI_LAYER) | layerBit(BREAKABLE_LAYER) | layerBit(WALKABLE_LAYER) | layerBit(SLIDABLE_LAYER) |
        layerBit(SPRING_LAYER) | layerBit(RAMP_LAYER) | layerBit(GRIND_SIDE_LAYER));
    static constexpr int32_t m_SideCheckCollisionMask = ~layerBit(GRIND_SIDE_LAYER);
    static constexpr int32_t m_ShadowCollisionMask = ~layerBit(GRIND_SIDE_LAYER);
    static constexpr int32_t m_GrindCurveCheckCollisionMask = layerBit(GRIND_LAYER);
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET{0, 0.1f, 0.05f};
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET_RIGHT{0.25f, 0.1f, 0.05f};
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET_LEFT{-0.25f, 0.1f, 0.05f};
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET_SIDE{0, 0.1f, 0.85f};
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET_SIDE2{0, 0.1f, -0.1f};
    static constexpr engine::Vec3 PLAYER_RAY_OFFSET_GRIND{-0.3f, -0.2f, 0};

    // Run, jump and lane tuning.
    using C = GameConstants;
    static constexpr float MinSpeed = C::MinSpeed, MaxSpeed = C::MaxSpeed,
                           TimeTillMaxSpeed = C::TimeTillMaxSpeed, StartPosZ = C::StartPosZ,
                           CellSpacing = C::CellSpacing, DistancePerTile = C::DistancePerTile;
    static constexpr float PlayerJumpForce = C::PlayerJumpForce, PlayerJumpGravity = C::PlayerJumpGravity,
                           PlayerFallGravity = C::PlayerFallGravity, JumpSpeedMod = C::JumpSpeedMod,
                           SpringMultiplyer = C::SpringMultiplyer, SlideMultiplier = C::SlideMultiplier,
                           TiltRange = C::TiltRange, TiltSpeed = C::TiltSpeed,
                           ActionMaxTimeAllowed = C::ActionMaxTimeAllowed;
    static constexpr float MAX_SUB_STEP = 1.0f / 60.0f;
    static constexpr float START_TIMER = 0.348f;

    static constexpr engine::SlotRef<GamePlayer> m_GamePlayer{};
    static PlayerState GamePlayerPlayerState();

    float timeInAir = 0;
    bool canJumpLand = false;
    bool createdMenuPlayer = false;
    bool canDoubleJump = true;
    engine::Vec3 shadowScale{1, 1, 1};
    engine::Ref<engine::RibbonTrail> trailEmmiter;
    engine::Ref<BMXCharaceBikeManager> CharacterBikeManager;
    bool canSpring = true;
    engine::Ref<engine::Transform> backPlane;
    bool inPipe = false;
    bool onSlide = false;
    engine::Ref<engine::BoxCollider> pipeCollider;
    float timeSinceLastCoin = 0;
    float rocketSpeed = 4;
    float helicopterSpeed = 5;
    float stumbleRot = 0;
    float tutorialMult = 1;
    float timeRunning = 0;
    engine::Ref<MagnetController> magnetController;
    std::shared_ptr<engine::Material> rainbowMaterial;
    std::unique_ptr<GameCamera> gameCamera;
    std::unique_ptr<PlayerAnimation> playerAnim;
    std::unique_ptr<PlayerMovement> playerMovement;
    std::unique_ptr<PlayerPowerups> playerPowerups;
    PlayerState currentPlayerState = PlayerState::Running;
    ObstacleAnimationType deathAnim = ObstacleAnimationType::DEFAULT;
    engine::Vec3 previousPlayerPos{0, 0, 0};
    float lerpCameraX = 0;
    engine::RaycastHit m_FrontRayCast;
    std::vector<QueueableAction> m_ActionQueue;
    // What the pause asks of the runner's effects, installed while the runner is awake.
    struct PauseEffects : RunnerEffects {
        void PauseParticleSystems(bool pause) override { GamePlayer::PauseParticalSystems(pause); }
    } m_PauseEffects;
    enCellDir m_PlayerDirection = enCellDir::North;
    bool m_MovingLeft = false;
    bool checkSides = false;
    float m_Stumble = 0;
    engine::Ref<InputManager> m_InputManager;
    engine::Ref<csSmoothFollow> m_CameraSmoothFollow;
    engine::Ref<csTibbetRun> tibbetRunClass;
    engine::Ref<GameCoinManager> CoinManager;
    TemplatePtr MagnetHelmetTemplate;
    TemplatePtr ShadowTemplate;
    engine::Ref<engine::ParticleSystem> CoinParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> SplashParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> SprayParticles;
    engine::Ref<engine::ParticleSystem> SpraySwimParticles;
    engine::Ref<engine::GameObject> m_PlayerObject;
    engine::Ref<engine::GameObject> m_PlayerShadow;
    engine::Ref<engine::Transform> m_CoinParticlesTransform;
    engine::Ref<engine::Transform> PlayerTransform;
    engine::Ref<engine::Transform> PlayerShadowTransform;
    engine::Vec3 Position{0, 0, 0};
    bool DebuggingCamera = false;
    bool m_IsInResurrectionMenu = false;
    engine::Ref<engine::ParticleSystem> m_Smoke;
    enCellDir newDirection = enCellDir::None;
    float yRotation = 0;
    engine::Vec3 m_PreviousPositionForCoinCalc{0, 0, 0};
    float prevLane = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Run.
    void CreatePlayer() override;
    void CreateCharacterModel(bool fromMenu) override;
    void OnUpdate() override;
    void ResetRainbow() override;
    void MuteRocket(bool /*mute*/) override {}
    bool IsDeathRocket() const override { return currentPlayerState == PlayerState::DeathRocket; }
    void StopParticalSystems(bool stop) override;
    static void PauseParticalSystems(bool pause);
    void EmitTrail(float length, float xOffset);
    void PlaySplash(const engine::Vec3& place, float extra);
    engine::Vec3 Vec3Forward() const;
    engine::Vec3 Vec3Left() const { return -Vec3Right(); }
    engine::Vec3 Vec3Right() const;
    void IterativeUpdate(float dT);
    engine::Vec3 ReOrient(const engine::Vec3& v) const;

    // Input.
    void OnSwipeReceived(InputManager* sender, Swipe::SwipeDirection s);
    void OnTapReceived(InputManager* /*sender*/, const engine::Touch& /*t*/) {}
    void OnDoubleTap(InputManager* sender, const engine::Touch& t);
    void StartRainbow();

    // Jumps and ground.
    void OnJump();
    void ApplyJumpForce(bool doubleJump, float jumpMod);
    void OnJumpLanded(engine::Transform* rayTran, const engine::RaycastHit& hit);
    bool IsOnGround();
    bool ShouldInstaDrop();
    void resetTime() { timeInAir = 0; }
    bool CheckFutureGrind() const;
    void CheckGrindCurve();

    // Coins.
    void UpdateCoins(const engine::Vec3& p);
    void CheckCoins(const engine::Vec3& p, stCell* cell);
    void UpdateCoinRings(const engine::Vec3& p);
    void CreateCoinRings();

    // Collisions, death and revival.
    void CalculateForwardCollisionForPosition(const engine::Vec3& p);
    void CheckFrontRayTran(engine::Transform* frontRayTran, bool canHarm, bool hitBoth);
    void CheckInPipe(const engine::Vec3& pos);
    void CheckLeft(const engine::Vec3& pos);
    void CheckRight(const engine::Vec3& pos);
    void Stumble(bool leftOrRight, bool playAnim);
    void KillPlayer(bool forceDeath, engine::Transform* hitObject, bool instantKill);
    void OpenResurrectionPrompt();
    void OnMenuResurrect();
    void SendToDeathMenu();
    void ActivatePaidResurrection();
    void OnUsedResurrection();
    void UpdateResurrectionTimers();
    bool CanUseResurrect() const;
    void CleanupPlayerObjects();
    void ResetPlayerData();
    void SavePlayerData();
    void RequestSuperBoost(); // the start or extension of a super boost at the end of a sub-step

    // The crossed part of the current cell is added to the distance once per run, at its end.
    bool PartialCellCounted() const { return m_partialCellCounted; }

private:
    engine::SlotInstall<GamePlayer> m_instanceSlot;
    void ResetGameValues();
    void UpdatePlayer();
    void CalculateStep(float frameTime);
    void UpdateRunSpeed(float h);
    void UpdatePosition(float h);
    void UpdateLeanCamera(float h);
    void UpdateCollisions();
    void UpdateDistance();
    void UpdateTutorial();
    void UpdateStumble();
    void CheckState();
    void SettleDead();
    void UpdateSprays();
    void UpdateShadow();
    void addPartialCell();
    void resetHeight();

    engine::Routine UnloadRecaurces();
    engine::Routine ResetSpring();
    engine::Routine PlayDeathAnimation();
    engine::Routine StartRocketUp();
    engine::Routine EndRocket();
    engine::Routine EndSuperBoost();
    engine::Routine WaitForResurrection();
    // Counts frame time at the end of each frame except while paused; aborted when the game leaves play.
    engine::Routine CountedWait(float seconds, bool* aborted);

    engine::ScopedConnection m_swipeSubscription, m_tapSubscription, m_doubleTapSubscription;
    bool m_partialCellCounted = false;
    bool m_historyFromHere = false; // the next collision pass starts its path at the character
    bool m_superBoostRoutine = false;
};
