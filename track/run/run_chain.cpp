// The cell chain of csTibbetRun: the idle track, topping up and advancing, appending, the rebuilds and
// the release of everything.
#include "track/level/segment_manager.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"
#include "track/scenery/trash_dumper_manager.h"

#include "foundation/temp_data.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

using engine::Vec3;

namespace {
// Any direction but the four compass ones leaves the position unchanged, so the next cell would
// land on the same spot.
Vec3 stepAlong(const Vec3& from, enCellDir dir) {
    switch (dir) {
    case enCellDir::North:
        return from + Vec3(0, 0, stCell::CELL_LENGTH);
    case enCellDir::East:
        return from + Vec3(stCell::CELL_LENGTH, 0, 0);
    case enCellDir::West:
        return from - Vec3(stCell::CELL_LENGTH, 0, 0);
    case enCellDir::South:
        return from - Vec3(0, 0, stCell::CELL_LENGTH);
    default:
        return from;
    }
}
} // namespace

// Sets both ends of the link: going East, the new cell becomes the old one's east neighbour and
// the old one its west neighbour. Other directions link nothing.
void csTibbetRun::link(const stCell::Ptr& previous, const stCell::Ptr& cell, enCellDir direction) {
    switch (direction) {
    case enCellDir::North:
        previous->NeighbourN = cell;
        cell->NeighbourS = previous;
        break;
    case enCellDir::South:
        previous->NeighbourS = cell;
        cell->NeighbourN = previous;
        break;
    case enCellDir::East:
        previous->NeighbourE = cell;
        cell->NeighbourW = previous;
        break;
    case enCellDir::West:
        previous->NeighbourW = cell;
        cell->NeighbourE = previous;
        break;
    default:
        break;
    }
}

// Reuses a pooled cell when the pool is its sole owner (use count 1). A cell still held by the
// chain, by the player's current cell or by a local pointer counts at least 2 and is passed over,
// so a held cell is not reset under its holder.
stCell::Ptr csTibbetRun::acquireCell(const Vec3& pos, enCellDir dir, enCellType type, stCell::Ptr previous) {
    for (stCell::Ptr& c : m_cellPool)
        if (c.use_count() == 1) {
            c->Reset(pos, dir, type, std::move(previous));
            return c;
        }
    m_cellPool.push_back(std::make_shared<stCell>(pos, dir, type, std::move(previous)));
    return m_cellPool.back();
}

// Erasing shifts the later cells down by one, so callers that release several walk from the back.
void csTibbetRun::releaseAt(size_t index) {
    // Hold the cell while it lets go: the chain's slot is removed right after.
    stCell::Ptr cell = m_cells[index];
    cell->Release();
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(index));
}

void csTibbetRun::clearQueue() {
    TempData::TileSpawnList.clear();
}

// Starts a chain from one start tile at the origin. The sub theme must be chosen before the call,
// since it decides here whether an empty straight goes in ahead of the picked segments.
void csTibbetRun::CreateCells() {
    TempData::CurrentTheme = enCellTheme::NewYork;
    BMXEnvironmentManager::Instance().LoadEnvironment(TempData::CurrentTheme);
    m_cells.push_back(acquireCell(Vec3(0), enCellDir::North, enCellType::StartTile, nullptr));
    PrewarmPools();
    engine::RenderSettings::environment().sky = HollywoodPack.SkyboxMaterial;
    if (TempData::CurrentSubTheme != enCellSubTheme::Tutorial)
        TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
    CreateNewCellsIfNeeded(true);
}

