/*
 * Keeps a tile's type and its lists of coins, coin sets, coin curves, obstacles and powerups, and
 * tells subscribers of changes. The create, duplicate and remove methods all go through two
 * helpers that change a list, notify every subscriber and mark the tile dirty, in that order.
 * Reading from JSON fills the lists directly instead, without notifications, and hands back a
 * clean tile. Writing bakes coin sets into plain coin locations and also stores their editor form,
 * which is the one read back.
 */
#include "editor/re_tile_data.h"

#include "track/level/level_codec.h"

#include <algorithm>

namespace {

template <typename T> REChildList<T> makeList() {
    return std::make_shared<std::vector<std::shared_ptr<T>>>();
}

// The notify argument is a pointer to one of the subscriber interface's methods, so one helper
// serves all five child kinds. The child is in the list before anyone is told, so a handler that
// looks at the tile finds it there. The loop walks the live subscriber list, so handlers should
// not subscribe or unsubscribe during the call.
template <typename T, typename Notify>
void addChild(RETileData& tile, REChildList<T>& list, std::shared_ptr<T> child, Notify notify) {
    list->push_back(child);
    for (IRETileSubscriber* s : tile.SubscribedTiles)
        (s->*notify)(child);
    tile.m_IsDirty = true;
}

template <typename T, typename Notify>
void removeChild(RETileData& tile, REChildList<T>& list, const std::shared_ptr<T>& child, Notify notify) {
    // Children are matched by pointer, not by content: an equal copy held elsewhere does not
    // remove the original.
    auto it = std::find(list->begin(), list->end(), child);
    if (it != list->end()) {
        // The caller may pass a reference to the list's own element. With the list A, B and a
        // reference to its first slot, that slot holds B after the erase; this copy still names A
        // and keeps it alive until every subscriber has been told.
        std::shared_ptr<T> held = *it;
        list->erase(it);
        for (IRETileSubscriber* s : tile.SubscribedTiles)
            (s->*notify)(held);
    }
    tile.m_IsDirty = true;
}

// Every entry is dereferenced, so the lists must not hold null pointers.
template <typename T> void appendArray(std::string& out, const char* key, const REChildList<T>& list) {
    LevelCodec::appendKey(out, key);
    out += '[';
    for (size_t i = 0; i < list->size(); ++i) {
        if (i) out += ',';
        out += (*list)[i]->ConstructJSONString();
    }
    out += ']';
}

} // namespace

// Every list exists from the start, possibly empty, so the other methods use them without a null
// check.
RETileData::RETileData()
    : Powerups(makeList<REPowerupData>()), Obstacles(makeList<REObstacleData>()),
      CoinData(makeList<RECoinData>()), CoinSetData(makeList<RECoinSetData>()),
      CoinCurveData(makeList<RECoinCurveData>()) {}

// Setting the current type again neither notifies nor marks the tile dirty. The new value is
// stored before subscribers hear of it, so they read the same type from the tile as from the
// argument.
void RETileData::SetType(enCellType type) {
    if (type == m_Type) return;
    m_Type = type;
    SendTileTypeChanged();
    m_IsDirty = true;
}

void RETileData::SendTileTypeChanged() {
    for (IRETileSubscriber* s : SubscribedTiles)
        s->OnTileTypeChanged(m_Type);
}

using TS = IRETileSubscriber;
void RETileData::CreateNewCoin() {
    addChild(*this, CoinData, std::make_shared<RECoinData>(), &TS::OnCoinCreated);
}
// The copy is made before the list grows, so s may itself be an element of this tile's list. The
// other duplicate methods rely on the same order.
void RETileData::DuplicateCoin(const RECoinData& s) {
    addChild(*this, CoinData, std::make_shared<RECoinData>(s), &TS::OnCoinCreated);
}
void RETileData::RemoveCoin(const std::shared_ptr<RECoinData>& c) {
    removeChild(*this, CoinData, c, &TS::OnCoinRemoved);
}
void RETileData::CreateNewCoinSet() {
    addChild(*this, CoinSetData, std::make_shared<RECoinSetData>(), &TS::OnCoinSetCreated);
}
void RETileData::DuplicateCoinSet(const RECoinSetData& s) {
    addChild(*this, CoinSetData, std::make_shared<RECoinSetData>(s), &TS::OnCoinSetCreated);
}
void RETileData::RemoveCoinSet(const std::shared_ptr<RECoinSetData>& c) {
    removeChild(*this, CoinSetData, c, &TS::OnCoinSetRemoved);
}
void RETileData::CreateNewCoinCurve() {
    addChild(*this, CoinCurveData, std::make_shared<RECoinCurveData>(), &TS::OnCoinCurveCreated);
}
void RETileData::DuplicateCoinCurve(const RECoinCurveData& s) {
    addChild(*this, CoinCurveData, std::make_shared<RECoinCurveData>(s), &TS::OnCoinCurveCreated);
}
void RETileData::RemoveCoinCurve(const std::shared_ptr<RECoinCurveData>& c) {
    removeChild(*this, CoinCurveData, c, &TS::OnCoinCurveRemoved);
}
void RETileData::CreateNewObstacle() {
    addChild(*this, Obstacles, std::make_shared<REObstacleData>(), &TS::OnObstacleCreated);
}
void RETileData::DuplicateObstacle(const REObstacleData& s) {
    addChild(*this, Obstacles, std::make_shared<REObstacleData>(s), &TS::OnObstacleCreated);
}
void RETileData::RemoveObstacle(const std::shared_ptr<REObstacleData>& o) {
    removeChild(*this, Obstacles, o, &TS::OnObstacleRemoved);
}
void RETileData::CreateNewPowerup() {
    addChild(*this, Powerups, std::make_shared<REPowerupData>(), &TS::OnPowerupCreated);
}
void RETileData::DuplicatePowerup(const REPowerupData& s) {
    addChild(*this, Powerups, std::make_shared<REPowerupData>(s), &TS::OnPowerupCreated);
}
void RETileData::RemovePowerup(const std::shared_ptr<REPowerupData>& p) {
    removeChild(*this, Powerups, p, &TS::OnPowerupRemoved);
}

