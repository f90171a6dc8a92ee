/*
 * Builds the main scene in code: it clears and sets the hooks, registers the component types, then
 * creates the pool, level loaders, clouds, coins, rainbow wall, camera, runner and run controller.
 * The order follows the dependencies: component types before templates, the camera's follow
 * component before the runner, and the runner, coin manager and wall before the run controller
 * that receives them. The hooks are plain functions that look up the live objects when called. No
 * level file is read here.
 */
#include "track/main_scene.h"

#include "track/camera/camera_components.h"
#include "track/camera/clouds.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/camera/smooth_follow.h"
#include "track/level/level_loader.h"
#include "track/run/coin_pool.h"
#include "track/run/run_components.h"
#include "track/run/run_controller.h"
#include "track/run/stand_ins.h"
#include "track/run/track_hooks.h"
#include "track/scenery/scenery_components.h"

#include "player/game_player.h"
#include "player/runner_builder.h"
#include "player/sound/sound_board_builder.h"
#include "player/sound/sound_board_hooks.h"

#include "foundation/pooling_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/resources/template.h"

#include <array>

namespace {
// Indexed by obstacle type number, so the order has to match the obstacle type values: 0 is the
// barricade, 3 the low fence. A new type needs its path at the same position. The strings are
// resource names passed to the template loader as they stand, so their spelling matters.
constexpr std::array<const char*, YB_OBSTACLE_TYPE_COUNT> OBSTACLE_PATHS{
    "Obstacles/Pet_Barricade",
    "Obstacles/Pet_Bench",
    "Obstacles/Pet_FlyingBirds",
    "Obstacles/New/Low_Fence",
    "Obstacles/New/Roundabout",
    "Obstacles/New/PostBox",
    "Obstacles/Pet_TeleophoneLine",
    "Obstacles/New/Bin",
    "Obstacles/Pet_Tree",
    "Obstacles/Pet_TreeBranch",
    "Obstacles/Pet_TreeBranchFlipped",
    "Obstacles/Pet_WoodenLog",
    "Obstacles/New/Tall_Fence",
    "Obstacles/New/Wool",
    "Obstacles/Pet_Ramp",
    "Obstacles/New/Tunnel",
    "Obstacles/Pet_Hoop",
    "Obstacles/Pet_DuckSign",
    "Obstacles/New/Slide",
    "Obstacles/Ramps/Pet_RampBlueLong",
    "Obstacles/Ramps/Pet_RampBlueLongDown",
    "Obstacles/Ramps/Pet_RampBlueLongPlatform",
    "Obstacles/Ramps/Pet_RampBlueLongUp",
    "Obstacles/Ramps/Pet_RampBlueSmall",
    "Obstacles/Ramps/Pet_RampBlueSmallDown",
    "Obstacles/Ramps/Pet_RampBlueSmallUp",
    "Obstacles/Ramps/Pet_RampPinkLong",
    "Obstacles/Ramps/Pet_RampPinkLongDown",
    "Obstacles/Ramps/Pet_RampPinkLongPlatform",
    "Obstacles/Ramps/Pet_RampPinkLongUp",
    "Obstacles/Ramps/Pet_RampPinkSmall",
    "Obstacles/Ramps/Pet_RampPinkSmallDown",
    "Obstacles/Ramps/Pet_RampPinkSmallUp",
};

// Starts a run on the first frame, after the run controller has built its idle track.
class DeveloperPlay : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "DeveloperPlay";
    void Start() override {
        if (csTibbetRun* run = csTibbetRun::Instance) run->StartNewGame();
    }
};

// Set near the end of buildMainScene and read by the menu camera hook, which gets no scene or
// camera as an argument.
engine::Ref<engine::Transform> s_mainCamera;

// Looks up the Clouds component at each call, so the hook can be installed before that component
// exists; until then it returns null.
ZXManagedObject* spawnCloud(const engine::Vec3& pos, const engine::Quat& rot, int slot) {
    return Clouds::m_Instance ? Clouds::m_Instance->SpawnCloud(pos, rot, slot) : nullptr;
}

// Does nothing until both the camera and the run controller exist, so a call that comes while the
// scene is still being built changes nothing.
void applyMainMenuCamera(bool useRoutine) {
    if (!s_mainCamera || !csTibbetRun::Instance) return;
    CutsceneCameraMoves::ApplyInstantCameraTransform(csTibbetRun::Instance, s_mainCamera.get(),
                                                     CutsceneCameraTransform::YBR2_MAINMENU, useRoutine);
}

// The result can be null. The cloud and rainbow wall code below checks for that; the other callers
// store what they get.
std::shared_ptr<engine::Template> load(const char* path) {
    return engine::Template::load(path);
}
} // namespace

const char* ObstacleTemplatePath(int type) {
    // Rejects numbers outside the table before the cast to size_t, which would turn a negative
    // type into a huge index.
    if (type < 0 || type >= YB_OBSTACLE_TYPE_COUNT) return nullptr;
    return OBSTACLE_PATHS[static_cast<size_t>(type)];
}

