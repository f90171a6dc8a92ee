// The game's level loaders: the tile file into a table of ZXTile by name, then the segment file into the
// picker's lists by location. LevelRead holds the two readers as plain functions (tests, fuzzing, tools);
// ZXTileLoader and ZXSegmentLoader are the scene components the run controller calls at scene start.
//
// Outside a test run the texts are the packaged resources "JSON/LevelData/<base name>"; in a test run
// (REMain::IsInTestingMode) the editor's files "tempeditorfile_tiles.json" and
// "tempeditorfile_segments.json" in ZXFile. A failure names the file, the record and the member.
#pragma once

#include "track/level/level_definitions.h"
#include "track/level/segment_manager.h"

#include "engine/core/component.h"
#include "engine/core/slot.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct LevelLoadError {
    std::string file;   // "ServerData_tiles", "tempeditorfile_segments.json"
    std::string record; // tile "Run A" (element 3), segment "City 1" (element 0); empty for the file itself
    std::string member; // "Obstacles[1].speed"; empty when the whole text is at fault
    std::string what;
    std::string message() const;
};

namespace LevelRead {

using TileTable = std::unordered_map<std::string, std::shared_ptr<ZXTile>>;
using SegmentTable = std::map<SegmentSpawnLoc, YBSegmentManager::SegmentList>;

// Adds every tile of the tile file to table. Stops at the first failure; tiles read before it stay.
std::optional<LevelLoadError> ReadTiles(std::string_view text, std::string_view file, TileTable& table);

// Reads the segment file against the tile table into out: the nine handed-over locations City to
// Tutorial, each with its list (possibly empty). In a test run the segments marked "ShouldTest" are used
// when any of City, City2, Park and Park2 holds one. On failure out is left empty.
std::optional<LevelLoadError> ReadSegments(std::string_view text, std::string_view file,
                                           const TileTable& tiles, bool testingMode, SegmentTable& out);

// Whether the handed-over lists can be played: each of City, City2, Park, Park2 and Tutorial holds a
// segment (in a test run, any one of them), else the runner would run an empty road for ever.
std::optional<LevelLoadError> CheckPlayable(const SegmentTable& table, std::string_view file, bool testRun);

// Empty text gives Anywhere.
std::optional<SegmentSpawnLoc> GetSpawnLocFromName(std::string_view name);
// Empty text gives Once.
std::optional<PathWrapMode> GetWrapModeFromName(std::string_view name);

} // namespace LevelRead

class ZXTileLoader : public engine::Component {
public:
    static constexpr engine::SlotRef<ZXTileLoader> m_Instance{};
    LevelRead::TileTable dict;

    void Awake() override { m_instanceSlot.take(this); }
    void OnDestroy() override { m_instanceSlot.release(); }

    // Returns false when the load failed; a scene without a tile loader is a wiring mistake (TIBBET_CHECK)
    // and a failed load.
    static bool Load(std::string_view baseName);
    bool LoadNonStatic(std::string_view baseName);
    static LevelRead::TileTable* tileList() { return m_Instance ? &m_Instance->dict : nullptr; }

private:
    engine::SlotInstall<ZXTileLoader> m_instanceSlot;
};

class ZXSegmentLoader : public engine::Component {
public:
    static constexpr engine::SlotRef<ZXSegmentLoader> m_Instance{};

    void Awake() override { m_instanceSlot.take(this); }
    void OnDestroy() override { m_instanceSlot.release(); }

    static bool Load(std::string_view baseName);
    bool LoadNonStatic(std::string_view baseName);
    static std::optional<SegmentSpawnLoc> GetSpawnLocFromName(std::string_view name) {
        return LevelRead::GetSpawnLocFromName(name);
    }

private:
    engine::SlotInstall<ZXSegmentLoader> m_instanceSlot;
};

// What happens when a level file does not load. Packaged levels: the game cannot run without them, so
// the error is logged and the game quits (the first failure is kept for the exit code). Test run: the
// error is logged, the testing switch cleared and the editor scene loaded again.
namespace LevelLoadFailure {
void Report(const LevelLoadError& error, bool testRun);
// The first packaged-level failure since start (or Clear), as logged; empty when none.
const std::string& FatalMessage();
void Clear();
} // namespace LevelLoadFailure
