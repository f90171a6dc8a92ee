// REEditorContext: what the level editor's windows and scene objects may ask of the running editor. The
// controller (REMain) is the one implementation; it hands out a handle to itself when it makes a window or
// places an object, and the handle reads empty from the moment the editor's scene goes, so a window or an
// object that outlives it asks nothing of a controller that is gone.
//
//     if (auto editor = object.Editor()) editor->UnselectObjectIfSelected(child);
//
// Windows and objects include this header, never the controller's: the controller includes all of them.
#pragma once

#include "editor/re_log.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class REBaseInstance;
class RESegmentInstance;
class RETileData;
class RETileInstance;

class REEditorContext {
public:
    virtual ~REEditorContext() = default;

    // Runs op at the start of the next update, last queued first: changes asked for while the GUI is drawn.
    virtual void QueueGUIOperation(std::function<void()> op) = 0;

    // --- Level data -------------------------------------------------------------------------------------
    virtual const std::vector<std::shared_ptr<RESegmentInstance>>& GetMasterSegmentList() const = 0;
    virtual const std::vector<std::shared_ptr<RETileData>>& GetMasterTileList() const = 0;
    virtual bool IsInMasterList(const std::shared_ptr<RESegmentInstance>& segment) const = 0;
    // The segments of the master list that use the tile record, as "'S1', 'S2'" (empty: none).
    virtual std::string SegmentsUsingTile(const std::shared_ptr<RETileData>& record) const = 0;
    virtual void CreateNewSegmentInWorkspace(const std::string& name, std::string* why) = 0;
    virtual void CreateNewTileInWorkspace(const std::string& name, std::string* why) = 0;
    virtual void CreateNewTileInSegment(const std::shared_ptr<RESegmentInstance>& segment,
                                        const std::string& name, std::string* why) = 0;
    virtual void AddToWorkspace(const std::shared_ptr<RESegmentInstance>& segment) = 0;
    virtual void AddToWorkspace(const std::shared_ptr<RETileData>& record) = 0;
    // The record as a tile of the one selected segment.
    virtual void AddToSegment(const std::shared_ptr<RETileData>& record) = 0;
    virtual void RemoveFromWorkspace(const std::shared_ptr<RESegmentInstance>& segment) = 0;
    virtual void RemoveFromWorkspace(const std::shared_ptr<RETileInstance>& tile) = 0;

    // --- Selection --------------------------------------------------------------------------------------
    virtual void SetSelectedHeirarchyObject(const std::shared_ptr<REBaseInstance>& obj) = 0;
    virtual bool IsObjectSelected(const std::shared_ptr<REBaseInstance>& obj) const = 0;
    virtual void UnselectObjectIfSelected(const std::shared_ptr<REBaseInstance>& obj) = 0;
    // Unselects root and whatever stands under it (before it leaves the scene or the lists).
    virtual void UnselectObjectAndChildren(const REBaseInstance* root) = 0;

    // --- Windows ----------------------------------------------------------------------------------------
    // The rename dialog for a tile or a segment, with the record's name as its original name.
    virtual void OpenRenameDialog(const std::string& originalName, bool isTile) = 0;
    // The create-tile dialog, adding to the segment (none: a loose tile).
    virtual void OpenCreateTileDialog(std::weak_ptr<RESegmentInstance> segmentToAddTo) = 0;
    virtual void OpenTileExplorer() = 0;

    // The captured log messages, oldest first.
    virtual const std::deque<RELog>& GetDebugLogs() const = 0;
    // A warning line in the log and on screen.
    virtual void Warn(const std::string& text) = 0;
};

// How a window or a scene object holds the editor it was given.
using REEditorHandle = std::weak_ptr<REEditorContext>;
