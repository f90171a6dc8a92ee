// Loading the packaged level files into the tables, next to a bare nlohmann-json parse of the same texts.
// Target: the load takes at most 1.2 times the bare parse. The game's own document parse of the two texts
// is timed on its own as well, to show how much of the load is the parse and how much the conversion.
#include "track/level/level_loader.h"

#include "engine/core/log.h"
#include "engine/data/json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

std::string readResource(const std::string& name) {
    std::ifstream in(std::string(TIBBET_SOURCE_DIR) + "/resources/JSON/LevelData/" + name + ".json",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& tilesText() {
    static const std::string t = readResource("ServerData_tiles");
    return t;
}
const std::string& segmentsText() {
    static const std::string t = readResource("ServerData_segments");
    return t;
}

void BM_BareJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        auto tiles = nlohmann::json::parse(tilesText());
        auto segments = nlohmann::json::parse(segmentsText());
        benchmark::DoNotOptimize(tiles);
        benchmark::DoNotOptimize(segments);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(tilesText().size() + segmentsText().size()));
}
BENCHMARK(BM_BareJsonParse);

void BM_DocumentParse(benchmark::State& state) {
    for (auto _ : state) {
        auto tiles = engine::JsonDocument::parse(tilesText());
        auto segments = engine::JsonDocument::parse(segmentsText());
        benchmark::DoNotOptimize(tiles);
        benchmark::DoNotOptimize(segments);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(tilesText().size() + segmentsText().size()));
}
BENCHMARK(BM_DocumentParse);

void BM_LoadPackagedLevels(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    for (auto _ : state) {
        LevelRead::TileTable tiles;
        LevelRead::SegmentTable segments;
        if (LevelRead::ReadTiles(tilesText(), "ServerData_tiles", tiles) ||
            LevelRead::ReadSegments(segmentsText(), "ServerData_segments", tiles, false, segments)) {
            state.SkipWithError("the packaged levels do not load");
            break;
        }
        benchmark::DoNotOptimize(segments);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(tilesText().size() + segmentsText().size()));
}
BENCHMARK(BM_LoadPackagedLevels);

} // namespace
