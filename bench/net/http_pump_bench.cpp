// What the HTTP client costs a frame: Http::pump() with nothing in flight, and with transfers waiting on
// the scripted and the libcurl transports.
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/scripted_transport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

void BM_PumpIdle(benchmark::State& state) {
    Http::reset();
    Http::transport();
    for (auto _ : state)
        Http::pump();
    Http::reset();
}
BENCHMARK(BM_PumpIdle);

void BM_PumpScriptedWaiting(benchmark::State& state) {
    ScriptedTransport& t = Http::useScripted();
    t.setFallback(ScriptedReply::ok("x").delay(1 << 30));
    HttpRequestSpec spec = HttpRequestSpec::get("http://scripted.test/a");
    spec.options.totalTimeoutMs = 1 << 30;
    std::vector<HttpRequestPtr> requests;
    for (int i = 0; i < state.range(0); ++i)
        requests.push_back(Http::send(spec));
    for (auto _ : state)
        Http::pump();
    requests.clear();
    Http::reset();
}
BENCHMARK(BM_PumpScriptedWaiting)->Arg(1)->Arg(8)->Arg(64);

// Transfers to a closed local port that retry nothing: measures the multi handle's per-frame cost while
// connections fail and are replaced.
void BM_PumpCurlConnecting(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Http::reset();
    std::vector<HttpRequestPtr> requests;
    for (auto _ : state) {
        if (requests.size() < static_cast<size_t>(state.range(0)))
            requests.push_back(Http::get("http://127.0.0.1:9/"));
        Http::pump();
        std::erase_if(requests, [](const HttpRequestPtr& r) { return r->done(); });
    }
    requests.clear();
    Http::reset();
    Log::setConsoleEnabled(true);
}
BENCHMARK(BM_PumpCurlConnecting)->Arg(8);

void BM_FormEncode(benchmark::State& state) {
    HttpForm form;
    form.add("_f", "level/add").add("n", "segment name 12").add("d", std::string(4096, '{')).add("t", "0");
    for (auto _ : state)
        benchmark::DoNotOptimize(form.encode());
}
BENCHMARK(BM_FormEncode);

} // namespace
