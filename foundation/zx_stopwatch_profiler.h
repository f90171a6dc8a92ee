// ZXStopWatchProfiler: starts timing when made; Stop prints "Profiler Stopping [name]: <ms> ms".
#pragma once

#include <chrono>
#include <string>

class ZXStopWatchProfiler {
public:
    explicit ZXStopWatchProfiler(std::string name);
    void Stop();

private:
    std::string m_Name;
    std::chrono::steady_clock::time_point m_Start;
    std::chrono::steady_clock::duration m_Elapsed{};
    bool m_Running = true;
};
