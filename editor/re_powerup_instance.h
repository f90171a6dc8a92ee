// REPowerupInstance: the editor's scene object for one power-up record of a tile: the model of its type at
// the record's position, its hierarchy row and inspector (type, spawn chance, use of the global chance,
// position), its tile's grid while selected, and keyboard editing of its position.
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_obstacle_records.h"
#include "editor/re_subscribers.h"

#include "engine/core/ref.h"

#include <memory>
#include <string>
#include <vector>

class RETileInstance;

class REPowerupInstance : public REBaseInstance, public IREPowerupSubscriber {
public:
    REPowerupInstance(RETileInstance* parent, std::shared_ptr<REPowerupData> data);
    // The editor its parent had when it was made, else its parent's now.
    REEditorHandle EditorHandle() const override;
    ~REPowerupInstance() override;
    REPowerupInstance(const REPowerupInstance&) = delete;
    REPowerupInstance& operator=(const REPowerupInstance&) = delete;

    std::shared_ptr<REPowerupData> Data;
    GUIPopup m_TypeDropDown;
    static const std::vector<std::string>& m_PowerupTypeDropdownContent();
    RETileInstance* TileParent = nullptr;
    REGUIVector3Widget m_PositionWidget;
    engine::Ref<engine::GameObject> PowerupMesh;
    std::string m_SpawnChanceStr = "0";
    static inline engine::GuiRect m_InspectorWindowRect;

    static std::string MeshPath(PowerUpType type);
    void SetMeshFromType(PowerUpType type);
    static void UpdateInspectorRect();

    void OnTypeChanged(PowerUpType type) override;
    void OnSpawnChanceChanged(float chance) override;
    void OnUseGlobalSpawnChanged(bool useGlobal) override;
    void OnPositionChanged(engine::Vec3 position) override;

    void _DrawGUIInHierarchy(int level) override { DrawHierarchyRow(level, false); }
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    std::string _GetHeirarchyName() override;
    void _UpdateGUIWidgets() override;
    void _OnClickedInHeirarchy() override;
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _OnPostRender() override;
    void _Update(float dt) override;

private:
    void MarkTile();
};
