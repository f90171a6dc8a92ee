// Cell dressing of csTibbetRun: the island model, coins, coin arcs, power-ups and obstacles of a cell, the
// area transitions and the starting coin patterns.
#include "track/level/level_enums.h"
#include "track/run/coin_formations.h"
#include "track/run/coin_pool.h"
#include "track/run/daily_word_seam.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

using engine::Vec3;

namespace {
// Each value is multiplied by 10000 and added to a detail number to make the key for firstMissing,
// so the three kinds do not share keys: obstacle type 3 gives 10003 and power-up type 3 gives
// 20003.
enum MissingKind { MISSING_ISLAND = 0, MISSING_OBSTACLE = 1, MISSING_POWERUP = 2 };

// An offset from the cell's position with z first, so {15, 1.5f} lies 15 along z and 1.5 along x.
// SpawnStartingCoins supplies the height and puts the two into Vec3 order.
struct StartCoin {
    float z, x;
};
// Seven coins 5 apart, swinging to alternate sides with a centre coin between swings.
constexpr std::array<StartCoin, 7> PATTERN_0{
    {{10, 0}, {15, 1.5f}, {20, 0}, {25, -1.5f}, {30, 0}, {35, 1.5f}, {40, 0}}};
// Ten coins 3 apart, laid in pairs so that each sideways position is held for two coins.
constexpr std::array<StartCoin, 10> PATTERN_1{
    {{10, 0}, {13, 0}, {16, 1.5f}, {19, 1.5f}, {22, 0}, {25, 0}, {28, -1.5f}, {31, -1.5f}, {34, 0}, {37, 0}}};
// Nine coins 4 apart; every second one is back in the centre.
constexpr std::array<StartCoin, 9> PATTERN_2{
    {{10, 0}, {14, -1.5f}, {18, 0}, {22, -1.5f}, {26, 0}, {30, 1.5f}, {34, 0}, {38, -1.5f}, {42, 0}}};

// Relies on Run to Run5 standing next to each other in the enum: a type inserted between them
// would count as a straight too.
bool isRun(enCellType t) {
    return t >= enCellType::Run && t <= enCellType::Run5;
}

// A turn about the y axis in degrees; directions without a case get no turn.
engine::Quat rotationFor(enCellDir dir) {
    switch (dir) {
    case enCellDir::East:
        return engine::quatFromEuler(Vec3(0, 90, 0));
    case enCellDir::West:
        return engine::quatFromEuler(Vec3(0, 270, 0));
    case enCellDir::South:
        return engine::quatFromEuler(Vec3(0, 180, 0));
    default:
        return engine::quatIdentity();
    }
}
} // namespace

// Asking also records the key, so call it only when the message will really be logged. The callers
// test it last, after the template has proved missing.
bool csTibbetRun::firstMissing(int key) {
    if (std::find(m_loggedMissing.begin(), m_loggedMissing.end(), key) != m_loggedMissing.end()) return false;
    m_loggedMissing.push_back(key);
    return true;
}

enCellSubTheme csTibbetRun::DrawAreaTransition(enCellSubTheme current) {
    using S = enCellSubTheme;
    // These choices stand for areas without a case below. The draw at the end indexes three
    // entries, so each list must keep exactly three.
    std::array<S, 3> choices{S::Park1, S::City2, S::Park2};
    switch (current) {
    case S::Park1:
        choices = {S::City1, S::City2, S::Park2};
        break;
    case S::City2:
        choices = {S::Park2, S::City1, S::Park1};
        break;
    // The tutorial shares Park2's list, so it cannot lead straight into Park2. In the listed cases
    // the current area is left out, so a transition there really changes area.
    case S::Park2:
    case S::Tutorial:
        choices = {S::Park1, S::City2, S::City1};
        break;
    default:
        break;
    }
    return choices[static_cast<size_t>(engine::Random::range(0, 3))];
}

// Dresses a cell once; later calls stop at the flag. Obstacles are left to
// InitializeTileObstacles, which has its own flag and so can run at another time than the model,
// coins and power-ups.
void csTibbetRun::InitializeTile(const stCell::Ptr& cell) {
    if (cell->HasInitialized) return;
    cell->HasInitialized = true;
    CreateCellModel(cell);
    // An area transition may have released cells, never this one: it counts as dressed already.
    CreateCoins(*cell);
    InitializeTilePowerups(cell);
}

