// Reading a house-ad list of 1,000 adverts and merging it into the run's list (target: at most 5 ms).
#include "platform/zx_house_ad.h"

#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string List(int count, int time) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<container slotid=\"main\">\n";
    for (int i = 0; i < count; ++i)
        xml += "  <ad slotid=\"slot_" + std::to_string(i) + "\" updatetime=\"" +
               std::to_string(time + i % 3) + "\" adurl=\"com.example.game" + std::to_string(i) +
               "\" imgurl=\"https://ads.example/img/" + std::to_string(i) +
               ".png\" hd=\"false\" x=\"0.5\" y=\"-1.25\" active=\"1\"/>\n";
    return xml + "</container>\n";
}

// A start's merge: the list is read into an empty run list.
void BM_ReadAndMergeIntoEmpty(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const std::string xml = List(static_cast<int>(state.range(0)), 100);
    for (auto _ : state) {
        std::vector<HouseAdPtr> list;
        auto read = house_ads::ParseList(xml);
        house_ads::Merge(list, *read);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ReadAndMergeIntoEmpty)->Arg(1000)->Unit(benchmark::kMillisecond);

// A later download in the same run: a third of the adverts have a new time and are replaced in place.
void BM_ReadAndMergeOverTheCache(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    std::vector<HouseAdPtr> cached;
    house_ads::Merge(cached, *house_ads::ParseList(List(n, 100)));
    const std::string xml = List(n, 101);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<HouseAdPtr> list = cached;
        state.ResumeTiming();
        auto read = house_ads::ParseList(xml);
        house_ads::Merge(list, *read);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ReadAndMergeOverTheCache)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
