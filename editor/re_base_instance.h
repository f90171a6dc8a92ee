// REBaseInstance: the base of every object the level editor places in its scene and lists in its
// hierarchy: segments, tiles and the tile's obstacles, power-ups, coin sets, coin curves and single coins.
// The controller (REMain) and an object's parent drive it only through these operations. Objects are
// shared objects: anything that runs later (a queued GUI operation, a click selector) holds a weak
// handle, which reads empty once the object is gone.
//
// An object reaches the editor through the handle it was given when it was placed: the controller gives
// its own to what it lists, a tile in a segment asks its segment, and a tile's children ask their tile.
#pragma once

#include "editor/re_editor_context.h"

#include "engine/core/math.h"

#include "engine/gui/gui.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class RECoinSetData;
class RECoinCurveData;

class REBaseInstance : public std::enable_shared_from_this<REBaseInstance> {
public:
    virtual ~REBaseInstance() = default;

    bool _Expanded = false;
    bool _Selected = false; // written only by REMain
    int _PolyCount = 0;
    engine::Vec2 _InspectorScrollVector{0, 0};

    virtual void _DrawGUIInHierarchy(int /*level*/) {}
    virtual void _DrawExpandedGUI(int /*level*/) {}
    // True while the pointer is inside the inspector's rectangle.
    virtual bool _DrawInspectorWindow() { return false; }
    virtual void _OnScreenSizeChanged() {}
    // The inspector's title bar; its "_" button unselects the object at the start of the next frame.
    virtual void _DrawInspectorHeader(const std::string& inspectorName);
    virtual std::string _GetHeirarchyName() { return "Heirarchy Object"; }
    virtual void _UpdateGUIWidgets() {}
    // Queues the selection of this object for the start of the next frame.
    virtual void _OnClickedInHeirarchy();
    virtual void _OnGainedFocusInHeirarchy() { _OnScreenSizeChanged(); }
    virtual void _OnLostFocusInHeirarchy() {}
    // parent: the scene object to stand under (none: the scene root).
    virtual void _AddToScene(engine::GameObject* /*parent*/, engine::Vec3 /*position*/) {}
    virtual void _SetPosition(engine::Vec3 /*position*/) {}
    virtual void _RemoveFromScene() {}
    virtual void _RefreshPositions() {}
    virtual engine::Vec3 _GetWorldPosition() { return engine::Vec3(0, 0, 0); }
    virtual void _OnPostRender() {}
    virtual engine::Transform* GetCurrentTransform() { return nullptr; }
    virtual void RemoveChild(const std::shared_ptr<REBaseInstance>& /*obj*/) {}
    virtual int _GetPolyCountIncludingChildren() { return _PolyCount; }
    virtual void Duplicate(const RECoinSetData& /*data*/) {}
    virtual void Duplicate(const RECoinCurveData& /*data*/) {}
    virtual void _Refresh() {}
    virtual void _Update(float /*dt*/) {}
    virtual void _SetDirty() {}

    bool _IsSelectedInHierarchy();
    std::weak_ptr<REBaseInstance> Handle() { return weak_from_this(); }

    // Where every inspector's body stands, from the current screen size: below the title bar, left of
    // the hierarchy.
    static engine::GuiRect InspectorBodyRect();
    // Runs op at the start of the next frame (at once when the object is in no running editor).
    void Queue(std::function<void()> op) const;

    // The editor this object was placed in (empty: none, or its scene is gone).
    virtual REEditorHandle EditorHandle() const { return m_Editor; }
    std::shared_ptr<REEditorContext> Editor() const { return EditorHandle().lock(); }
    void SetEditor(REEditorHandle editor) { m_Editor = std::move(editor); }

protected:
    // The editor this object was given (also once it is gone: an object kept past its editor may be kept
    // past its parent too, and must not ask that one), else its parent's.
    REEditorHandle GivenOrParentsEditor(const REBaseInstance* parent) const;

    REEditorHandle m_Editor;

    // One hierarchy row: the indent, a "+"/"-" button when expandable, the name (heavy while selected);
    // a press on the name selects the object at the start of the next frame.
    void DrawHierarchyRow(int level, bool expandable);
    // The inspector's title bar and its body area with a scroll view; EndInspector closes them and says
    // whether the pointer is over the body.
    void BeginInspector(const std::string& title, const engine::GuiRect& body);
    bool EndInspector(const engine::GuiRect& body);
};