void csTibbetRun::InitializeTileObstacles(const stCell::Ptr& cell) {
    if (cell->HasInitializedObstacles) return;
    CreateObstacles(*cell);
    cell->HasInitializedObstacles = true;
}

// The flag goes up even when CreatePowerups places nothing. A cell dressed during a coin sprint
// therefore gets no power-ups from a later call while the flag stands.
void csTibbetRun::InitializeTilePowerups(const stCell::Ptr& cell) {
    if (cell->HasInitializedPowerups) return;
    CreatePowerups(*cell);
    cell->HasInitializedPowerups = true;
}

// The cell type selects a catalogue call, and the island it returns is placed at the cell's
// position, turned to its direction. Area transitions place their own model and leave early,
// because they also change the running area.
void csTibbetRun::CreateCellModel(const stCell::Ptr& cellPtr) {
    stCell& cell = *cellPtr;
    const engine::Quat rotation = rotationFor(cell.CellDirection);
    TemplatePtr model;
    stCell::Ptr next = cell.GetNextCell();
    // The last cell of the chain has no next cell and is treated as not followed by a straight.
    const bool nextIsStraight = next && isRun(next->CellType);
    // Tells a type that has no model by design from one whose model could not be found; only the
    // second is logged.
    bool wantsModel = true;
    switch (cell.CellType) {
    case enCellType::StartTile:
        model = BMXEnvironmentHelper::GetStartTile(&cell);
        break;
    case enCellType::Run:
        model = BMXEnvironmentHelper::GetRandomStraightTile(&cell, nextIsStraight);
        break;
    case enCellType::Run2:
        model = BMXEnvironmentHelper::GetRandomRun2Tile(&cell, nextIsStraight);
        break;
    case enCellType::Run3:
        model = BMXEnvironmentHelper::GetRandomRun3Tile(&cell, nextIsStraight);
        break;
    case enCellType::Run4:
        model = BMXEnvironmentHelper::GetRandomRun4Tile(&cell, nextIsStraight);
        break;
    case enCellType::Run5:
        model = BMXEnvironmentHelper::GetRandomRun5Tile(&cell, nextIsStraight);
        break;
    case enCellType::CrossRoad:
        model = BMXEnvironmentHelper::GetRandomCrossroadTile(&cell, nextIsStraight);
        break;
    case enCellType::AreaTransition: {
        // Kept before the area is overwritten below, since the draw, the log key and the message
        // all need the area being left.
        const enCellSubTheme current = TempData::CurrentSubTheme;
        const enCellSubTheme to = DrawAreaTransition(current);
        model = BMXEnvironmentHelper::GetTransition(&cell, to);
        // The log key has 100 plus both areas as digits: from area 2 to area 3 it is 123, so each
        // pair of areas is reported once.
        if (model)
            cell.SetCellModel(PoolingManager::Create(model, cell.CellPosition, rotation));
        else if (firstMissing(MISSING_ISLAND * 10000 + 100 + static_cast<int>(current) * 10 +
                              static_cast<int>(to)))
            engine::Log::error(
                fmt::format("csTibbetRun: no transition island from area {} to area {}; the cell "
                            "stays without a model",
                            static_cast<int>(current), static_cast<int>(to)));
        // The area changes even when no island was found, so cells dressed afterwards take their
        // models from the new one. It is set before ClearUninitilized so that work on the chain
        // from there on already sees the new area.
        cell.ToTheme = to;
        TempData::CurrentSubTheme = to;
        ClearUninitilized();
        return;
    }
    default:
        wantsModel = false;
        break;
    }
    if (!wantsModel) return;
    if (!model) {
        const int type = static_cast<int>(cell.CellType), area = static_cast<int>(TempData::CurrentSubTheme);
        // A cell type numbered 4 in area 2 gives key 42, so the same type is reported again in
        // another area.
        if (firstMissing(MISSING_ISLAND * 10000 + type * 10 + area))
            engine::Log::error(
                fmt::format("csTibbetRun: no island for cell type {} in area {}; the cell stays without "
                            "a model",
                            type, area));
        return;
    }
    cell.SetCellModel(PoolingManager::Create(model, cell.CellPosition, rotation));
}

