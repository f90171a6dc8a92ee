/*
 * While running, a stop adds the steady-clock time since construction to the total; each stop logs
 * that total in milliseconds, so a repeated one logs the same figure again.
 */
#include "foundation/zx_stopwatch_profiler.h"

#include "foundation/composite_format.h"
#include "foundation/editor_debug.h"

ZXStopWatchProfiler::ZXStopWatchProfiler(std::string name)
    : m_Name(std::move(name)), m_Start(std::chrono::steady_clock::now()) {}

void ZXStopWatchProfiler::Stop() {
    if (m_Running) {
        m_Elapsed += std::chrono::steady_clock::now() - m_Start;
        m_Running = false;
    }
    // Ticks of 100 ns over 10000, as a float in its default form.
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(m_Elapsed);
    // 25000 ticks give 2.5 ms.
    float ms = static_cast<float>(ticks.count()) / 10000.0f;
    EditorDebug::Log("Profiler Stopping [" + m_Name + "]: " + FormatFloat(ms) + " ms");
}
