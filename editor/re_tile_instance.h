// RETileInstance: the editor's scene object for one use of a tile record, in a segment or loose in the
// workspace. It shows the tile's island model (chosen by the tile's type and its segment's area) with a
// grid over it while selected, holds one child object per obstacle, power-up, coin, coin set and coin
// curve of the record, and keeps them in step with the record: every instance subscribes to its record,
// so an edit through one shows in all of them.
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_subscribers.h"
#include "editor/re_tile_data.h"

#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class RESegmentInstance;
class REObstacleInstance;
class REPowerupInstance;
class RECoinInstance;
class RECoinSetInstance;
class RECoinCurveInstance;

class RETileInstance : public REBaseInstance, public IRETileSubscriber {
public:
    static constexpr float TileLength = 39.99f;
    // The model shown when no segment area gives one.
    static constexpr const char* FallbackModel = "Env/City 1/Island1";

    explicit RETileInstance(std::shared_ptr<RETileData> tileData, REEditorHandle editor = {});
    ~RETileInstance() override;
    RETileInstance(const RETileInstance&) = delete;
    RETileInstance& operator=(const RETileInstance&) = delete;

    std::shared_ptr<RETileData> data;
    std::vector<std::shared_ptr<REPowerupInstance>> EditorPowerups;
    std::vector<std::shared_ptr<REObstacleInstance>> EditorObstacles;
    std::vector<std::shared_ptr<RECoinInstance>> EditorCoins;
    std::vector<std::shared_ptr<RECoinSetInstance>> EditorCoinSets;
    std::vector<std::shared_ptr<RECoinCurveInstance>> EditorCoinCurves;
    // The segment the tile stands in, set by the segment whenever it draws or places its tiles; none for
    // a loose workspace tile. Not owning: the segment owns its tiles.
    RESegmentInstance* CurrentParent = nullptr;
    GUIPopup m_TypeDropDown;
    static const std::vector<std::string>& m_TileTypeDropdownContent();
    engine::Ref<engine::GameObject> TileMesh;
    // Triangles by kind for the inspector, in the order the entries were made.
    std::vector<std::pair<std::string, int>> m_PolyCounts;

    // The island model of a tile type in a segment of that area (no segment: none).
    static std::string ModelPath(enCellType type, const RESegmentInstance* segment);

    // The editor it was given, else its segment's.
    REEditorHandle EditorHandle() const override;

    // Takes the tile off its record's subscriber list (its remove buttons do this before it goes).
    void Unsubscribe();

    // IRETileSubscriber: the children follow their records.
    void OnCoinCreated(const std::shared_ptr<RECoinData>& coin) override;
    void OnCoinRemoved(const std::shared_ptr<RECoinData>& coin) override;
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) override;
    void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) override;
    void OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>& coin) override;
    void OnCoinCurveRemoved(const std::shared_ptr<RECoinCurveData>& coin) override;
    void OnPowerupCreated(const std::shared_ptr<REPowerupData>& pow) override;
    void OnPowerupRemoved(const std::shared_ptr<REPowerupData>& pow) override;
    void OnObstacleCreated(const std::shared_ptr<REObstacleData>& obs) override;
    void OnObstacleRemoved(const std::shared_ptr<REObstacleData>& obs) override;
    void OnTileTypeChanged(enCellType type) override;

    // What the children ask of their tile.
    void RemoveFromTile(const std::shared_ptr<REPowerupInstance>& powerup);
    void RemoveFromTile(const std::shared_ptr<REObstacleInstance>& obstacle);
    void RemoveFromTile(const std::shared_ptr<RECoinInstance>& coin);
    void RemoveFromTile(const std::shared_ptr<RECoinSetInstance>& coin);
    void RemoveFromTile(const std::shared_ptr<RECoinCurveInstance>& coin);
    void Duplicate(const REObstacleData& obsData);
    void Duplicate(const REPowerupData& powData);
    void Duplicate(const RECoinData& coinData);
    void Duplicate(const RECoinSetData& coinData) override;
    void Duplicate(const RECoinCurveData& coinData) override;
    void SelectChildObject(const std::shared_ptr<REBaseInstance>& newObj);
    void RemoveChild(const std::shared_ptr<REBaseInstance>& obj) override;
    void _SetDirty() override {
        if (data) data->SetIsDirty(true);
    }
    engine::Transform* GetCurrentTransform() override;

    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    std::string _GetHeirarchyName() override { return data ? data->Name : std::string(); }
    void _UpdateGUIWidgets() override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _OnPostRender() override;
    int _GetPolyCountIncludingChildren() override;

    static void UpdateInspectorRect();
    void UpdatePolyCounts();

    engine::Vec3 Position() const { return m_Position; }
    bool InScene() const { return static_cast<bool>(TileMesh); }
    bool m_SelectNextCreatedObject = false;
    static inline engine::GuiRect m_InspectorWindowRect;

protected:
    template <typename Child>
    void Created(std::vector<std::shared_ptr<Child>>& list, std::shared_ptr<Child> c);
    engine::Ref<engine::GameObject> m_Parent;
    engine::Vec3 m_Position{0, 0, 0};
    bool m_Subscribed = false;
};
