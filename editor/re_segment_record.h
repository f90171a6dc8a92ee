// The editor's segment: the fields its record writer reads and the editor's segment reader, plus the two
// level files assembled from the master lists and read back into them. The editor's scene objects keep
// one RESegmentRecord per segment and one RETileData per tile.
#pragma once

#include "editor/re_tile_data.h"
#include "track/level/level_enums.h"

#include "engine/data/json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RESegmentRecord {
public:
    std::string m_Name;
    bool m_ShouldTest = false;
    bool m_IsEditorDevVersion = false;
    int m_MaxPolyCount = 0;
    SegmentSpawnLoc m_SegmentLocation = SegmentSpawnLoc::Anywhere;
    std::vector<std::shared_ptr<RETileData>> m_Tiles; // the records of the segment's tile objects
    float m_MinSpawn = 0;
    float m_MaxSpawn = 0;
    bool m_IsDirty = true;

    std::string ConstructJSONString() const;

    // The editor's segment reader: named name, or the record's "Name" when name is empty. Every member is
    // read on its own; an empty "location" is Anywhere as in the game, and one that names no location
    // logs "Exception on le parsing: ..." and stays Anywhere. Tile names that name no master tile are
    // skipped. The segment comes back clean.
    static std::shared_ptr<RESegmentRecord>
    Parse(std::string_view name, engine::JsonNode node,
          const std::vector<std::shared_ptr<RETileData>>& masterTiles);
};

namespace RELevelFiles {

// {"Version":1,"Tiles":[...]} and {"Version":1,"Level":"default","Segments":[...]}, records in list order.
std::string TileFileText(const std::vector<std::shared_ptr<RETileData>>& tiles);
std::string SegmentFileText(const std::vector<std::shared_ptr<RESegmentRecord>>& segments);

// Reads both files into the master lists as the editor's load does: a tile whose name is already there
// is dropped. False (with the reason) when either text is not JSON; then nothing is read.
bool Read(std::string_view tileText, std::string_view segmentText,
          std::vector<std::shared_ptr<RETileData>>& tiles,
          std::vector<std::shared_ptr<RESegmentRecord>>& segments, std::string* error = nullptr);

} // namespace RELevelFiles
