// The packaged levels of Tibbet Run as editor records: the tutorial, the four areas and their transitions.
// tibbet-leveldata writes them to resources/JSON/LevelData/; a test checks the files are what it writes.
#pragma once

#include "editor/re_segment_record.h"

#include <memory>
#include <string>
#include <vector>

struct PackagedLevels {
    std::vector<std::shared_ptr<RETileData>> tiles;
    std::vector<std::shared_ptr<RESegmentRecord>> segments;
    std::string tileText() const { return RELevelFiles::TileFileText(tiles); }
    std::string segmentText() const { return RELevelFiles::SegmentFileText(segments); }
};

PackagedLevels BuildPackagedLevels();
