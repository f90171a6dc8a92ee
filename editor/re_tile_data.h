// RETileData: the editor's record of one tile (name, kind, camera effect and its child records), which
// tells the tile's scene objects of every change and reads and writes the tile record of the level format.
#pragma once

#include "editor/re_coin_records.h"
#include "editor/re_obstacle_records.h"
#include "editor/re_subscribers.h"

#include "engine/data/json.h"

#include <memory>
#include <string>
#include <vector>

// The child lists are shared objects: Copy makes two tiles hold the very same lists.
template <typename T> using REChildList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

class RETileData {
public:
    RETileData();
    RETileData(const RETileData&) = delete;
    RETileData& operator=(const RETileData&) = delete;

    bool m_IsDirty = true;
    std::string Name;
    std::string CameraEffect;
    REChildList<REPowerupData> Powerups;
    REChildList<REObstacleData> Obstacles;
    REChildList<RECoinData> CoinData;
    REChildList<RECoinSetData> CoinSetData;
    REChildList<RECoinCurveData> CoinCurveData;
    std::vector<IRETileSubscriber*> SubscribedTiles;

    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool v) {
        if (v != m_IsDirty) m_IsDirty = v;
    }
    enCellType Type() const { return m_Type; }
    void SetType(enCellType type);
    void SendTileTypeChanged();

    void CreateNewCoin();
    void DuplicateCoin(const RECoinData& source);
    void RemoveCoin(const std::shared_ptr<RECoinData>& coin);
    void CreateNewCoinSet();
    void DuplicateCoinSet(const RECoinSetData& source);
    void RemoveCoinSet(const std::shared_ptr<RECoinSetData>& coin);
    void CreateNewCoinCurve();
    void DuplicateCoinCurve(const RECoinCurveData& source);
    void RemoveCoinCurve(const std::shared_ptr<RECoinCurveData>& coin);
    void CreateNewObstacle();
    void DuplicateObstacle(const REObstacleData& source);
    void RemoveObstacle(const std::shared_ptr<REObstacleData>& obs);
    void CreateNewPowerup();
    void DuplicatePowerup(const REPowerupData& source);
    void RemovePowerup(const std::shared_ptr<REPowerupData>& pow);

    std::string ConstructJSONString() const;
    // A clean record; none (with why) when one of the tile's own coin sets or curves has a "Position"
    // that is not a vector. Obstacles that do not read are left out.
    static std::shared_ptr<RETileData> CreateFromJSONNode(engine::JsonNode node,
                                                          std::string* error = nullptr);
    // The destination takes the source's type (telling its subscribers), camera effect and child lists.
    static void Copy(RETileData& source, RETileData& destination);

private:
    enCellType m_Type = enCellType::StartTile;
};
