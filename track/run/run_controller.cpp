/*
 * Drives the run from scene start to scene end and answers other systems' questions about the
 * track. Start loads tiles and segments, fills the coin pools and builds the first cells;
 * StartNewGame sets the state to Playing, and from then on Update steps the runner, the cells and
 * the coins and lets the chain grow. EndGame and RunAgain tear the chain down and build it afresh.
 * The chain in m_cells and the state in TempData are shared by these steps, so calls on obstacles
 * walk m_cells.
 */
#include "track/run/run_controller.h"

#include "foundation/drawing_settings.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/level/level_loader.h"
#include "track/level/segment_manager.h"
#include "track/run/advert_banner.h"
#include "track/run/coin_pool.h"
#include "track/run/environment_catalogue.h"
#include "track/run/rainbow_wall.h"
#include "track/scenery/trash_dumper_manager.h"

#include "player/sound/game_audio_controller.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/scene_services.h"
#include "foundation/temp_data.h"
#include "foundation/test_run_switches.h"
#include "progression/mission.h"

#include "engine/core/app.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/services/analytics.h"
#include "engine/ui/canvas.h"

#include <algorithm>

using engine::Vec3;

// Gives the address of the type's slot in Templates, so null means a type out of range and says
// nothing about whether the slot is filled.
const csTibbetRun::TemplatePtr* csTibbetRun::TibbetRunObstacles::For(YBObstacleType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= YB_OBSTACLE_TYPE_COUNT) return nullptr;
    return &Templates[static_cast<size_t>(i)];
}

// Claims the slots through which other code finds the controller; OnDestroy gives back the same
// ones, so a slot added here needs its release there.
void csTibbetRun::Awake() {
    m_instanceSlot.take(this);
    engine::Slot<SoundBoardTrack>::install(this);
    engine::Slot<PlayerCellSource>::install(this);
    m_trackCellsSlot.take(this);
    m_routineHostSlot.take(this);
    // Room for 64 entries up front keeps the lists from reallocating during play until they grow
    // past that.
    TempData::TileSpawnList.reserve(64);
    m_cells.reserve(64);
    m_cellPool.reserve(64);
    // The menu manager makes the island records when it wakes; until it exists the controller does.
    BMXEnvironmentManager::Instance().Initialise();
}

std::shared_ptr<SceneryCell> csTibbetRun::PlayerCell() const {
    return TempData::PlayerCurrentCell;
}

enCellSubTheme csTibbetRun::PlayerCellSubTheme() const {
    return TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellSubTheme : enCellSubTheme::Default;
}

void csTibbetRun::OnDestroy() {
    // The links between cells own nothing, so the chain goes with these lists; the pools and their objects
    // go with the scene, so nothing is handed back.
    m_cells.clear();
    m_cellPool.clear();
    m_instanceSlot.release();
    m_trackCellsSlot.release();
    m_routineHostSlot.release();
    engine::Slot<SoundBoardTrack>::remove(this);
    engine::Slot<PlayerCellSource>::remove(this);
}

// The order matters: tiles, segments and the coin pools must be ready and the sub theme chosen
// before CreateCells, which picks segments, spawns the starting coins and reads the sub theme.
void csTibbetRun::Start() {
    if (engine::Canvas* canvas = UICanvas.get()) canvas->gameObject()->setActive(true);
    ScreenOrientationState::autorotateToPortrait = true;
    ScreenOrientationState::autorotateToPortraitUpsideDown = true;
    ScreenOrientationState::autorotateToLandscapeLeft = false;
    ScreenOrientationState::autorotateToLandscapeRight = false;
    ScreenOrientationState::requested = ScreenOrientation::AutoRotation;

    ZXTileLoader::Load(TilesFile);
    ZXSegmentLoader::Load(SegmentsFile);
    DrawingSettings::DetectDimensions();
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();
    if (GameCoinManager* pool = m_CoinManager.get()) {
        pool->CreateCoins(150);
        pool->CreateSpecialCoins(SPECIAL_COINS);
        pool->CreateRings(RING_POOL, RING_COINS);
    }
    // An unfinished tutorial overrides the draw. Otherwise a draw below 50 picks Park1, and a
    // higher one leaves the sub theme as it was.
    if (!SaveData::CompletedTutorial())
        TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    else if (engine::Random::range(0, 100) < 50)
        TempData::CurrentSubTheme = enCellSubTheme::Park1;
    CreateCells();
    engine::Time::setTargetFrameRate(-1);
    GameAudioController::PlayMainMusic();
    if (Runner* p = m_GamePlayer.get()) p->ResetRainbow();
    if (IsInvincible) TempData::IsInvincible = true;
    // What the load read once (the level texts, the one-shot templates) goes now rather than at the
    // runner's first periodic clean-up, which would free those trees in a frame of play.
    engine::Resources::unloadUnused();
    engine::RoutineScheduler::reserve(ROUTINES_AT_ONCE);
    // Every collider a run can switch on stands in the scene now, the pooled objects' among them.
    if (engine::Scene* scene = gameObject()->scene()) {
        std::vector<engine::Collider*> colliders;
        for (engine::GameObject* root : scene->roots())
            root->getComponentsInChildren(colliders, true);
        engine::Physics::reserve(colliders.size());
    }
}