void csTibbetRun::CreateCoins(stCell& cell) {
    const ZXTile* tile = cell.TileDefinition.get();
    // The empty straight is recognised by address, not by content: another tile with no coins
    // passes this test and simply has nothing to loop over.
    if (!tile || tile == ZXTile::StraightEmpty().get() || TempData::CoinSprintEnabled) return;
    GameCoinManager* pool = m_CoinManager.get();
    if (!pool) return;
    // Locations are relative to the cell. A null from the pool is skipped, so m_Coins receives
    // only coins that exist.
    for (const Vec3& location : tile->CoinLocations)
        if (Coin* c = pool->SpawnCoin(location + cell.CellPosition)) cell.m_Coins.emplace_back(c);
    Runner* player = m_GamePlayer.get();
    const float timeMult = player ? player->PlayerUpdateTimeMultiplier : 1.0f;
    const float boost = player ? player->boostMult : 1.0f;
    for (const ZXCoinCurveDefinition& curve : tile->CoinCurves) {
        // Scales with the run's pace when the cell is dressed; later speed changes do not alter
        // this value. With a time multiplier of 1, a run speed of 0.4 and a boost of 2 it is 1 *
        // (0.4 / 2) * 25 = 5. The boost is also passed on separately.
        const float length = timeMult * (TempData::PlayerRunSpeed / boost) * 25.0f;
        CoinCurveGenerator::GenerateCurve(cell.CellPosition + curve.Position, length, cell, *pool,
                                          curve.MinCoins, curve.MaxCoins, curve.JumpType, curve.FromCenter,
                                          boost);
    }
}

// Returns null when the type has no template, so callers must test the result.
ZXManagedObject* csTibbetRun::CreateMeshForObstacleType(YBObstacleType type) {
    const TemplatePtr* tmpl = Obstacles.For(type);
    if (!tmpl || !*tmpl) return nullptr;
    return PoolingManager::Create(*tmpl);
}

// The position is passed on without adding the cell's, unlike in CreateCoins, because the coin is
// given the obstacle as parent. The cell's m_Coins still lists it.
void csTibbetRun::CreateCoinsFromObstacle(stCell& cell, engine::GameObject* parent, const Vec3& pos) {
    if (GameCoinManager* pool = m_CoinManager.get())
        if (Coin* c = pool->SpawnCoin(pos, parent)) cell.m_Coins.emplace_back(c);
}

// Unlike coins and power-ups, obstacles are not held back here during a coin sprint.
void csTibbetRun::CreateObstacles(stCell& cell) {
    const ZXTile* tile = cell.TileDefinition.get();
    if (!tile) return;
    for (const YBObstacleDefinition& def : tile->Obstacles) {
        ZXManagedObject* mesh = CreateMeshForObstacleType(def.Type);
        if (!mesh || !mesh->object()) {
            if (firstMissing(MISSING_OBSTACLE * 10000 + static_cast<int>(def.Type)))
                engine::Log::error(
                    fmt::format("csTibbetRun: obstacle type {} has no template; obstacles of that type are "
                                "skipped",
                                enumName(def.Type)));
            // Skipping the obstacle also skips the coins defined for it, as they need its object
            // as parent.
            continue;
        }
        // The entry receives the addresses of the definition and the cell, so the tile's obstacle
        // list must not be changed or freed while entries may use them.
        cell.m_ObstacleList.emplace_back(mesh, &def, &cell);
        for (const Vec3& location : def.CoinLocations)
            CreateCoinsFromObstacle(cell, mesh->object(), location);
    }
}

