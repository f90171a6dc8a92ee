/*
 * Implements the track cell: its place and links in the track, the obstacles, coins, power-ups,
 * clouds and scenery on it, and their return to the pools. A cell object is used many times: Reset
 * starts a new use and raises the generation, Release gives the contents back, cuts the links and
 * marks the cell released. A CellLink remembers the generation it was made for, so it finds
 * nothing once the cell has been released or reused. Release has to come before the next Reset,
 * which drops the lists without recycling what they hold.
 */
#include "track/run/cell.h"

#include "track/camera/clouds.h"
#include "track/run/coin_formations.h"
#include "track/run/coin_pool.h"
#include "track/run/daily_word_seam.h"
#include "track/run/run_controller.h"
#include "track/scenery/breakable_object.h"
#include "track/scenery/car_scenery_manager.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"

#include <cmath>

namespace {
// Starting capacities, not limits. The lists are emptied with clear, which keeps their storage, so
// a reused cell seldom has to allocate while the game runs.
constexpr size_t COIN_RESERVE = 96;
constexpr size_t OBSTACLE_RESERVE = 24;
constexpr size_t POWERUP_RESERVE = 8;
constexpr size_t BREAKABLE_RESERVE = 8; // the islands have two at most

// The reference is emptied even when its object is already gone, so a second call on it does
// nothing.
void recycle(engine::Ref<ZXManagedObject>& ref) {
    if (ZXManagedObject* m = ref.get()) PoolingManager::Recycle(m);
    ref.reset();
}
} // namespace

// Stores the cell's current generation along with the pointer; linking to null stores 0.
CellLink& CellLink::operator=(const std::shared_ptr<stCell>& cell) {
    m_cell = cell;
    m_generation = cell ? cell->Generation() : 0;
    return *this;
}

std::shared_ptr<stCell> CellLink::lock() const {
    std::shared_ptr<stCell> cell = m_cell.lock();
    // The object may still exist but stand for another piece of track. A link made at generation 4
    // gives null after a Reset has raised the cell to 5.
    if (!cell || cell->IsReleased() || cell->Generation() != m_generation) return nullptr;
    return cell;
}

// Returns the cell it was given, so a caller can create, add and keep it in one expression.
stCell::Ptr stCell::CellSet::AddCellToSet(Ptr cell) {
    m_cells.push_back(cell);
    return cell;
}

void stCell::CellSet::Release() {
    for (const Ptr& c : m_cells)
        if (c) c->Release();
    m_cells.clear();
}

// Goes through Reset like a reused cell, so construction also takes an id and may spawn clouds.
stCell::stCell(const engine::Vec3& cellPosition, enCellDir cellDirection, enCellType cellType, Ptr previous) {
    m_Coins.reserve(COIN_RESERVE);
    m_ObstacleList.reserve(OBSTACLE_RESERVE);
    PowerUps.reserve(POWERUP_RESERVE);
    m_Clouds.reserve(static_cast<size_t>(CLOUD_SLOTS));
    Breakables.reserve(BREAKABLE_RESERVE);
    Reset(cellPosition, cellDirection, cellType, std::move(previous));
}

// A spare cell has its storage reserved but counts as released, so links to it give null until
// Reset puts it into use.
stCell::stCell(Spare) {
    m_Coins.reserve(COIN_RESERVE);
    m_ObstacleList.reserve(OBSTACLE_RESERVE);
    PowerUps.reserve(POWERUP_RESERVE);
    m_Clouds.reserve(static_cast<size_t>(CLOUD_SLOTS));
    Breakables.reserve(BREAKABLE_RESERVE);
    m_released = true;
}

