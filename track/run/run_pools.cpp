// Filling the pools before a run: how many of each pooled object the chain can hold at once, worked out
// from the chain's bounds and the segment table, so a run of any area takes them without instantiating.
#include "track/camera/clouds.h"
#include "track/level/segment_manager.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using TileWeight = std::function<size_t(const ZXTile&)>;

// The most that `weight` sums to over any `window` consecutive tiles of a track made of whole segments in
// any order (every area's segments together: a window may straddle an area change). The window is the tail
// of one segment followed by the head of a chain of whole segments.
size_t mostInWindow(const std::vector<const YBSegmentManager::YBSegment*>& segments, size_t window,
                    const TileWeight& weight) {
    std::vector<size_t> head(window + 1, 0); // head[k]: the most over the first k tiles of a chain
    for (size_t k = 1; k <= window; ++k)
        for (const auto* seg : segments) {
            const auto& tiles = seg->Definitions;
            if (tiles.empty()) continue;
            size_t sum = 0;
            const size_t take = std::min(k, tiles.size());
            for (size_t i = 0; i < take; ++i)
                if (tiles[i]) sum += weight(*tiles[i]);
            if (tiles.size() < k) sum += head[k - tiles.size()];
            head[k] = std::max(head[k], sum);
        }
    size_t best = head[window];
    for (const auto* seg : segments) {
        const auto& tiles = seg->Definitions;
        size_t tail = 0;
        for (size_t a = 1; a <= std::min(window, tiles.size()); ++a) {
            if (const auto& t = tiles[tiles.size() - a]) tail += weight(*t);
            best = std::max(best, tail + head[window - a]);
        }
    }
    return best;
}

} // namespace

void csTibbetRun::PrewarmPools() {
    if (!PoolingManager::Manager) return;
    std::vector<const YBSegmentManager::YBSegment*> segments;
    size_t longest = 0;
    for (const auto& [location, list] : YBSegmentManager::Segments)
        for (const auto& seg : list)
            if (seg) {
                segments.push_back(seg.get());
                longest = std::max(longest, seg->Definitions.size());
            }
    // Topping up stops above MAX_CELLS cells; the queue it leaves (up to MAX_QUEUED and one segment more)
    // is appended whole.
    const size_t chain = MAX_CELLS + MAX_QUEUED + longest;

    // Island models stand on the dressed cells only. Each area's record for a kind of cell is wanted as
    // often as that kind can come among them (straights: all of them, a sprint or a revive lays only
    // those); records shared between kinds or areas add up, to at most every dressed cell.
    auto kindMost = [&](enCellType type) {
        return mostInWindow(segments, DRESSED_CELLS,
                            [type](const ZXTile& t) -> size_t { return t.Type == type; });
    };
    const size_t straights = DRESSED_CELLS, run2 = kindMost(enCellType::Run2),
                 run3 = kindMost(enCellType::Run3), run4 = kindMost(enCellType::Run4),
                 run5 = kindMost(enCellType::Run5), cross = kindMost(enCellType::CrossRoad),
                 transitions = kindMost(enCellType::AreaTransition);
    std::map<EnvRecord, size_t> islands;
    auto want = [&](EnvRecord r, size_t n) {
        if (r) islands[r] += n;
    };
    for (const BMXEnvironmentSubSet* set :
         {&BMXEnvironmentSet::City1, &BMXEnvironmentSet::Park1, &BMXEnvironmentSet::City2,
          &BMXEnvironmentSet::Park2, &BMXEnvironmentSet::Tutorial}) {
        want(set->StartTile, 1);
        for (EnvRecord r : set->StraightTiles)
            want(r, straights);
        for (EnvRecord r : set->Run2Tiles)
            want(r, run2);
        for (EnvRecord r : set->Run3Tiles)
            want(r, run3);
        for (EnvRecord r : set->Run4Tiles)
            want(r, run4);
        for (EnvRecord r : set->Run5Tiles)
            want(r, run5);
        for (EnvRecord r : set->CrossroadTiles)
            want(r, cross);
        // One transition island leads out of an area, whichever area it leads to.
        std::vector<EnvRecord> out;
        for (EnvRecord r :
             {set->TransitionCity1, set->TransitionCity2, set->TransitionPark1, set->TransitionPark2})
            if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
        for (EnvRecord r : out)
            want(r, transitions);
    }
    // Records of one file share a template.
    std::map<const engine::Template*, std::pair<TemplatePtr, size_t>> models;
    for (const auto& [record, n] : islands)
        if (record->Theme == TempData::CurrentTheme)
            if (TemplatePtr model = record->ObjectData()) {
                auto& [tmpl, count] = models[model.get()];
                tmpl = model;
                count += n;
            }
    for (const auto& [key, entry] : models)
        PoolingManager::Prewarm(entry.first, std::min(entry.second, DRESSED_CELLS));

    // Obstacles go on every cell of the chain as it is appended.
    std::map<const engine::Template*, size_t> obstacles;
    for (int type = 0; type < YB_OBSTACLE_TYPE_COUNT; ++type) {
        const TemplatePtr* tmpl = Obstacles.For(static_cast<YBObstacleType>(type));
        if (!tmpl || !*tmpl) continue;
        const size_t most = mostInWindow(segments, chain, [type](const ZXTile& tile) {
            return static_cast<size_t>(std::count_if(
                tile.Obstacles.begin(), tile.Obstacles.end(),
                [type](const YBObstacleDefinition& d) { return static_cast<int>(d.Type) == type; }));
        });
        // Types that share a template add up.
        size_t& want = obstacles[tmpl->get()];
        want += most;
        PoolingManager::Prewarm(*tmpl, want);
    }

    // Any power-up slot of a dressed cell may draw any kind; one scratch card at most.
    const size_t slots =
        mostInWindow(segments, DRESSED_CELLS, [](const ZXTile& tile) { return tile.Powerups.size(); });
    for (PowerUpType type : randomPowerupsForSpawn)
        PoolingManager::Prewarm(GetPowerupObject(type), slots);
    PoolingManager::Prewarm(PowerupTemplates.ScratchTemplate, 1);

    // Clouds come with every cell, each slot by chance, and any slot may draw any cloud.
    if (Clouds* clouds = Clouds::m_Instance)
        for (const auto& cloud : clouds->CloudObjects)
            PoolingManager::Prewarm(cloud, chain * static_cast<size_t>(stCell::CLOUD_SLOTS));

    // The chain's cells, and the ones a release holds for a moment.
    m_cellPool.reserve(chain + 2);
    for (size_t have = m_cellPool.size(); have < chain + 2; ++have)
        m_cellPool.push_back(std::make_shared<stCell>(stCell::Spare{}));
    // A coin sprint lays a ring every 0.9 s two cells ahead; no cell takes more than two at any run speed.
    for (const stCell::Ptr& cell : m_cellPool)
        cell->m_CoinCircles.reserve(RINGS_PER_CELL);
}