std::string RETileData::ConstructJSONString() const {
    std::string out = "{";
    LevelCodec::appendName(out, "Name", Name);
    out += ',';
    LevelCodec::appendName(out, "Type", enumName(m_Type));
    out += ',';
    appendArray(out, "Powerups", Powerups);
    out += ',';
    appendArray(out, "Obstacles", Obstacles);
    out += ",\"CoinLocations\":[";
    // The comma depends on what has been written, not on the index. For three sets whose first has
    // no coins, an index test would put a comma before the first element.
    bool first = true;
    for (const auto& set : *CoinSetData) {
        std::string baked = set->ConstructJSONString();
        if (baked.empty()) continue; // a set without coins leaves no empty element
        if (!first) out += ',';
        out += baked;
        first = false;
    }
    out += "],\"CoinSetData\":[";
    // Sets without coins are kept here, so this array can be longer than CoinLocations and their
    // positions need not correspond.
    for (size_t i = 0; i < CoinSetData->size(); ++i) {
        if (i) out += ',';
        out += (*CoinSetData)[i]->ConstructEditorJSONString();
    }
    out += "],";
    appendArray(out, "CoinCurveData", CoinCurveData);
    out += ',';
    LevelCodec::appendName(out, "CameraEffect", CameraEffect);
    out += '}';
    return out;
}

std::shared_ptr<RETileData> RETileData::CreateFromJSONNode(engine::JsonNode n, std::string* error) {
    auto tile = std::make_shared<RETileData>();
    tile->Name = n["Name"].text();
    auto type = enumFromName<enCellType>(n["Type"].text());
    // StartTile and unknown names are both passed over, leaving the type a new tile begins with.
    if (type && *type != enCellType::StartTile) tile->SetType(*type);
    tile->CameraEffect = n["CameraEffect"].text();
    for (engine::JsonNode p : n["Powerups"])
        tile->Powerups->push_back(REPowerupData::FromJSON(p));
    // An obstacle that can't be read is left out and the rest of the tile goes on, unlike coin
    // sets and curves below, where one failure rejects the whole tile.
    for (engine::JsonNode o : n["Obstacles"])
        if (auto obstacle = REObstacleData::FromJSON(o)) tile->Obstacles->push_back(std::move(obstacle));
    std::string why;
    for (engine::JsonNode c : n["CoinSetData"]) {
        auto set = RECoinSetData::FromJSON(c, &why);
        if (!set) {
            // The tile's name is put before the reason so the log shows which tile failed.
            // Segments listing a rejected tile lose that entry, unless the master list already has
            // a tile of that name.
            if (error) *error = "tile \"" + tile->Name + "\": " + why;
            return nullptr;
        }
        tile->CoinSetData->push_back(std::move(set));
    }
    for (engine::JsonNode c : n["CoinCurveData"]) {
        auto curve = RECoinCurveData::FromJSON(c, &why);
        if (!curve) {
            if (error) *error = "tile \"" + tile->Name + "\": " + why;
            return nullptr;
        }
        tile->CoinCurveData->push_back(std::move(curve));
    }
    // Cleared last, because SetType above marks the tile dirty when the type differs from the
    // initial one.
    tile->m_IsDirty = false;
    return tile;
}

// The type goes through SetType so the destination's subscribers hear of a change. Name is not
// copied: the destination keeps the name by which segments find it.
void RETileData::Copy(RETileData& source, RETileData& destination) {
    destination.SetType(source.m_Type);
    destination.CameraEffect = source.CameraEffect;
    destination.Powerups = source.Powerups;
    destination.Obstacles = source.Obstacles;
    destination.CoinData = source.CoinData;
    destination.CoinSetData = source.CoinSetData;
    destination.CoinCurveData = source.CoinCurveData;
}
