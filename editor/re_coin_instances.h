// The editor's coin objects: RECoinSetInstance (a row of coins of a tile or of an obstacle),
// RECoinCurveInstance (the coins along a jump arc of a tile) and RECoinInstance (one coin of a tile). Each
// puts coin models at the positions its record computes, draws its hierarchy row, inspector and its
// parent's guides, follows its record's changes and is moved by the keyboard while selected.
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_coin_records.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_subscribers.h"

#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

class RETileInstance;

// Coin models of a set or a curve: one per coin position, under the parent's current transform.
class RECoinMeshes {
public:
    ~RECoinMeshes() { Clear(); }
    bool Exists() const { return m_Made; }
    // One coin model per position under parent, each selecting owner when clicked; the triangle count
    // of four coins (0 without coins).
    int Make(const std::vector<engine::Vec3>& positions, engine::Transform* parent,
             const std::shared_ptr<REBaseInstance>& owner);
    void Place(const std::vector<engine::Vec3>& positions);
    void Clear();
    // The mean world position of the coins there are; false without any.
    bool MeanWorldPosition(engine::Vec3& out) const;

private:
    std::vector<engine::Ref<engine::GameObject>> m_Meshes;
    bool m_Made = false;
};

// "(x.x, y.y, z.z)"
std::string REPositionText(const engine::Vec3& p);

// What a coin set and a coin curve share: coin models at the record's positions under the parent's
// current transform, a position field, the parent's guides, and keyboard moves of the record.
template <typename Record, typename Subscriber>
class RECoinGroupInstance : public REBaseInstance, public Subscriber {
public:
    RECoinGroupInstance(REBaseInstance* parent, std::shared_ptr<Record> data);
    // The editor its parent had when it was made, else its parent's now.
    REEditorHandle EditorHandle() const override;
    ~RECoinGroupInstance() override;
    RECoinGroupInstance(const RECoinGroupInstance&) = delete;
    RECoinGroupInstance& operator=(const RECoinGroupInstance&) = delete;

    std::shared_ptr<Record> Data;
    REBaseInstance* Parent = nullptr; // the owning tile (or, for a coin set, obstacle)
    RECoinMeshes CoinMeshes;
    REGUIVector3Widget m_PositionWidget;

    bool HasCoinMeshes() const override { return CoinMeshes.Exists(); }
    void _AddToScene(void*, engine::Vec3 position) override {
        _AddToScene(static_cast<engine::GameObject*>(nullptr), position);
    }
    void _DrawGUIInHierarchy(int level) override { DrawHierarchyRow(level, false); }
    void _OnClickedInHeirarchy() override;
    // Both arguments are ignored: the coins stand where the record puts them, under the parent.
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _OnPostRender() override;
    void _Update(float dt) override;

protected:
    // Every change of the record: the coins move, the fields follow, the parent's tile is marked.
    void Changed();
};

class RECoinSetInstance : public RECoinGroupInstance<RECoinSetData, IRECoinSetSubscriber> {
public:
    RECoinSetInstance(REBaseInstance* parent, std::shared_ptr<RECoinSetData> data);

    REGUIFloatWidget m_XOffsetArea{"X Offset", 0}, m_YOffsetArea{"Y Offset", 0}, m_ZOffsetArea{"Z Offset", 0};
    REGUIFloatWidget m_CoinNumOffset{"Coin Num Offset", 0};
    static inline engine::GuiRect m_InspectorWindowRect;
    static void UpdateInspectorRect();

    void OnCoinSetDataPositionChanged(engine::Vec3) override { Changed(); }
    void OnCoinSetDataCurveChanged(bool) override { Changed(); }
    void OnCoinSetDataLaneOffsetChanged(float) override { Changed(); }
    void OnCoinSetDataYOffsetChanged(float) override { Changed(); }
    void OnCoinSetDataZOffsetChanged(float) override { Changed(); }
    void OnCoinSetDataCoinNumOffsetChanged(int) override { Changed(); }

    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    std::string _GetHeirarchyName() override { return "Coin Set " + REPositionText(Data->Position()); }
    void _UpdateGUIWidgets() override;
};

class RECoinCurveInstance : public RECoinGroupInstance<RECoinCurveData, IRECoinCurveSubscriber> {
public:
    RECoinCurveInstance(REBaseInstance* parent, std::shared_ptr<RECoinCurveData> data);

    REGUIFloatWidget m_CurrentSpeed{"Current Speed", 0}, m_MinCoin{"Min Coins", 0}, m_MaxCoin{"Max Coins", 0};
    GUIPopup m_JumpTypeDropdown;
    static const std::vector<std::string>& m_JumpTypeDropdownContent();
    static inline engine::GuiRect m_InspectorWindowRect;
    static void UpdateInspectorRect();
    void DrawJumpType();

    void OnCoinSetDataPositionChanged(engine::Vec3) override { Changed(); }
    void OnJumpTypeChanged(CoinCurveGenerator::JumpType) override { Changed(); }
    void OnFromCenterChanged(bool) override { Changed(); }

    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    std::string _GetHeirarchyName() override { return "Coin Curve " + REPositionText(Data->Position()); }
    void _UpdateGUIWidgets() override;
};

class RECoinInstance : public REBaseInstance, public IRECoinSubscriber {
public:
    RECoinInstance(RETileInstance* parent, std::shared_ptr<RECoinData> data);
    // The editor its parent had when it was made, else its parent's now.
    REEditorHandle EditorHandle() const override;
    ~RECoinInstance() override;
    RECoinInstance(const RECoinInstance&) = delete;
    RECoinInstance& operator=(const RECoinInstance&) = delete;

    std::shared_ptr<RECoinData> Data;
    RETileInstance* TileParent = nullptr;
    REGUIVector3Widget m_PositionWidget;
    engine::Ref<engine::GameObject> CoinMesh;
    engine::GuiRect m_InspectorWindowRect; // taken at construction, kept

    void OnCoinDataPositionChanged(engine::Vec3 position) override;

    void _DrawGUIInHierarchy(int level) override { DrawHierarchyRow(level, false); }
    bool _DrawInspectorWindow() override;
    std::string _GetHeirarchyName() override { return "Coin " + REPositionText(Data->Position()); }
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _OnPostRender() override;
    void _Update(float dt) override;
};
