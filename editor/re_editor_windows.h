// How the segment and tile inspectors open the dialogs and explorers: the windows install these when
// they are built, so the scene objects do not depend on every window. Unset: a log line, nothing opens.
#pragma once

#include <functional>
#include <memory>
#include <string>

class RESegmentInstance;

struct REEditorWindows {
    // The rename dialog for a tile or a segment, with the record's name as its original name.
    static inline std::function<void(const std::string& originalName, bool isTile)> OpenRenameDialog;
    // The create-tile dialog, adding to the segment (none: a loose tile).
    static inline std::function<void(std::weak_ptr<RESegmentInstance> segmentToAddTo)> OpenCreateTileDialog;
    static inline std::function<void()> OpenTileExplorer;
};

struct REEditorLogWindow {
    // Opens the log window (an Error or an Exception was captured while the editor runs).
    static inline std::function<void()> Open;
};