// Null means either a type without a case, such as Random, or a template that was not assigned.
csTibbetRun::TemplatePtr csTibbetRun::GetPowerupObject(PowerUpType type) const {
    const Powerups& p = PowerupTemplates;
    switch (type) {
    case PowerUpType::Invincibility:
        return p.InvincibilityTemplate;
    case PowerUpType::CoinMultiplier:
        return p.CoinMultiplierTemplate;
    case PowerUpType::Magnet:
        return p.MagnetTemplate;
    case PowerUpType::ScoreMultiplier:
        return p.ScoreMultiplierTemplate;
    case PowerUpType::MonthlyCollectable:
        return p.MonthlyCollectable;
    case PowerUpType::MysteryBox:
        return p.MysteryBox;
    case PowerUpType::DoubleJump:
        return p.DoubleJump;
    case PowerUpType::ScratchCard:
        return p.ScratchTemplate;
    default:
        return nullptr;
    }
}

// When nothing can be drawn the result is Random, for which GetPowerupObject has no template, so
// the slot stays empty.
PowerUpType csTibbetRun::GetRandomPowerupIndexFromArray() const {
    const PowerUpType* t = engine::Random::element(randomPowerupsForSpawn);
    return t ? *t : PowerUpType::Random;
}

// Each slot first passes its own chance, then a draw of four decides what it holds: 0 ends the
// cell, 1 is a letter or scratch card, and 2 or 3 give a random power-up.
void csTibbetRun::CreatePowerups(stCell& cell) {
    const ZXTile* tile = cell.TileDefinition.get();
    if (!tile || TempData::CoinSprintEnabled) return;
    for (const ZXPowerupDefinition& slot : tile->Powerups) {
        const int r = engine::Random::range(0, 100);
        const float chance = slot.UseGlobalPowerupChance
                                 ? static_cast<float>(GameConstants::GlobalPowerupChance())
                                 : slot.Chance;
        // A chance equal to the roll passes: 30 fills the slot for rolls 0 to 30.
        if (chance < static_cast<float>(r)) continue;
        const int k = engine::Random::range(0, 4);
        const Vec3 where = slot.Position + cell.CellPosition;
        // Leaves the whole method, so the tile's remaining slots are not rolled; power-ups already
        // placed stay.
        if (k == 0) return;
        if (k == 1) {
            // Letters come before the scratch card. If neither can be placed the slot stays empty
            // and does not fall back to a random power-up.
            if (DailyWordSeam::seam().SpawningLetters()) {
                DailyWordSeam::seam().SpawnLetter(cell, where);
            } else if (!TempData::ScratchCardThisRun && PowerupTemplates.ScratchTemplate && !scratchCard) {
                if (ZXManagedObject* card = PoolingManager::Create(PowerupTemplates.ScratchTemplate, where)) {
                    // Remembered so that the test above refuses a second card while this one
                    // exists.
                    scratchCard = card;
                    cell.PowerUps.emplace_back(card, PowerUpType::ScratchCard);
                }
            }
            continue;
        }
        const PowerUpType type = GetRandomPowerupIndexFromArray();
        if (TemplatePtr tmpl = GetPowerupObject(type)) {
            if (ZXManagedObject* obj = PoolingManager::Create(tmpl, where))
                cell.PowerUps.emplace_back(obj, type);
        } else {
            if (firstMissing(MISSING_POWERUP * 10000 + static_cast<int>(type)))
                engine::Log::error(fmt::format(
                    "csTibbetRun: power-up type {} has no template; the slot stays empty", enumName(type)));
        }
    }
}

// Lays one of three patterns, whatever the cell's tile defines, and nothing until the tutorial is
// completed.
void csTibbetRun::SpawnStartingCoins(stCell& cell) {
    if (!SaveData::CompletedTutorial()) return;
    GameCoinManager* pool = m_CoinManager.get();
    if (!pool) return;
    // Takes any pattern type because the three arrays differ in length and so in type.
    auto spawn = [&](const auto& pattern) {
        for (const StartCoin& c : pattern)
            if (Coin* coin = pool->SpawnCoin(cell.CellPosition + Vec3(c.x, 0.5f, c.z)))
                cell.m_Coins.emplace_back(coin);
    };
    switch (engine::Random::range(0, 3)) {
    case 0:
        spawn(PATTERN_0);
        break;
    case 1:
        spawn(PATTERN_1);
        break;
    default:
        spawn(PATTERN_2);
        break;
    }
}