void stCell::Reset(const engine::Vec3& cellPosition, enCellDir cellDirection, enCellType cellType,
                   Ptr previous) {
    TileDefinition.reset();
    CellPosition = cellPosition;
    CellDirection = cellDirection;
    CellDirectionSecondary = enCellDir::None;
    CellDirectionTertiary = enCellDir::None;
    CellType = cellType;
    CheckedForMission = false;
    CellTheme = enCellTheme::NewYork;
    CellSubTheme = enCellSubTheme::Default;
    ToTheme = enCellSubTheme::Default;
    NeighbourN.reset();
    NeighbourS.reset();
    NeighbourE.reset();
    NeighbourW.reset();
    m_deco.clear();
    m_Clouds.clear();
    m_Coins.clear();
    m_ObstacleList.clear();
    m_CoinCircles.clear();
    PowerUps.clear();
    CarManager.reset();
    Breakables.clear();
    Visited = false;
    RezUsedOnCell = false;
    LeftRightSoundUsed = false;
    ForcedCellType = false;
    DeathReason = "UnknownCause";
    CellSets.clear();
    HasCellSets = false;
    HasInitialized = false;
    HasInitializedObstacles = false;
    HasInitializedPowerups = false;
    InsertionCellSetType = CellSetType::NONE;
    ++m_generation; // before the links to the cell it was are read again
    m_previous = previous;
    m_cellModel.reset();
    m_released = false;
    // Each use gets a new id, so the id names one use of the cell and not the object.
    id = idIndex++;
    // Comes last because it needs the new position and adds to the cloud list emptied above.
    CreateClouds();
}

void stCell::CreateClouds() {
    for (int slot = 0; slot < CLOUD_SLOTS; ++slot) {
        // The numbers 0 to 25 pass, so each slot has a chance of 26 in 100. The draw comes before
        // the check for Clouds, so every slot uses a random number even when no clouds can be
        // made.
        if (engine::Random::range(0, 100) > 25) continue;
        Clouds* clouds = Clouds::m_Instance;
        if (!clouds) continue;
        if (ZXManagedObject* cloud = clouds->SpawnCloud(CellPosition, engine::quatIdentity(), slot))
            m_Clouds.emplace_back(cloud);
    }
}

void stCell::SetCellModel(ZXManagedObject* model) {
    m_cellModel = model;
    // The breakables are parts of the model, so the list is rebuilt with each new model and stays
    // empty for a null one.
    Breakables.clear();
    if (model && model->object()) YBBreakableObject::CollectAndReset(model->object(), Breakables);
}

// The previous cell lies opposite to the running direction: a cell heading north was entered from
// the south. Any other direction leaves the link as it is.
void stCell::SetPreviousCell() {
    switch (CellDirection) {
    case enCellDir::North:
        m_previous = NeighbourS;
        break;
    case enCellDir::South:
        m_previous = NeighbourN;
        break;
    case enCellDir::East:
        m_previous = NeighbourW;
        break;
    case enCellDir::West:
        m_previous = NeighbourE;
        break;
    default:
        break;
    }
}

stCell::Ptr stCell::Previous() {
    // Looks for the neighbour behind only when no previous cell is linked, and keeps what it finds
    // for the next call.
    if (!m_previous) SetPreviousCell();
    return m_previous;
}

// Looks at the main direction only; the secondary and tertiary directions play no part.
stCell::Ptr stCell::GetNextCell() const {
    switch (CellDirection) {
    case enCellDir::North:
        return NeighbourN;
    case enCellDir::East:
        return NeighbourE;
    case enCellDir::West:
        return NeighbourW;
    case enCellDir::South:
        return NeighbourS;
    default:
        return nullptr;
    }
}

// A corner has a neighbour off to the side of its direction. Heading north, an east or west
// neighbour makes it one, while north and south neighbours alone leave it straight.
bool stCell::IsCorner() const {
    switch (CellDirection) {
    case enCellDir::East:
    case enCellDir::West:
        return NeighbourN || NeighbourS;
    case enCellDir::North:
    case enCellDir::South:
        return NeighbourE || NeighbourW;
    default:
        return false;
    }
}

void stCell::OnUpdate() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        m_ObstacleList[i].OnUpdate();
    for (size_t i = m_CoinCircles.size(); i-- > 0;)
        if (m_CoinCircles[i]) m_CoinCircles[i]->OnUpdate();
}