// The segment manager's tick and the key shortcut run in every game state, the track itself only
// while Playing. A pause holds back the runner, the cells and the trash dumpers, but the coin pool
// and the chain still get their calls.
void csTibbetRun::Update() {
    YBSegmentManager::Tick();
    // Shift held while P goes down leaves testing mode, even when there is no editor scene to
    // load.
    if ((engine::Input::getKey(engine::Key::LeftShift) || engine::Input::getKey(engine::Key::RightShift)) &&
        engine::Input::getKeyDown(engine::Key::P)) {
        TestRunSwitches::IsInTestingMode = false;
        if (engine::SceneManager::hasScene("Editor"))
            engine::SceneManager::loadScene("Editor");
        else
            engine::Log::warning("csTibbetRun: there is no \"Editor\" scene to open");
    }
    if (TempData::GameState == GameState::Playing) {
        if (!TempData::IsPaused) {
            if (Runner* p = m_GamePlayer.get()) p->OnUpdate();
            // A cell's step never changes the chain, but hold each cell while it runs all the same.
            for (size_t i = 0; i < m_cells.size(); ++i) {
                stCell::Ptr cell = m_cells[i];
                cell->OnUpdate();
            }
            YBTrashDumperManager::OnUpdate();
        }
        if (GameCoinManager* pool = m_CoinManager.get()) pool->OnUpdate();
        // Kept after the loop over the cells because it can erase from and append to the same
        // list.
        CreateNewCellsIfNeeded(false);
    }
    // Copied from the controller's own field on every update, so a value set in TempData elsewhere
    // lasts only until this line runs.
    TempData::IsInvincible = IsInvincible;
}

// Puts the sub theme back to its starting value; EndGame draws a new one afterwards, so its draw
// has to follow this call.
void csTibbetRun::ResetData() {
    TempData::CurrentSubTheme =
        SaveData::CompletedTutorial() ? enCellSubTheme::Default : enCellSubTheme::Tutorial;
    TempData::DistanceThisRun = 0;
    YBSegmentManager::ResetData();
}

// Builds no cells: the chain must already stand, as RunAgain arranges. Playing is set after the
// reset and the player's creation, because Update starts stepping the track as soon as it sees
// that state.
void csTibbetRun::StartNewGame() {
    if (!SaveData::CompletedTutorial()) {
        engine::Analytics::instance().logEvent("tutorial_begin", {engine::AnalyticsParam("step", "began")});
        TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    }
    TempData::ResetData();
    Runner* runner = m_GamePlayer.get();
    // The scene builder (or the test scene) hands the controller its runner; a run without one is a wiring
    // mistake, not a state of the game.
    if (TIBBET_CHECK(runner, "the run controller has no runner")) runner->CreatePlayer();
    TempData::GameState = GameState::Playing;
    GameAudioController::PlayMainMusic();
    if (SaveData::CurrentCharacter() == 7) Mission::AddProgressToMissions(MissionType::RunAsSweetie, 1);
    if (runner) runner->StopParticalSystems(false);
}

// Returns to the menu with a new chain already standing. The cells go before their environment is
// unloaded, and CreateCells then loads the environment again.
void csTibbetRun::EndGame() {
    if (Runner* p = m_GamePlayer.get(); TIBBET_CHECK(p, "the run controller has no runner"))
        p->ResetRainbow();
    DestroyAllCells();
    // CurrentTheme must still name the loaded environment here, since CreateCells overwrites it.
    BMXEnvironmentManager::Instance().UnloadEnvironment(TempData::CurrentTheme);
    ResetData();
    // ResetData has just chosen Tutorial or Default. Only a player past the tutorial gets the
    // draw, where 0 to 49 gives Park1.
    if (SaveData::CompletedTutorial())
        TempData::CurrentSubTheme =
            engine::Random::range(0, 100) <= 49 ? enCellSubTheme::Park1 : enCellSubTheme::Default;
    // Has to be cleared before CreateCells, or the first cell of the new chain gets no starting
    // coins.
    spawnedStartingSet = false;
    CreateCells();
    CutsceneCameraMoves::ApplyMainMenuCamera(false);
}

