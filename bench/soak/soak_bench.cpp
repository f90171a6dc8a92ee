// A long headless run with the HUD showing: an invincible runner from the main menu's Play, the areas
// following each other as the track draws them, frames stepped as fast as the machine goes. Target: the
// resident memory stays within 5 MB of its figure after the first minute, and a frame at the end costs what
// it cost at the start.
//
//   build/release/bench/soak/soak_bench --soak_seconds=3600     the hour-long soak
//   build/release/bench/soak/soak_bench --soak_seconds=120      a short one
//
// A line a minute goes to stderr (resident and heap memory, frame time, area changes) so a long run shows
// where memory went. Counters: rss_1min_mb and rss_end_mb, rss_growth_mb (end minus one minute), heap_*_mb
// (bytes the allocator hands out), frame_us_start and frame_us_end (the mean over ten seconds), areas (the
// number of area changes), playing (1 when the run was still under way at the end).

#include "foundation/temp_data.h"

#include "engine/testing/headless_harness.h"

#include "bench/support/hud_run.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int soakSeconds = 60;

double residentMb() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Mean wall time of a frame over `seconds`, with the area changes seen on the way.
double meanFrameUs(engine::HeadlessHarness& harness, double seconds, int& areaChanges, enCellSubTheme& area) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    int64_t frames = 0;
    Clock::time_point now = start;
    while (now < end) {
        for (int i = 0; i < 64; ++i) {
            harness.step(1);
            if (TempData::CurrentSubTheme != area) {
                area = TempData::CurrentSubTheme;
                ++areaChanges;
            }
        }
        frames += 64;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(frames);
}

void BM_HudSoak(benchmark::State& state) {
    registerMainWithMenus();
    for (auto _ : state) {
        engine::HeadlessHarness harness;
        GameAnalytics analytics;
        startInvincibleRun(harness, 60 * 5);

        const Clock::time_point start = Clock::now();
        const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        enCellSubTheme area = TempData::CurrentSubTheme;
        int areaChanges = 0;
        const double window = soakSeconds >= 60 ? 10.0 : soakSeconds / 6.0;
        const double frameStart = meanFrameUs(harness, window, areaChanges, area);
        const double settle = soakSeconds >= 120 ? 60.0 : soakSeconds / 2.0;
        while (elapsed() < settle)
            meanFrameUs(harness, 1.0, areaChanges, area);
        const double rssSettled = residentMb(), heapSettled = heapMb();
        std::fprintf(stderr, "soak %5.0fs  rss %8.2f MB  heap %8.2f MB  frame %7.2f us  areas %d\n",
                     elapsed(), rssSettled, heapSettled, frameStart, areaChanges);
        double nextLine = settle + 60.0;
        while (elapsed() < soakSeconds - window) {
            const double frame = meanFrameUs(harness, 1.0, areaChanges, area);
            if (elapsed() >= nextLine) {
                std::fprintf(stderr, "soak %5.0fs  rss %8.2f MB  heap %8.2f MB  frame %7.2f us  areas %d\n",
                             elapsed(), residentMb(), heapMb(), frame, areaChanges);
                nextLine = elapsed() + 60.0;
            }
        }
        const double frameEnd = meanFrameUs(harness, window, areaChanges, area);
        const double rssEnd = residentMb(), heapEnd = heapMb();
        std::fprintf(stderr, "soak %5.0fs  rss %8.2f MB  heap %8.2f MB  frame %7.2f us  areas %d (end)\n",
                     elapsed(), rssEnd, heapEnd, frameEnd, areaChanges);

        state.counters["rss_1min_mb"] = rssSettled;
        state.counters["rss_end_mb"] = rssEnd;
        state.counters["rss_growth_mb"] = rssEnd - rssSettled;
        state.counters["heap_1min_mb"] = heapSettled;
        state.counters["heap_end_mb"] = heapEnd;
        state.counters["frame_us_start"] = frameStart;
        state.counters["frame_us_end"] = frameEnd;
        state.counters["areas"] = areaChanges;
        state.counters["playing"] = TempData::GameState == GameState::Playing ? 1 : 0;
    }
}
BENCHMARK(BM_HudSoak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// The soak's length is ours to read; every other flag is Google Benchmark's.
int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* flag = "--soak_seconds=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            soakSeconds = std::max(6, std::atoi(argv[i] + std::strlen(flag)));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