// Works in three stages: fill the tile queue, drop the cells behind the player, then append cells
// from the queue and dress them. ForceCreate skips the dropping and the wait for the player to
// advance.
void csTibbetRun::CreateNewCellsIfNeeded(bool ForceCreate) {
    Runner* player = m_GamePlayer.get();
    for (int i = 0; i < MAX_TOP_UPS; ++i) {
        // Either limit ends the top-up: a long enough queue, or a chain that already has more than
        // MAX_CELLS cells.
        if (TempData::TileSpawnList.size() > MAX_QUEUED || m_cells.size() > MAX_CELLS) break;
        if (TempData::CoinSprintEnabled || (player && player->IsDeathRocket()))
            TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
        else {
            const size_t before = TempData::TileSpawnList.size();
            YBSegmentManager::AddSegments(1);
            // A picker with nothing to give would spin here a hundred times each frame.
            if (TempData::TileSpawnList.size() == before) break;
        }
    }

    const int playerIndex = PlayerCellIndex();
    // The queue has been topped up by now even when this returns. Index 0 means nothing lies
    // behind the player, and -1 that the player's cell is not in the chain.
    if (!ForceCreate && !(playerIndex >= 1 && TempData::PlayerTimer > 0.5f)) return;

    // With the player at index 3 this releases 2, 1 and 0, and the player's cell becomes index 0.
    if (!ForceCreate)
        for (int i = playerIndex - 1; i >= 0; --i)
            if (m_cells[static_cast<size_t>(i)] != TempData::PlayerCurrentCell)
                releaseAt(static_cast<size_t>(i));

    if (m_cells.empty()) return;
    // Counted after the release and before the append, so n is the index of the first new cell:
    // with 4 cells left and 3 appended, the last loop gives obstacles to 4, 5 and 6.
    const size_t n = m_cells.size();
    CreateNextCell(m_cells.back(), static_cast<int>(n));

    // Dressing an area transition rebuilds the chain under this loop: index it afresh each time.
    for (size_t i = 0; i < DRESSED_CELLS && i < m_cells.size(); ++i) {
        // A copy, not a reference: the cell must outlive a rebuild that takes it out of the chain
        // while it is being dressed.
        stCell::Ptr cell = m_cells[i];
        InitializeTile(cell);
        // The flag limits the starting coins to one chain; EndGame clears it so that the next
        // chain gets them again.
        if (i == 0 && !spawnedStartingSet) {
            spawnedStartingSet = true;
            SpawnStartingCoins(*cell);
        }
    }
    for (size_t i = n; i < m_cells.size(); ++i) {
        stCell::Ptr cell = m_cells[i];
        InitializeTileObstacles(cell);
    }
}

// Turns queued tiles into cells, each new cell serving as the predecessor of the next. It stops at
// an empty queue or at an unvisited cell with a secondary direction; tiles left over then stay
// queued. Returns whether a cell was added.
bool csTibbetRun::CreateNextCell(stCell::Ptr previous, int /*cellCount*/) {
    bool made = false;
    while (previous && (previous->Visited || previous->CellDirectionSecondary == enCellDir::None) &&
           !TempData::TileSpawnList.empty()) {
        std::shared_ptr<ZXTile> tile = TempData::TileSpawnList.front();
        TempData::TileSpawnList.erase(TempData::TileSpawnList.begin());
        // The null entry has already left the queue, so skipping it cannot loop for ever.
        if (!tile) continue;
        Vec3 pos = stepAlong(previous->CellPosition, previous->CellDirection);
        pos.y = previous->CellPosition.y;
        stCell::Ptr cell = acquireCell(pos, enCellDir::North, tile->Type, previous);
        cell->TileDefinition = tile;
        cell->CellTheme = TempData::CurrentTheme;
        cell->CellSubTheme = TempData::CurrentSubTheme;
        // Replaces the North given to acquireCell, and has to come before link, which reads it to
        // pick the sides.
        cell->CellDirection = previous->CellDirection;
        link(previous, cell, cell->CellDirection);
        m_cells.push_back(cell);
        previous = cell;
        made = true;
    }
    return made;
}