// Goes straight into another run without the menu camera. The chain is built with the sub theme
// from ResetData; there is no draw for Park1 as in EndGame.
void csTibbetRun::RunAgain() {
    TempData::ResetData();
    DestroyAllCells();
    ResetData();
    CreateCells();
    StartNewGame();
}

void csTibbetRun::StopObstacleSounds() {
    for (auto& c : m_cells)
        c->StopSounds();
}

void csTibbetRun::StopObstacleMovement() {
    for (auto& c : m_cells)
        c->StopMovement();
}

void csTibbetRun::MuteObstacles(bool mute) {
    for (auto& c : m_cells)
        c->Mute(mute);
    if (Runner* p = m_GamePlayer.get()) p->MuteRocket(mute);
}

void csTibbetRun::PauseObstacleAudio(bool paused) {
    for (auto& c : m_cells)
        c->Pause(paused);
}

// The tiny sphere test against the physics world comes first, so the cells are searched only when
// something is at that point. They are asked in chain order and the first hit is returned.
engine::Transform* csTibbetRun::CheckIfCollides(const Vec3& pos) {
    if (!engine::Physics::checkSphere(pos, 0.001f)) return nullptr;
    for (auto& c : m_cells)
        if (engine::Transform* t = c->CheckIfCollideWithAnObstacle(pos)) return t;
    return nullptr;
}

// Does nothing without a wall or a player cell. The wall is switched on and placed before
// StartRainbow starts its routines, since the previous showing ended by switching it off.
void csTibbetRun::ShowRainbow() {
    RainbowWall* wall = RainbowObject.get();
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (!wall || !cell) return;
    wall->gameObject()->setActive(true);
    const Vec3 offset(0, 0, 59.985f);
    // Parented to the model, the offset is local and follows the model's rotation and scale; the
    // other branch adds it to the cell's position in world space.
    if (ZXManagedObject* model = cell->CellModel(); model && model->transform()) {
        wall->transform()->setParent(model->transform(), false);
        wall->transform()->setLocalPosition(offset);
    } else {
        // A cell without a model (a coin burst, a missing island) still gets its wall in the same place.
        wall->transform()->setParent(nullptr, false);
        wall->transform()->setPosition(cell->CellPosition + offset);
    }
    wall->StartRainbow();
}

// Called by the wall itself once its delay has passed. It covers the whole chain and leaves each
// cell to decide what lies past the given point.
void csTibbetRun::RemoveObstaclesPastRainbow(const Vec3& rainbowLocation) {
    for (auto& c : m_cells)
        c->RemoveObstaclesIfPastRainbow(rainbowLocation);
}

void csTibbetRun::RemoveNearbyObstacles() {
    for (size_t i = m_cells.size(); i-- > 0;)
        m_cells[i]->RemoveObstaclesIfNear();
}

// Clearing the reference makes a repeated call harmless to the pool: the card is recycled once.
void csTibbetRun::DestroyScratchCard() {
    if (!scratchCard) return;
    PoolingManager::Recycle(scratchCard.get());
    scratchCard.reset();
}

// Canvas units per screen pixel: a canvas 1920 high on a screen of 960 pixels gives 2. Without a
// controller, a canvas or a screen height the answer is 0, which makes the heights built on it 0
// as well.
float csTibbetRun::BannerHeightMultiplier() {
    const float h = static_cast<float>(engine::App::screenHeight());
    engine::Canvas* canvas = Instance ? Instance->UICanvas.get() : nullptr;
    if (!canvas || h <= 0) return 0;
    return canvas->rect().size.y / h;
}

// Converts the banner's pixel height to canvas units; at a multiplier of 2, 50 pixels become 100.
float csTibbetRun::BannerHeight() {
    const float pixels = AdvertBanner::seam().BannerPixelHeight();
    return BannerHeightMultiplier() * pixels;
}

// Adds two pixels' worth of canvas units, so 100 at a multiplier of 2 becomes 104. A height of 0
// gets no padding, so an absent banner takes no room.
float csTibbetRun::PaddedBannerHeight() {
    const float h = BannerHeight();
    return h <= 0 ? 0 : h + 2 * BannerHeightMultiplier();
}

float csTibbetRun::BannerWidthMultiplier() {
    const float w = static_cast<float>(engine::App::screenWidth());
    engine::Canvas* canvas = Instance ? Instance->UICanvas.get() : nullptr;
    if (!canvas || w <= 0) return 0;
    return canvas->rect().size.x / w;
}