void stCell::StopSounds() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        m_ObstacleList[i].StopIdleSounds();
}

void stCell::StopMovement() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        m_ObstacleList[i].StopMovement();
}

void stCell::Mute(bool mute) {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        mute ? m_ObstacleList[i].Mute() : m_ObstacleList[i].UnMute();
}

void stCell::Pause(bool paused) {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        paused ? m_ObstacleList[i].Pause() : m_ObstacleList[i].UnPause();
}

// Tests the obstacle added last first and returns its first hit, so with overlapping obstacles the
// later one wins.
engine::Transform* stCell::CheckIfCollideWithAnObstacle(const engine::Vec3& pos) const {
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (engine::Transform* t = m_ObstacleList[i].CheckIfCollides(pos)) return t;
    return nullptr;
}

void stCell::releasePowerUps() {
    for (size_t i = PowerUps.size(); i-- > 0;) {
        PowerUpObject& p = PowerUps[i];
        bool alreadyBack = false;
        if (p.Type == PowerUpType::DailyTaskLetter) {
            // The daily word code takes the letter's model. Clearing the reference afterwards
            // keeps Release below from handling it a second time.
            DailyWordSeam::seam().KillLetter(*this, p.Model.get());
            p.Model.reset();
        }
        if (p.Type == PowerUpType::ScratchCard) {
            // Cells are also released while the scene comes down, after the run controller has gone.
            if (csTibbetRun* run = csTibbetRun::Instance; run && run->scratchCard) {
                // Compared before the run's own reference is cleared, which would lose the answer.
                // If both name the same object, recycling it here and again through Release would
                // put it back twice.
                alreadyBack = run->scratchCard == p.Model;
                PoolingManager::Recycle(run->scratchCard.get());
                run->scratchCard.reset();
            }
        }
        if (alreadyBack) p.Model.reset();
        p.Release();
    }
    PowerUps.clear();
}

// Shared by Release and RemoveObstacles. It empties what the player can meet and the car scenery,
// but leaves the ground model, decoration, clouds and links alone.
void stCell::releaseContents() {
    releasePowerUps();
    // The cast gives null for an empty CarManager or one of another type, which is then simply
    // dropped.
    if (auto* cars = dynamic_cast<CarSceneryObjectManager*>(CarManager.get())) cars->Release();
    CarManager.reset();
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        m_ObstacleList[i].Release();
    m_ObstacleList.clear();
    for (size_t i = m_CoinCircles.size(); i-- > 0;)
        if (m_CoinCircles[i]) {
            m_CoinCircles[i]->Release();
            // The ring gives up its own contents first and is then moved to the pool, which leaves
            // an empty entry until the list is cleared.
            GameCoinManager::RecycleRing(std::move(m_CoinCircles[i]));
        }
    m_CoinCircles.clear();
    for (size_t i = m_Coins.size(); i-- > 0;)
        if (Coin* c = m_Coins[i].get()) GameCoinManager::RecycleCoin(c, CoinDestroyReason::RECYCLING_TILE);
    m_Coins.clear();
}

void stCell::unlink() {
    // Neighbours that still point back here forget this cell, also as their previous cell.
    auto forget = [this](CellLink& link) {
        if (Ptr other = link.lock())
            for (CellLink* back : {&other->NeighbourN, &other->NeighbourS, &other->NeighbourE,
                                   &other->NeighbourW, &other->m_previous})
                if (back->refersTo(this)) back->reset();
        // The link is cleared even when its neighbour is already gone and there was nothing to
        // undo on the other side.
        link.reset();
    };
    forget(NeighbourN);
    forget(NeighbourS);
    forget(NeighbourE);
    forget(NeighbourW);
    m_previous.reset();
}