// Throws away the queued tiles and the cells not yet dressed, keeping the player's cell, then
// rebuilds at once from fresh segments.
void csTibbetRun::ClearUninitilized() {
    clearQueue();
    YBTrashDumperManager::Release();
    for (size_t i = m_cells.size(); i-- > 0;)
        if (m_cells[i] != TempData::PlayerCurrentCell && !m_cells[i]->HasInitialized) releaseAt(i);
    clearQueue();
    CreateNewCellsIfNeeded(true);
}

// Keeps the player's cell and the two after it and rebuilds the rest, so the track changes only
// beyond what lies directly ahead. Without a player cell nothing is kept, and the final call just
// fills the queue and returns on the empty chain.
void csTibbetRun::DestroyAndCreate(bool endTutorial, bool fromCoinSprint) {
    clearQueue();
    YBTrashDumperManager::Release();
    if (endTutorial) TempData::CurrentSubTheme = enCellSubTheme::Default;

    stCell::Ptr keep0 = TempData::PlayerCurrentCell;
    stCell::Ptr keep1 = keep0 ? keep0->GetNextCell() : nullptr;
    stCell::Ptr keep2 = keep1 ? keep1->GetNextCell() : nullptr;
    // The area the chain had reached: read from its last linked cell before the release unlinks the cells
    // beyond the kept ones.
    stCell::Ptr last = keep0;
    while (fromCoinSprint && last) {
        stCell::Ptr next = last->GetNextCell();
        if (!next) break;
        last = next;
    }
    // A transition cell counts by the theme it leads to, not by the one it carries itself.
    const bool reachedTransition = last && last->CellType == enCellType::AreaTransition;
    const enCellSubTheme reachedTheme = !last               ? TempData::CurrentSubTheme
                                        : reachedTransition ? last->ToTheme
                                                            : last->CellSubTheme;
    for (size_t i = m_cells.size(); i-- > 0;) {
        const stCell::Ptr& c = m_cells[i];
        if (c != keep0 && c != keep1 && c != keep2) releaseAt(i);
    }

    if (fromCoinSprint) {
        engine::Log::info("COIN SPRINT");
        // A transition's theme wins even when the tutorial ends here; a plain last cell then
        // leaves the Default set above in place.
        if (last && reachedTransition) {
            engine::Log::info("Area Transition");
            TempData::CurrentSubTheme = reachedTheme;
        } else if (last && !endTutorial) {
            engine::Log::info("correcting area Transition");
            TempData::CurrentSubTheme = reachedTheme;
        }
    }

    clearQueue();
    // Outside a coin sprint two empty straights go ahead of the newly picked segments.
    if (!fromCoinSprint) {
        TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
        TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
    }
    CreateNewCellsIfNeeded(true);
}

// Puts a fresh chain at the origin: one run cell, then two empty straights before the picked
// segments. The player's cell is switched over last; until then it still holds the old cell, which
// keeps acquireCell from handing that one out again.
void csTibbetRun::CreateResurrectionCells() {
    // The player's cell is still the old one; read its theme before the chain goes.
    const enCellTheme theme =
        TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellTheme : TempData::CurrentTheme;
    DestroyAllCells();
    clearQueue();
    stCell::Ptr cell = acquireCell(Vec3(0), enCellDir::North, enCellType::Run, nullptr);
    cell->CellTheme = theme;
    m_cells.push_back(cell);
    TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
    TempData::TileSpawnList.push_back(ZXTile::StraightEmpty());
    CreateNewCellsIfNeeded(true);
    TempData::PlayerCurrentCell = m_cells.front();
}

// Released cells stay in m_cellPool for acquireCell to reuse. TempData::PlayerCurrentCell is not
// changed here, so it can name a cell outside the chain until a caller sets it.
void csTibbetRun::DestroyAllCells() {
    clearQueue();
    YBTrashDumperManager::Release();
    for (size_t i = m_cells.size(); i-- > 0;)
        releaseAt(i);
    m_cells.clear();
}