float csTibbetRun::BannerWidth() {
    return static_cast<float>(engine::App::screenWidth());
}

float csTibbetRun::PaddedBannerWidth() {
    const float w = BannerWidth();
    return w <= 0 ? 0 : w + 2 * BannerWidthMultiplier();
}

// The runner is looked up after the wait, not before, because it may be gone by the end of the
// frame.
engine::Routine csTibbetRun::CreateChar(bool fromMenu) {
    co_await engine::endOfFrame();
    if (Runner* p = m_GamePlayer.get()) p->CreateCharacterModel(fromMenu);
}

void csTibbetRun::CreateCharacter(bool fromRoutine, bool fromMenu) {
    if (fromRoutine)
        startRoutine(CreateChar(fromMenu));
    else if (Runner* p = m_GamePlayer.get())
        p->CreateCharacterModel(fromMenu);
}

void csTibbetRun::CreatePlayer() {
    if (Runner* p = m_GamePlayer.get()) p->CreatePlayer();
}

// Keeps the current sub theme and the run's data, unlike RunAgain and EndGame, which reset both.
void csTibbetRun::RecreateCells() {
    DestroyAllCells();
    CreateCells();
}

// Turns fractions of the screen into pixels: on 1080 by 1920, (0.1, 0.5, 0.8, 0.25) becomes (108,
// 960, 864, 480).
engine::Vec4 csTibbetRun::screenRect(float tx, float ty, float tw, float th) {
    const float w = static_cast<float>(engine::App::screenWidth());
    const float h = static_cast<float>(engine::App::screenHeight());
    return engine::Vec4(w * tx, h * ty, w * tw, h * th);
}

// Maps v linearly from a0..a1 to b0..b1 without clamping: from 0..10 to 100..200, 5 gives 150 and
// 12 gives 220. a0 and a1 must differ, as their difference is the divisor.
float csTibbetRun::ConvertRange(float a0, float a1, float b0, float b1, float v) {
    return (v - a0) * ((b1 - b0) / (a1 - a0)) + b0;
}

// Joins the cells in list order, all in the one direction. Null entries are skipped and the cells
// on either side of them joined directly; with no previous cell the first one just starts the row.
void csTibbetRun::LinkCells(const std::vector<stCell::Ptr>& cells, stCell::Ptr previous,
                            enCellDir direction) {
    for (const stCell::Ptr& c : cells) {
        if (!c) continue;
        if (previous) {
            c->SetPrevious(previous);
            link(previous, c, direction);
        }
        previous = c;
    }
}

// Straight means that the neighbour directly behind exists: a cell heading North must have one to
// the south. A cell entered from the side fails this test.
bool csTibbetRun::IsStraightCell(const stCell& cell) {
    switch (cell.CellDirection) {
    case enCellDir::North:
        return cell.NeighbourS != nullptr;
    case enCellDir::South:
        return cell.NeighbourN != nullptr;
    case enCellDir::East:
        return cell.NeighbourW != nullptr;
    case enCellDir::West:
        return cell.NeighbourE != nullptr;
    default:
        return false;
    }
}

// Picks the corner model's turn from the side that has a neighbour. Heading North or South, a west
// neighbour means left and 270 degrees, otherwise 90; heading East or West, a south neighbour
// means left and 180, otherwise 0.
float csTibbetRun::GetCornerCellRotation(const stCell& cell, bool& left) {
    left = false;
    switch (cell.CellDirection) {
    case enCellDir::North:
    case enCellDir::South:
        left = cell.NeighbourW != nullptr;
        return left ? 270.0f : 90.0f;
    case enCellDir::East:
    case enCellDir::West:
        left = cell.NeighbourS != nullptr;
        return left ? 180.0f : 0.0f;
    default:
        return 0;
    }
}

// Takes the largest x scale among the object and its direct children; deeper descendants are not
// looked at. A missing object or transform gives 0.
float csTibbetRun::GetApproxXScale(ZXManagedObject* obj) {
    engine::Transform* t = obj ? obj->transform() : nullptr;
    if (!t) return 0;
    float best = t->localScale().x;
    for (engine::Transform* child : t->children())
        best = std::max(best, child->localScale().x);
    return best;
}

// Compares by address and gives -1 both without a player cell and when that cell has left the
// chain, so callers must check before using it as an index.
int csTibbetRun::PlayerCellIndex() const {
    stCell* current = TempData::PlayerCurrentCell.get();
    if (!current) return -1;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].get() == current) return static_cast<int>(i);
    return -1;
}
