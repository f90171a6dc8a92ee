#include "fuzz/leveldata/level_fuzz_entry.h"

#include "editor/re_segment_record.h"
#include "track/level/level_loader.h"

#include "engine/core/log.h"
#include "engine/data/json_plain_reader.h"

#include <cstdlib>

#include <string_view>

int RunLevelFuzzInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Every text the quick JSON reader takes must come out as the very tree the full parser builds.
    engine::OrderedJson quick;
    if (engine::readPlainJson(text, engine::JSON_DEFAULT_MAX_DEPTH, quick) &&
        !engine::identicalJson(quick, engine::OrderedJson::parse(text.begin(), text.end(), nullptr, false)))
        std::abort();
    switch (data[0] % 4) {
    case 0: { // tiles, then segments against them, from one text split at the first NUL
        size_t split = text.find('\0');
        LevelRead::TileTable tiles;
        LevelRead::ReadTiles(text.substr(0, split), "fuzz_tiles", tiles);
        if (split != std::string_view::npos) {
            LevelRead::SegmentTable table;
            LevelRead::ReadSegments(text.substr(split + 1), "fuzz_segments", tiles, data[0] & 4, table);
        }
        break;
    }
    case 1: {
        LevelRead::TileTable tiles;
        LevelRead::SegmentTable table;
        LevelRead::ReadSegments(text, "fuzz_segments", tiles, true, table);
        break;
    }
    default: { // the editor's readers, then its writers on what they read
        std::vector<std::shared_ptr<RETileData>> tiles;
        std::vector<std::shared_ptr<RESegmentRecord>> segments;
        size_t split = text.find('\0');
        std::string_view segs =
            split == std::string_view::npos ? std::string_view("{}") : text.substr(split + 1);
        if (RELevelFiles::Read(text.substr(0, split), segs, tiles, segments)) {
            (void)RELevelFiles::TileFileText(tiles);
            (void)RELevelFiles::SegmentFileText(segments);
        }
        break;
    }
    }
    return 0;
}
