// csTibbetRun: the run controller of the game scene. It owns the cell chain, builds the idle track at
// scene start, runs the main loop each frame (picker timer, editor shortcut and, in a run, the player,
// the cells, the coin pool and the chain's topping-up), starts and ends runs, fans obstacle commands out to
// every cell and dresses the cells (run_chain.cpp and run_dressing.cpp hold those halves).
#pragma once

#include "track/level/level_enums.h"
#include "track/level/track_routine_host.h"
#include "track/run/cell.h"
#include "track/run/runner.h"

#include "player/sound/sound_board_track.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"
#include "engine/render/render_backend.h"
#include "engine/resources/template.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Transform;
} // namespace engine
class GameCoinManager;
class RainbowWall;
#include "foundation/track_cells.h"
#include "foundation/zx_managed_object.h"

// It is the sound board's track (SoundBoardTrack), the scenery's view of the runner's cell
// (PlayerCellSource), the run state's (TrackCells) and the host of the track's timed work (TrackRoutineHost)
// while it lives.
class csTibbetRun : public engine::Component,
                    public SoundBoardTrack,
                    public PlayerCellSource,
                    public TrackCells,
                    public TrackRoutineHost {
public:
    static constexpr const char* TYPE_NAME = "csTibbetRun";
    using TemplatePtr = std::shared_ptr<engine::Template>;

    struct TibbetRunThemePack {
        engine::Sky SkyboxMaterial;
    };
    struct Powerups {
        TemplatePtr MagnetTemplate, CoinMultiplierTemplate, ScoreMultiplierTemplate, MonthlyCollectable,
            MysteryBox, DoubleJump, InvincibilityTemplate, ScratchTemplate;
    };
    // The obstacle templates in YBObstacleType order.
    struct TibbetRunObstacles {
        std::array<TemplatePtr, YB_OBSTACLE_TYPE_COUNT> Templates;
        const TemplatePtr* For(YBObstacleType type) const;
    };

    static constexpr engine::SlotRef<csTibbetRun> Instance{};

    engine::Ref<engine::Canvas> UICanvas;
    bool IsInvincible = false;
    float bannerPadding = 0;
    std::vector<PowerUpType> randomPowerupsForSpawn{PowerUpType::CoinMultiplier, PowerUpType::Magnet,
                                                    PowerUpType::ScoreMultiplier, PowerUpType::DoubleJump};
    engine::Ref<engine::GameObject> m_StartTile;
    TibbetRunThemePack HollywoodPack;
    Powerups PowerupTemplates;
    int CELL_POS_BEFORE_REMOVE = 0;
    TibbetRunObstacles Obstacles;
    std::vector<stCell::Ptr> m_cells;
    engine::Ref<Runner> m_GamePlayer;
    engine::Ref<GameCoinManager> m_CoinManager;
    engine::Ref<RainbowWall> RainbowObject;
    bool spawnedStartingSet = false;
    engine::Ref<ZXManagedObject> scratchCard;
    // Level file names read at scene start.
    std::string TilesFile = "ServerData_tiles";
    std::string SegmentsFile = "ServerData_segments";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::shared_ptr<SceneryCell> PlayerCell() const override;
    enCellSubTheme PlayerCellSubTheme() const override;
    engine::Component* RoutineComponent() override { return this; }

    // Run control.
    void StartNewGame();
    void EndGame();
    void RunAgain();
    void ResetData();

    // Fan-out commands.
    void StopObstacleSounds();
    void StopObstacleMovement();
    void MuteObstacles(bool mute) override;
    void PauseObstacleAudio(bool paused);
    engine::Transform* CheckIfCollides(const engine::Vec3& pos);
    void ShowRainbow();
    void RemoveObstaclesPastRainbow(const engine::Vec3& rainbowLocation);
    void RemoveNearbyObstacles();
    void DestroyScratchCard();

    // The cell chain.
    void CreateCells();
    void CreateNewCellsIfNeeded(bool ForceCreate);
    bool CreateNextCell(stCell::Ptr previous, int cellCount);
    void ClearUninitilized();
    void DestroyAndCreate(bool endTutorial, bool fromCoinSprint);
    void CreateResurrectionCells();
    void DestroyAllCells();
    // Fills the object pools and the cell pool with what a run of any area can hold at once (island
    // models, obstacles, power-ups, clouds, cells), so that no frame of a run instantiates. Called with the
    // idle track, once the theme's islands are loaded; later calls find the pools full.
    void PrewarmPools();
    size_t CellPoolSize() const { return m_cellPool.size(); }

    // Dressing.
    void InitializeTile(const stCell::Ptr& cell);
    void InitializeTileObstacles(const stCell::Ptr& cell);
    void InitializeTilePowerups(const stCell::Ptr& cell);
    void CreateCellModel(const stCell::Ptr& cell);
    void CreateCoins(stCell& cell);
    void CreateObstacles(stCell& cell);
    void CreatePowerups(stCell& cell);
    void SpawnStartingCoins(stCell& cell);
    ZXManagedObject* CreateMeshForObstacleType(YBObstacleType type);
    void CreateCoinsFromObstacle(stCell& cell, engine::GameObject* parent, const engine::Vec3& pos);
    TemplatePtr GetPowerupObject(PowerUpType type) const;
    PowerUpType GetRandomPowerupIndexFromArray() const;
    static enCellSubTheme DrawAreaTransition(enCellSubTheme current);

    // Banner sizes for the screens that keep clear of the advert banner.
    static float BannerHeightMultiplier();
    static float BannerHeight();
    static float PaddedBannerHeight();
    static float BannerWidthMultiplier();
    static float BannerWidth();
    static float PaddedBannerWidth();

    // Operations kept for callers that may come.
    void CreateCharacter(bool fromRoutine, bool fromMenu);
    void CreatePlayer();
    void RecycleCell(stCell& cell) { cell.Release(); }
    void RecreateCells();
    static engine::Vec4 screenRect(float tx, float ty, float tw, float th);
    static float ConvertRange(float a0, float a1, float b0, float b1, float v);
    static void LinkCells(const std::vector<stCell::Ptr>& cells, stCell::Ptr previous, enCellDir direction);
    static bool IsStraightCell(const stCell& cell);
    static float GetCornerCellRotation(const stCell& cell, bool& left);
    static float GetApproxXScale(ZXManagedObject* obj);

    // Index of the player's current cell in the chain; -1 when it is not in it.
    int PlayerCellIndex() const;

private:
    engine::SlotInstall<csTibbetRun> m_instanceSlot;
    engine::SlotInstall<TrackCells> m_trackCellsSlot;
    engine::SlotInstall<TrackRoutineHost> m_routineHostSlot;

    // The chain's bounds: topping up stops above MAX_QUEUED tiles or MAX_CELLS cells, and models, coins and
    // power-ups go on the first DRESSED_CELLS cells only.
    static constexpr int MAX_TOP_UPS = 100;
    static constexpr size_t MAX_QUEUED = 6;
    static constexpr size_t MAX_CELLS = 6;
    static constexpr size_t DRESSED_CELLS = 6;
    // Coin rings ready at load: as many as the special coins fill, a centre and five on the ring each.
    static constexpr int SPECIAL_COINS = 75;
    static constexpr int RING_COINS = 5;
    static constexpr int RING_POOL = SPECIAL_COINS / (RING_COINS + 1);
    static constexpr size_t RINGS_PER_CELL = 4;
    static constexpr size_t ROUTINES_AT_ONCE = 8;

    engine::Routine CreateChar(bool fromMenu);
    stCell::Ptr acquireCell(const engine::Vec3& pos, enCellDir dir, enCellType type, stCell::Ptr previous);
    void releaseAt(size_t index);
    void clearQueue();
    bool firstMissing(int key); // true the first time a missing template of that key is met
    static void link(const stCell::Ptr& previous, const stCell::Ptr& cell, enCellDir direction);

    // Cells are reused once nothing else holds them; growing only while warming up.
    std::vector<stCell::Ptr> m_cellPool;
    std::vector<int> m_loggedMissing; // kinds of missing template already reported
};
