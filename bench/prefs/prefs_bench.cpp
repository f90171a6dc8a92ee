// Reads served from memory and saves of a typical batch of changed keys to the SQLite file.
#include "engine/prefs/prefs.h"

#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using engine::Prefs;

static void BM_PrefsGetInt(benchmark::State& state) {
    Prefs::useMemory();
    for (int i = 0; i < 300; ++i)
        Prefs::setInt("Key" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(Prefs::getInt("Key150"));
}
BENCHMARK(BM_PrefsGetInt);

// One save after a run: about a hundred keys changed out of a few hundred.
static void BM_PrefsSaveHundredKeys(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    std::string dir = (std::filesystem::temp_directory_path() / "tibbet-prefs-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    Prefs::openSqlite(dir + "/prefs.db");
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back("Key" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i)
            Prefs::setInt(keys[static_cast<size_t>(i * 3)], round);
        benchmark::DoNotOptimize(Prefs::save());
    }
    Prefs::useMemory();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveHundredKeys)->Unit(benchmark::kMillisecond);
