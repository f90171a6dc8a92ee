// RETileInstance: the editor's scene object for one use of a tile record, in a segment or loose in the
// workspace. Every instance subscribes to its record, so an edit through one shows in all of them.
//
// Here is what the segment and the controller rely on (the record binding, the parent segment, the
// position and the triangle count); the tile's model, grid, children and inspector build on it.
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_subscribers.h"
#include "editor/re_tile_data.h"

#include "engine/core/ref.h"

#include <memory>

class RESegmentInstance;

class RETileInstance : public REBaseInstance, public IRETileSubscriber {
public:
    explicit RETileInstance(std::shared_ptr<RETileData> tileData);
    ~RETileInstance() override;
    RETileInstance(const RETileInstance&) = delete;
    RETileInstance& operator=(const RETileInstance&) = delete;

    std::shared_ptr<RETileData> data;
    // The segment the tile stands in, set by the segment whenever it draws or places its tiles; none for
    // a loose workspace tile. Not owning: the segment owns its tiles.
    RESegmentInstance* CurrentParent = nullptr;

    // Takes the tile off its record's subscriber list (its remove buttons do this before it goes).
    void Unsubscribe();

    // IRETileSubscriber: the children follow their records.
    void OnCoinCreated(const std::shared_ptr<RECoinData>&) override {}
    void OnCoinRemoved(const std::shared_ptr<RECoinData>&) override {}
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>&) override {}
    void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>&) override {}
    void OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>&) override {}
    void OnCoinCurveRemoved(const std::shared_ptr<RECoinCurveData>&) override {}
    void OnPowerupCreated(const std::shared_ptr<REPowerupData>&) override {}
    void OnPowerupRemoved(const std::shared_ptr<REPowerupData>&) override {}
    void OnObstacleCreated(const std::shared_ptr<REObstacleData>&) override {}
    void OnObstacleRemoved(const std::shared_ptr<REObstacleData>&) override {}
    void OnTileTypeChanged(enCellType) override { _UpdateGUIWidgets(); }

    std::string _GetHeirarchyName() override { return data ? data->Name : std::string(); }
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _SetDirty() override {
        if (data) data->SetIsDirty(true);
    }

    engine::Vec3 Position() const { return m_Position; }
    bool InScene() const { return m_InScene; }

protected:
    engine::Ref<engine::GameObject> m_Parent;
    engine::Vec3 m_Position{0, 0, 0};
    bool m_InScene = false;
    bool m_Subscribed = false;
};
