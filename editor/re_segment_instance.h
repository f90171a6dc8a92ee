// RESegmentInstance: the editor's segment, at once its data and its scene object: a named, ordered run of
// tiles with its spawn bounds, area, test and editor-only flags and largest triangle count, its dirty flag,
// hierarchy row, inspector and place in the scene (tiles 39.99 apart along z under RenderParent).
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_tile_instance.h"
#include "track/level/level_enums.h"

#include "engine/core/ref.h"
#include "engine/gui/gui.h"

#include <memory>
#include <string>
#include <vector>

// Must be owned by a shared_ptr before its inspector is used, because the buttons there take
// shared and weak pointers to the segment. The editor handle may be left empty at construction.
class RESegmentInstance : public REBaseInstance {
public:
    // Distance between the starts of neighbouring tiles; tile i stands at i times this.
    static constexpr float TileLength = 39.99f;

    explicit RESegmentInstance(REEditorHandle editor = {});
    ~RESegmentInstance() override;

    std::string m_Name;
    float m_MinSpawn = 0;
    float m_MaxSpawn = 0;
    // List order is the order along z. Code that changes the list directly must call
    // _RefreshPositions and raise the dirty flag itself, as the tile methods below do.
    std::vector<std::shared_ptr<RETileInstance>> m_Tiles;
    // A stored number that goes into the JSON; GetMaxPolys computes its result afresh and does not
    // change this one.
    int m_MaxPolyCount = 0;
    bool m_ShouldTest = false;
    // True from the start, so a new segment counts as changed until a caller clears the flag.
    bool m_IsDirty = true;
    bool m_IsEditorDevVersion = false;
    SegmentSpawnLoc m_SegmentLocation = SegmentSpawnLoc::Anywhere;
    // Empty while the segment is not in the scene. The segment creates this root and destroys it
    // in _RemoveFromScene or the destructor.
    engine::Ref<engine::GameObject> RenderParent;
    static inline engine::GuiRect m_InspectorWindowRect;
    GUIPopup m_TypeDropDown;
    static const std::vector<std::string>& m_TileTypeDropdownContent();

    const std::string& Name() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; } // renames happen on the level server
    void SetMinSpawn(float v);
    void SetMaxSpawn(float v);
    void SetMaxPolyCount(int v);
    void SetShouldTest(bool v);
    bool IsDirty() const { return m_IsDirty; }
    void SetIsDirty(bool v) { m_IsDirty = v; }
    SegmentSpawnLoc SegmentLocation() const { return m_SegmentLocation; }
    void SetSegmentLocation(SegmentSpawnLoc loc);

    void AddTileToSegment(const std::shared_ptr<RETileInstance>& t) { AddTileToSegment(t, true); }
    void AddTileToSegment(const std::shared_ptr<RETileInstance>& t, bool addToScene);
    void MoveTileUpList(const std::shared_ptr<RETileInstance>& t);
    void MoveTileDownList(const std::shared_ptr<RETileInstance>& t);
    void RemoveTileFromList(const std::shared_ptr<RETileInstance>& t);
    int GetPolysAtTileIndex(int index);
    int GetMaxPolys(int numTilesToCheck);
    std::string ConstructJSONString() const;
    static void UpdateInspectorRect();

    void _DrawGUIInHierarchy(int level) override;
    void _DrawExpandedGUI(int level) override;
    std::string _GetHeirarchyName() override;
    void _UpdateGUIWidgets() override;
    bool _DrawInspectorWindow() override;
    void _OnScreenSizeChanged() override { UpdateInspectorRect(); }
    void _AddToScene(engine::GameObject* parent, engine::Vec3 position) override;
    void _SetPosition(engine::Vec3 position) override;
    void _RemoveFromScene() override;
    void _RefreshPositions() override;
    engine::Vec3 _GetWorldPosition() override;
    int _GetPolyCountIncludingChildren() override;
    void _Refresh() override;

private:
    void PlaceTiles();
    // What the two spawn fields show; the inspector stores a text as a number only when it parses
    // to at least 0.
    std::string m_MinSpawnText, m_MaxSpawnText;
};
