// stCell: one tile slot of the track, 39.99 long, and everything that stands on it (island model, clouds,
// coins, coin rings, power-ups, obstacles), with its links to the neighbouring cells.
//
// Cells are shared: the run controller's chain and TempData::PlayerCurrentCell may hold one. The links
// between cells (the four neighbours and Previous) own nothing: releasing a cell unlinks it from its
// neighbours both ways, and a link that was missed reads empty once its cell is released, reused or gone.
// A released cell stays readable for as long as anyone holds it, and the controller's cell pool reuses it
// only once nobody does.
#pragma once

#include "track/level/level_definitions.h"
#include "track/run/obstacle.h"
#include "track/run/power_up_object.h"
#include "track/scenery/cell_collision_manager.h"
#include "track/scenery/scenery_cell.h"

#include "foundation/cell_types.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class MeshRenderer;
class GameObject;
class Transform;
} // namespace engine
class Coin;
class CoinCircleGenerator;
class YBBreakableObject;
#include "foundation/zx_managed_object.h"

class stCell;

// A link from one cell to another that does not keep it: it reads the cell while it stands in a chain, and
// empty once it was released, handed out again by the cell pool, or freed.
class CellLink {
public:
    CellLink() = default;
    CellLink(std::nullptr_t) {}
    CellLink(const std::shared_ptr<stCell>& cell) { *this = cell; }
    CellLink& operator=(const std::shared_ptr<stCell>& cell);
    CellLink& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    void reset() {
        m_cell.reset();
        m_generation = 0;
    }

    std::shared_ptr<stCell> lock() const;
    operator std::shared_ptr<stCell>() const { return lock(); }
    explicit operator bool() const { return lock() != nullptr; }
    // Whether it was made to this cell, valid or not (unlinking clears such links).
    bool refersTo(const stCell* cell) const { return cell && m_cell.lock().get() == cell; }

    friend bool operator==(const CellLink& a, const std::shared_ptr<stCell>& b) { return a.lock() == b; }
    friend bool operator==(const CellLink& a, std::nullptr_t) { return !a; }

private:
    std::weak_ptr<stCell> m_cell;
    unsigned m_generation = 0;
};

class stCell : public SceneryCell {
public:
    using Ptr = std::shared_ptr<stCell>;

    enum class CellSetType : int { NONE = 0, JUNCTION_LEFT = 1, JUNCTION_RIGHT = 2, JUNCTION_FORWARD = 3 };
    class CellSet {
    public:
        CellSetType Type = CellSetType::NONE;
        Ptr AddCellToSet(Ptr cell);
        std::vector<Ptr> Cells() const { return m_cells; }
        void Release();

    private:
        std::vector<Ptr> m_cells;
    };

    static inline int idIndex = 0;
    static constexpr int CLOUD_SLOTS = 6; // cloud places over a cell, each filled by chance

    stCell(const engine::Vec3& cellPosition, enCellDir cellDirection, enCellType cellType, Ptr previous);
    // A spare for the run controller's pool, made before a run needs it: its lists have their storage, it
    // takes no number and no clouds, and it counts as released until Reset.
    struct Spare {};
    explicit stCell(Spare);
    // Makes the cell as new again (the pool's reuse); the lists keep their storage.
    void Reset(const engine::Vec3& cellPosition, enCellDir cellDirection, enCellType cellType, Ptr previous);

    std::shared_ptr<ZXTile> TileDefinition;
    enCellDir CellDirectionSecondary = enCellDir::None;
    enCellDir CellDirectionTertiary = enCellDir::None;
    enCellType CellType = enCellType::Run;
    bool CheckedForMission = false;
    enCellTheme CellTheme = enCellTheme::NewYork;
    enCellSubTheme CellSubTheme = enCellSubTheme::Default;
    enCellSubTheme ToTheme = enCellSubTheme::Default;
    CellLink NeighbourN, NeighbourS, NeighbourE, NeighbourW;

    std::vector<engine::Ref<ZXManagedObject>> m_deco;
    std::vector<engine::Ref<ZXManagedObject>> m_Clouds;
    std::vector<engine::Ref<Coin>> m_Coins;
    std::vector<YBObstacle> m_ObstacleList;
    std::vector<std::shared_ptr<CoinCircleGenerator>> m_CoinCircles;
    std::vector<PowerUpObject> PowerUps;
    engine::Ref<engine::Component> CarManager;
    std::vector<engine::Ref<YBBreakableObject>> Breakables; // found when the model is set
    engine::Ref<engine::MeshRenderer> CellModelRenderer;    // read by no code
    std::vector<CellCollisionArea> ContainedCollisionAreas; // read by no code
    bool Visited = false;
    bool RezUsedOnCell = false;
    bool LeftRightSoundUsed = false;
    bool ForcedCellType = false;
    std::string DeathReason = "UnknownCause";
    int id = 0;
    int CloudChance = 0;
    std::vector<engine::Ref<engine::GameObject>> m_Chavs, m_Cables, FakedTiles; // kept empty
    std::vector<std::shared_ptr<CellSet>> CellSets;                             // empty: none made
    bool HasCellSets = false;

    bool HasInitialized = false;
    bool HasInitializedObstacles = false;
    bool HasInitializedPowerups = false;
    CellSetType InsertionCellSetType = CellSetType::NONE;
    // Counts the pool's reuses of this cell, so that links made before a reuse read empty.
    unsigned Generation() const { return m_generation; }

    void SetCellModel(ZXManagedObject* model);

    Ptr Previous();
    void SetPrevious(const Ptr& previous) { m_previous = previous; }
    void SetPreviousCell();
    Ptr GetNextCell() const;
    bool IsCorner() const;

    void CreateClouds();
    void OnUpdate();
    void StopSounds();
    void StopMovement();
    void Mute(bool mute);
    void Pause(bool paused);
    engine::Transform* CheckIfCollideWithAnObstacle(const engine::Vec3& pos) const;

    void Release();
    void RemoveObstacles();
    void RemoveObstaclesIfPastRainbow(const engine::Vec3& rainbowLocation);
    void RemoveObstaclesIfNear();

    std::shared_ptr<CellSet> CreateNewInsertionSet(CellSetType type);
    std::vector<Ptr> GetInsertionCellSet() const;
    void CleanUpCellSets();
    void DetermineInsertionSetCellLink() {}

private:
    void releasePowerUps();
    void releaseContents(); // power-ups, car manager, obstacles, coin rings, coins
    void unlink();

    CellLink m_previous;
    unsigned m_generation = 0;
};
