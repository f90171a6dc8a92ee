// The segment and tile explorers: every segment (or tile record) the editor knows, filtered by a search
// text (exact, letter case included); the picked entry is added to the workspace (a tile also to the one
// selected segment) or deleted on the level server. The segment explorer also switches each segment's
// test flag.
#pragma once

#include "editor/base_window.h"
#include "editor/re_segment_instance.h"
#include "editor/re_tile_data.h"

#include "engine/core/signal.h"

#include <memory>
#include <string>
#include <vector>

namespace RunEdit {

class SegmentExplorerWindow : public BaseWindow {
public:
    SegmentExplorerWindow();
    void Open() override;
    void OnRequiresRefresh() override;
    void OnDeleteResponse(const std::string& name, bool isTile);
    void _DrawWindow(int index) override;

    std::string m_SearchTerm;
    std::shared_ptr<RESegmentInstance> m_SelectedSegment;
    std::vector<std::shared_ptr<RESegmentInstance>> m_SearchList;
    // The controller's master list itself, not a copy.
    const std::vector<std::shared_ptr<RESegmentInstance>>* m_CachedMasterSegments = nullptr;

    std::string m_TypedSearch; // what the search field holds while it is being edited

private:
    engine::ScopedConnection m_DeleteConnection;
};

class TileExplorerWindow : public BaseWindow {
public:
    TileExplorerWindow();
    void Open() override;
    void OnDeleteResponse(const std::string& name, bool isTile);
    void _DrawWindow(int index) override;

    std::string m_SearchTerm;
    std::shared_ptr<RETileData> m_SelectedTile;
    std::vector<std::shared_ptr<RETileData>> m_SearchList;
    const std::vector<std::shared_ptr<RETileData>>* m_CachedMasterTiles = nullptr;

    std::string m_TypedSearch; // what the search field holds while it is being edited

private:
    engine::ScopedConnection m_DeleteConnection;
};

} // namespace RunEdit
