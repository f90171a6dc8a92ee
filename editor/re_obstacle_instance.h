// REObstacleInstance: the editor's scene object for one obstacle record of a tile: the obstacle's model at
// the start node (and, while selected with the nodes apart, a second copy at the end node), one child coin
// set per coin set of the record, its hierarchy row, inspector and guides, and keyboard editing of its
// nodes while selected.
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
class RECoinSetInstance;

// The record calls it through the subscriber base, while the editor's hierarchy and selection use
// the REBaseInstance side. Neither the tile nor the record is changed by building a model.
class REObstacleInstance : public REBaseInstance, public IREObstacleSubscriber {
public:
    // Subscribes to data at once, so data must not be null; parent may be.
    REObstacleInstance(RETileInstance* parent, std::shared_ptr<REObstacleData> data);
    // The editor its parent had when it was made, else its parent's now.
    REEditorHandle EditorHandle() const override;
    ~REObstacleInstance() override;
    // A copy would share the record without being subscribed to it, and its widget signals would
    // still point at the original.
    REObstacleInstance(const REObstacleInstance&) = delete;
    REObstacleInstance& operator=(const REObstacleInstance&) = delete;

    // Shared with the tile's data and possibly longer-lived than this object. Change it through
    // its setters, or the model and widgets will not hear of it.
    std::shared_ptr<REObstacleData> Data;
    RETileInstance* TileParent = nullptr; // the owning tile
    // Mirrors of the record, refilled by _UpdateGUIWidgets; the record holds the true values.
    REGUIVector3Widget m_StartPositionWidget, m_EndPositionWidget;
    REGUIVector3Widget m_StartRotationWidget, m_EndRotationWidget;
    REGUIFloatWidget m_ActivationDistanceWidget{"Activation Distance", 0};
    REGUIFloatWidget m_RotationActivationDistanceWidget{"Rotation Activation Distance", 0};
    REGUIFloatWidget m_SpeedWidget{"Speed", 0};
    REGUIFloatWidget m_RotationSpeedWidget{"Rotation Speed", 0};
    GUIPopup m_TypeDropDown, m_HitSoundDropDown, m_IdleSoundDropDown, m_AnimationOverrideDropDown;
    // In these lists the position of a name is its enum value, so they must not be sorted or
    // filtered.
    static const std::vector<std::string>& m_ObstacleTypeDropdownContent();
    static const std::vector<std::string>& m_HitSoundDropdownContent();
    static const std::vector<std::string>& m_IdleSoundDropdownContent();
    static const std::vector<std::string>& m_AnimationOverrideDropDownContent();
    // Empty while the obstacle is out of the scene or its model could not be loaded.
    engine::Ref<engine::GameObject> ObstacleMesh;
    // Present only while the start and end positions differ and KeepEndMesh has run since focus
    // was gained.
    engine::Ref<engine::GameObject> ObstacleEndMesh;
    // Corners relative to the model's position, refreshed by SetMeshFromType.
    engine::Vec3 m_BoundsMin{0, 0, 0}, m_BoundsMax{0, 0, 0};
    static inline engine::GuiRect m_InspectorWindowRect;
    // Kept in step with the record's CoinSetData by OnCoinSetCreated and OnCoinSetRemoved.
    std::vector<std::shared_ptr<RECoinSetInstance>> EditorCoinSets;

    static std::string GetMeshResourcePathFromType(YBObstacleType type);
    void SetMeshFromType(YBObstacleType type);
    static void ParentObjectToTile(engine::GameObject* object, RETileInstance* tile);
    void RemoveFromTile(const std::shared_ptr<RECoinSetInstance>& coin);
    static void UpdateInspectorRect();

    // IREObstacleSubscriber
    void OnTypeChanged(YBObstacleType type) override;
    void OnAnimationOverrideChanged(ObstacleAnimationType animationType) override;
    void OnHitSoundChanged(ObstacleHitSound hitSound) override;
    void OnIdleSoundChanged(ObstacleIdleSound idleSound) override;
    void OnScaleChanged(float scale) override;
    void OnSpeedChanged(float speed) override;
    void OnRotationSpeedChanged(float speed) override;
    void OnActivationDistanceChanged(float distance) override;
    void OnRotationActivationDistanceChanged(float distance) override;
    void OnPositionsChanged(engine::Vec3 startPos, engine::Vec3 endPos) override;
    void OnRotationsChanged(engine::Vec3 startRot, engine::Vec3 endRot) override;
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) override;
    void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) override;

    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    std::string _GetHeirarchyName() override;
    void _UpdateGUIWidgets() override;
    void _OnLostFocusInHeirarchy() override;
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _RemoveFromScene() override;
    engine::Vec3 _GetWorldPosition() override;
    void _OnPostRender() override;
    engine::Transform* GetCurrentTransform() override;
    void RemoveChild(const std::shared_ptr<REBaseInstance>& obj) override;
    void _Update(float dt) override;
    void _SetDirty() override;

private:
    // Marks the tile's record as changed; without a tile or its data it does nothing.
    void MarkTile();
    void KeepEndMesh();
};