void buildMainScene(engine::Scene& /*scene*/, const MainSceneOptions& options) {
    using engine::GameObject;
    // Drops hooks left by an earlier scene. This has to come before the assignments below, which
    // it would otherwise wipe out again.
    TrackHooks::Clear();
    SoundBoardHooks::Clear();
    // The art's templates carry these behaviours; they must be known before the first template loads.
    registerCameraComponents();
    registerSceneryComponents();
    registerTrackRunComponents();
    TrackHooks::SpawnCloud = spawnCloud;
    TrackHooks::ApplyMainMenuCamera = applyMainMenuCamera;

    GameObject::create("PoolingManager")->addComponent<PoolingManager>();
    GameObject* loaders = GameObject::create("LevelLoaders");
    // The loaders only get their place in the scene here. The tile table stays empty until Load is
    // called, and the tiles must be loaded before the segments, which are read against that table.
    loaders->addComponent<ZXTileLoader>();
    loaders->addComponent<ZXSegmentLoader>();

    GameObject* cloudsObject = GameObject::create("Clouds");
    Clouds* clouds = cloudsObject->addComponent<Clouds>();
    for (const char* path : {"Env/Clouds/Cloud1", "Env/Clouds/Cloud2", "Env/Clouds/Cloud3"})
        if (auto t = load(path)) clouds->CloudObjects.push_back(t);

    GameObject* coinObject = GameObject::create("CoinManager");
    GameCoinManager* coins = coinObject->addComponent<GameCoinManager>();
    coins->CoinTemplate = load("Coins/Coin");
    coins->SpecialCoinTemplate = load("Coins/SpecialCoin");

    // There are three ways to a wall: the template brings its own RainbowWall, the instance is
    // given one, or a bare object is made when there is no template or no instance. After them the
    // pointer is set and can be used without a check.
    RainbowWall* rainbow = nullptr;
    if (auto wallTemplate = load("Env/RainbowWall")) {
        GameObject* wall = engine::instantiate(*wallTemplate);
        rainbow = wall ? wall->getComponent<RainbowWall>() : nullptr;
        if (wall && !rainbow) rainbow = wall->addComponent<RainbowWall>();
    }
    if (!rainbow) rainbow = GameObject::create("RainbowWall")->addComponent<RainbowWall>();
    // The wall starts out inactive.
    rainbow->gameObject()->setActive(false);

    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    // Field of view, position and rotation come from the same main menu pose that
    // applyMainMenuCamera uses, so the first picture and a later return to the menu agree.
    camera->fieldOfView = CutsceneCameraTransform::YBR2_MAINMENU.CamFOV;
    camera->farClipPlane = 400;
    cameraObject->transform()->setPosition(CutsceneCameraTransform::YBR2_MAINMENU.CamPosition);
    cameraObject->transform()->setEulerAngles(CutsceneCameraTransform::YBR2_MAINMENU.CamRotation);
    // The music plays on the main camera's own source; the listener rides with the camera.
    cameraObject->addComponent<engine::AudioListener>();
    AddMusicSource(cameraObject);
    BuildSoundBoard();
    csSmoothFollow* follow = cameraObject->addComponent<csSmoothFollow>();
    // Following starts switched off, while the camera stands at the menu pose set above.
    follow->setEnabled(false);
    // The runner is given the follow component, so the camera has to be built first. The play
    // option goes to the runner as well as to the DeveloperPlay step at the end.
    GamePlayer* player = buildRunner(follow, RunnerOptions{options.play});
    s_mainCamera = cameraObject->transform();

    GameObject* runObject = GameObject::create("TibbetRun");
    // The templates and references below are filled in after addComponent returns, so code that
    // runs inside that call cannot count on them.
    csTibbetRun* run = runObject->addComponent<csTibbetRun>();
    // Uses the same index as the path table, so one obstacle type number finds both its path and
    // its template.
    for (int i = 0; i < YB_OBSTACLE_TYPE_COUNT; ++i)
        run->Obstacles.Templates[static_cast<size_t>(i)] = load(OBSTACLE_PATHS[static_cast<size_t>(i)]);
    auto& p = run->PowerupTemplates;
    p.MagnetTemplate = load("Powerups/Magnet");
    p.CoinMultiplierTemplate = load("Powerups/CoinMultiplier");
    p.ScoreMultiplierTemplate = load("Powerups/ScoreMultiplier");
    p.MonthlyCollectable = load("Powerups/MonthlyCollectable");
    p.MysteryBox = load("Powerups/MysteryBox");
    p.DoubleJump = load("Powerups/DoubleJump");
    p.InvincibilityTemplate = load("Powerups/Invincibility");
    p.ScratchTemplate = load("Powerups/ScratchCard");
    run->HollywoodPack.SkyboxMaterial.top = engine::Color(0.35f, 0.62f, 0.98f, 1);
    run->HollywoodPack.SkyboxMaterial.horizon = engine::Color(0.86f, 0.93f, 1.0f, 1);
    run->m_GamePlayer = player;
    run->m_CoinManager = coins;
    run->RainbowObject = rainbow;
    // Captures nothing and asks for the current run controller at each call. A captured run
    // pointer would dangle once this scene's controller is gone.
    SoundBoardHooks::MuteObstacles = [](bool mute) {
        if (csTibbetRun::Instance) csTibbetRun::Instance->MuteObstacles(mute);
    };

    // Created after the run controller, whose Instance its Start method needs; without one no game
    // is started.
    if (options.play) GameObject::create("DeveloperPlay")->addComponent<DeveloperPlay>();
}