// Cells waiting in unused sets are released first, then this cell's contents, decoration, clouds
// and model. A repeated call finds the lists and references empty and has nothing more to give
// back.
void stCell::Release() {
    CleanUpCellSets();
    releaseContents();
    for (size_t i = m_deco.size(); i-- > 0;)
        recycle(m_deco[i]);
    m_deco.clear();
    for (size_t i = m_Clouds.size(); i-- > 0;)
        recycle(m_Clouds[i]);
    m_Clouds.clear();
    recycle(m_cellModel);
    Breakables.clear();
    HasInitialized = false;
    HasInitializedObstacles = false;
    unlink();
    // From here on every CellLink to this cell gives null, even before the object is reused.
    m_released = true;
}

// Takes the coins, power-ups and car scenery too, not just the obstacles; the cell stays linked
// and in use.
void stCell::RemoveObstacles() {
    releaseContents();
}

void stCell::RemoveObstaclesIfPastRainbow(const engine::Vec3& rainbowLocation) {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        float z = 0;
        // Only what lies strictly beyond the wall goes: with the wall at z 120, an obstacle at 130
        // is removed and one at 120 stays. An obstacle that reports no position stays too.
        if (m_ObstacleList[i].WorldZ(z) && z > rainbowLocation.z) {
            m_ObstacleList[i].Release();
            // Walking from the back makes this erase harmless to the loop: the entries that move
            // down have already been checked.
            m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = m_Coins.size(); i-- > 0;) {
        Coin* c = m_Coins[i].get();
        if (c && c->Position.z > rainbowLocation.z) {
            // Without a coin manager the coin is only dropped from the list.
            if (GameCoinManager* pool = GameCoinManager::GetInstance()) pool->DestroyCoin(c);
            m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = PowerUps.size(); i-- > 0;) {
        float z = 0;
        if (!PowerUps[i].ModelZ(z) || z <= rainbowLocation.z) continue;
        PowerUpObject& p = PowerUps[i];
        if (p.Type == PowerUpType::DailyTaskLetter) {
            DailyWordSeam::seam().KillLetter(*this, p.Model.get());
            p.Model.reset();
        }
        if (p.Type == PowerUpType::ScratchCard)
            if (csTibbetRun* run = csTibbetRun::Instance; run && run->scratchCard) {
                // The same care as in releasePowerUps: the model is forgotten before the shared
                // card is recycled, so p.Release does not return it again.
                if (run->scratchCard == p.Model) p.Model.reset();
                PoolingManager::Recycle(run->scratchCard.get());
                run->scratchCard.reset();
            }
        p.Release();
        PowerUps.erase(PowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void stCell::RemoveObstaclesIfNear() {
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        float z = 0;
        // Reaches less than 60 units ahead and behind. With the player at z 100, obstacles between
        // 40 and 160 go and those exactly on either limit stay. Coins and power-ups are not
        // touched.
        if (m_ObstacleList[i].WorldZ(z) && std::fabs(z - TempData::PlayerPosition.z) < 60.0f) {
            m_ObstacleList[i].Release();
            m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The set is listed here at once and the caller fills it through the returned pointer. The flag
// must be set with it, or CleanUpCellSets would skip the set.
std::shared_ptr<stCell::CellSet> stCell::CreateNewInsertionSet(CellSetType type) {
    HasCellSets = true;
    auto set = std::make_shared<CellSet>();
    set->Type = type;
    CellSets.push_back(set);
    return set;
}

// Returns a copy of the list, so its cells stay alive for the caller even after CellSets has been
// cleared. The first set of the chosen type counts; with no choice or no match the result is
// empty.
std::vector<stCell::Ptr> stCell::GetInsertionCellSet() const {
    if (InsertionCellSetType == CellSetType::NONE) return {};
    for (const auto& s : CellSets)
        if (s && s->Type == InsertionCellSetType) return s->Cells();
    return {};
}

void stCell::CleanUpCellSets() {
    if (!HasCellSets) return;
    for (const auto& s : CellSets)
        if (s && s->Type != InsertionCellSetType) s->Release();
    CellSets.clear();
    HasCellSets = false;
}
