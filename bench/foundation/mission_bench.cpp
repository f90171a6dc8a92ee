// Mission progress reports as the runner makes them, several times a frame, over the SQLite store.
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "progression/mission.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Times progress, score, distance and coin reports with Prefs backed by a real SQLite file. Each
// benchmark holds one SqliteStore, which opens a fresh database, resets the static game state and
// loads the missions before timing. Its destructor deletes the file and puts Prefs back in memory.
struct SqliteStore {
    SqliteStore() {
        engine::Log::setConsoleEnabled(false);
        path = (std::filesystem::temp_directory_path() /
                ("foundation_bench_" + std::to_string(::getpid()) + ".db"))
                   .string();
        // The name carries the process id, so parallel runs do not share a file; a leftover under
        // the same name is removed before opening.
        std::filesystem::remove(path);
        engine::Prefs::openSqlite(path);
        // The resets follow the opening of the store, so what is loaded next comes from the new
        // database and not from state an earlier benchmark left behind.
        SaveData::ResetCaches();
        Mission::ResetStatics();
        TempData::ResetToLaunch();
        Mission::LoadAll();
        Mission::UpdateCurrentMissionSet();
    }
    ~SqliteStore() {
        // The database is closed before its file is removed.
        engine::Prefs::close();
        std::filesystem::remove(path);
        engine::Prefs::useMemory();
    }
    std::string path;
};

// A kind no current mission counts: the common case of every frame's distance and score.
void BM_AddProgressToMissions(benchmark::State& state) {
    SqliteStore store;
    for (auto _ : state)
        Mission::AddProgressToMissions(MissionType::Crash, 0.5f);
}
BENCHMARK(BM_AddProgressToMissions);

void BM_AddScoreToRun(benchmark::State& state) {
    SqliteStore store;
    for (auto _ : state)
        TempData::AddScoreToRun(0.25f);
}
BENCHMARK(BM_AddScoreToRun);

void BM_AddDistanceToRun(benchmark::State& state) {
    SqliteStore store;
    for (auto _ : state)
        TempData::AddDistanceToRun(0);
}
BENCHMARK(BM_AddDistanceToRun);

void BM_AddCoinsToRun(benchmark::State& state) {
    SqliteStore store;
    for (auto _ : state)
        TempData::AddCoinsToRun(1, true);
}
BENCHMARK(BM_AddCoinsToRun);

} // namespace
