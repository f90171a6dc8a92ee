#include "app/main_scene.h"

#include "app/game_statics.h"

#include "track/camera/camera_components.h"
#include "track/camera/clouds.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/camera/smooth_follow.h"
#include "track/level/level_loader.h"
#include "track/run/coin_pool.h"
#include "track/run/obstacle_paths.h"
#include "track/run/rainbow_wall.h"
#include "track/run/run_components.h"
#include "track/run/run_controller.h"
#include "track/scenery/animation_speed.h"
#include "track/scenery/scenery_components.h"

#include "player/game_player.h"
#include "player/runner_builder.h"
#include "player/sound/sound_board_builder.h"

#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/menu_top_bar.h"
#include "platform/platform_screens.h"
#include "progression_ui/progression_scene.h"

#include "foundation/pooling_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"
#include "engine/render/camera.h"
#include "engine/resources/template.h"
#include "engine/ui/canvas.h"

namespace {

// Starts a run on the first frame, after the run controller has built its idle track.
class DeveloperPlay : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "DeveloperPlay";
    void Start() override {
        if (csTibbetRun* run = csTibbetRun::Instance;
            TIBBET_CHECK(run, "the developer play scene has no run controller"))
            run->StartNewGame();
    }
};

// The main camera's answer to the track's camera moves, for as long as the camera lives.
class GameMainCamera : public engine::Component, public MainCameraSource {
public:
    static constexpr const char* TYPE_NAME = "GameMainCamera";
    void Awake() override { m_slot.take(this); }
    void OnDestroy() override { m_slot.release(); }
    engine::Transform* MainCameraTransform() override { return transform(); }

private:
    engine::SlotInstall<MainCameraSource> m_slot;
};

std::shared_ptr<engine::Template> load(const char* path) {
    return engine::Template::load(path);
}
} // namespace

void buildMainScene(engine::Scene& /*scene*/, const MainSceneOptions& options) {
    using engine::GameObject;
    // One reset of the game's statics: every module's scene state back to launch before the scene is built.
    registerGameStatics();
    engine::StaticState::resetScene();
    // The art's templates carry these behaviours; they must be known before the first template loads.
    registerCameraComponents();
    registerSceneryComponents();
    registerTrackRunComponents();

    GameObject::create("PoolingManager")->addComponent<PoolingManager>();
    GameObject* loaders = GameObject::create("LevelLoaders");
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

    RainbowWall* rainbow = nullptr;
    if (auto wallTemplate = load("Env/RainbowWall")) {
        GameObject* wall = engine::instantiate(*wallTemplate);
        rainbow = wall ? wall->getComponent<RainbowWall>() : nullptr;
        if (wall && !rainbow) rainbow = wall->addComponent<RainbowWall>();
    }
    if (!rainbow) rainbow = GameObject::create("RainbowWall")->addComponent<RainbowWall>();
    rainbow->gameObject()->setActive(false);

    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = CutsceneCameraTransform::YBR2_MAINMENU.CamFOV;
    camera->farClipPlane = 400;
    cameraObject->transform()->setPosition(CutsceneCameraTransform::YBR2_MAINMENU.CamPosition);
    cameraObject->transform()->setEulerAngles(CutsceneCameraTransform::YBR2_MAINMENU.CamRotation);
    // The music plays on the main camera's own source; the listener rides with the camera.
    cameraObject->addComponent<engine::AudioListener>();
    AddMusicSource(cameraObject);
    BuildSoundBoard();
    csSmoothFollow* follow = cameraObject->addComponent<csSmoothFollow>();
    follow->setEnabled(false);
    GamePlayer* player = buildRunner(follow, RunnerOptions{options.play});
    cameraObject->addComponent<GameMainCamera>();

    // The one controller that freezes the scenery's animations and the runner's spray while paused.
    GameObject::create("AnimationSpeedController")->addComponent<AnimationSpeedController>();

    GameObject* runObject = GameObject::create("TibbetRun");
    csTibbetRun* run = runObject->addComponent<csTibbetRun>();
    for (int i = 0; i < YB_OBSTACLE_TYPE_COUNT; ++i)
        run->Obstacles.Templates[static_cast<size_t>(i)] = load(ObstacleTemplatePath(i));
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

    // ---- The upper folders' builders ------------------------------------------------------------------
    // Each upper folder (menus, progression screens, platform services, editor) keeps the builder of its
    // own part of this scene in its folder; they are called here, in that order, after the track and the
    // runner they attach to exist.
    if (options.menus) {
        MenusOptions menus;
        menus.play = options.play;
        const MenuScene scene = BuildMenus(menus);
        // The run controller converts the banner's pixels to this canvas for every screen above the banner.
        run->UICanvas = scene.canvas;
        BuildInRunMenus(scene);
        buildProgression(scene);
        // The consent form, the age gate and the rewarded video's box.
        BuildPlatformScreens(scene.screens, scene.manager,
                             scene.topBar ? scene.topBar->gameObject() : nullptr);
    }
    // ---- end of the upper folders' builders -------------------------------------------------------------

    if (options.play && !options.menus) GameObject::create("DeveloperPlay")->addComponent<DeveloperPlay>();
}
