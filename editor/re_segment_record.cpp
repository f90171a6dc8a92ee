/*
 * Turns segment records into JSON and back, and does the same for the tile and segment files as
 * wholes. A segment stores its tiles by name only, so reading has a fixed order: tiles go into the
 * master list first, then each segment's names are looked up there and become shared pointers to
 * the tile records. A tile that can't be read is logged and skipped, while a text that does not
 * parse stops the whole read.
 */
#include "editor/re_segment_record.h"

#include "editor/re_utility.h"
#include "track/level/level_codec.h"

#include "engine/core/log.h"
#include "engine/data/number_text.h"

std::string RESegmentRecord::ConstructJSONString() const {
    std::string out = "{";
    LevelCodec::appendName(out, "Name", m_Name);
    out += ',';
    LevelCodec::appendFlag(out, "ShouldTest", m_ShouldTest);
    out += ',';
    LevelCodec::appendFlag(out, "EditorDev", m_IsEditorDevVersion);
    out += ',';
    LevelCodec::appendInt(out, "MaxPolyCount", m_MaxPolyCount);
    out += ',';
    LevelCodec::appendName(out, "location", enumName(m_SegmentLocation));
    out += ",\"Tiles\":[";
    // Only names are written, in list order and with repeats kept. Each name comes from the shared
    // tile record at this moment, so after a tile is renamed both files must be written again for
    // their names to match.
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        if (i) out += ',';
        engine::appendJsonString(out, m_Tiles[i]->Name);
    }
    out += "],";
    LevelCodec::appendGeneralQuoted(out, "MinSpawnDistance", m_MinSpawn);
    out += ',';
    LevelCodec::appendGeneralQuoted(out, "MaxSpawnDistance", m_MaxSpawn);
    out += ',';
    LevelCodec::appendName(out, "TimeUntilNextAllowed", "0");
    out += '}';
    return out;
}

std::shared_ptr<RESegmentRecord>
RESegmentRecord::Parse(std::string_view name, engine::JsonNode n,
                       const std::vector<std::shared_ptr<RETileData>>& masterTiles) {
    using JP = REUtility::JSONParsing;
    auto seg = std::make_shared<RESegmentRecord>();
    seg->m_Name = name.empty() ? n["Name"].text() : std::string(name);
    seg->m_MaxPolyCount = JP::SafeParse(n, "MaxPolyCount", 0);
    seg->m_ShouldTest = JP::SafeParse(n, "ShouldTest", false);
    std::string location = n["location"].text();
    // An empty location names no value either: the designer sees the message, and the segment stays
    // usable anywhere, as the game reads it. An absent one is simply Anywhere.
    if (!location.empty()) {
        // An unknown name gives no value, and the member's initial Anywhere then stands.
        if (auto loc = enumFromName<SegmentSpawnLoc>(location))
            seg->m_SegmentLocation = *loc;
        else
            engine::Log::warning("Exception on le parsing: \"" + location + "\" names no segment location");
    } else if (n["location"].exists()) {
        // Absent and empty members both arrive here with empty text; exists() tells them apart.
        engine::Log::warning("Exception on le parsing: the empty \"location\" names no segment location");
    }
    seg->m_IsEditorDevVersion = JP::SafeParse(n, "EditorDev", false);
    seg->m_MinSpawn = JP::SafeParse(n, "MinSpawnDistance", 0.0f);
    seg->m_MaxSpawn = JP::SafeParse(n, "MaxSpawnDistance", 0.0f);
    for (engine::JsonNode t : n["Tiles"]) {
        std::string tileName = t.text();
        // The first master tile with the name wins. With masters A and B, the list A, X, A gives
        // two entries that share A's record, and X is dropped.
        for (const auto& tile : masterTiles)
            if (tile->Name == tileName) {
                seg->m_Tiles.push_back(tile);
                break;
            }
    }
    // A new record starts dirty, so the flag is cleared once the fields hold what was read.
    seg->m_IsDirty = false;
    return seg;
}

namespace RELevelFiles {

std::string TileFileText(const std::vector<std::shared_ptr<RETileData>>& tiles) {
    std::string out = "{\"Version\":1,\"Tiles\":[";
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i) out += ',';
        out += tiles[i]->ConstructJSONString();
    }
    return out + "]}";
}

std::string SegmentFileText(const std::vector<std::shared_ptr<RESegmentRecord>>& segments) {
    std::string out = "{\"Version\":1,\"Level\":\"default\",\"Segments\":[";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) out += ',';
        out += segments[i]->ConstructJSONString();
    }
    return out + "]}";
}

bool Read(std::string_view tileText, std::string_view segmentText,
          std::vector<std::shared_ptr<RETileData>>& tiles,
          std::vector<std::shared_ptr<RESegmentRecord>>& segments, std::string* error) {
    auto tileDoc = engine::JsonDocument::parse(tileText);
    auto segDoc = engine::JsonDocument::parse(segmentText);
    // Both texts are parsed before either list is touched, so a failure leaves the lists as they
    // were. If both fail, the tile text's reason is the one reported.
    if (!tileDoc.ok() || !segDoc.ok()) {
        if (error) *error = tileDoc.ok() ? segDoc.error() : tileDoc.error();
        return false;
    }
    for (engine::JsonNode t : tileDoc.root()["Tiles"]) {
        std::string why;
        auto tile = RETileData::CreateFromJSONNode(t, &why);
        if (!tile) {
            engine::Log::error("Tile not read: " + why);
            continue;
        }
        // The check covers tiles added earlier in this loop too: A, B, A read into an empty list
        // leaves A, B.
        bool known = false;
        for (const auto& m : tiles)
            known |= m->Name == tile->Name;
        if (!known) tiles.push_back(std::move(tile));
    }
    // This must follow the tile loop, because Parse finds tile names in the list that loop fills.
    for (engine::JsonNode s : segDoc.root()["Segments"])
        segments.push_back(RESegmentRecord::Parse("", s, tiles));
    return true;
}

} // namespace RELevelFiles
