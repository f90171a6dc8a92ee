// The engine's side of routines: records of started routines and the phases that resume them.
#pragma once

#include "engine/core/routine.h"

#include <memory>
#include <vector>

namespace engine {

struct RoutineRecord {
    uint32_t id = 0;
    Component* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> waiting; // the innermost coroutine, suspended on `kind`
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;
    std::function<bool()> condition;
    int64_t frame = 0;
    uint64_t serial = 0;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

class RoutineScheduler {
public:
    static RoutineHandle start(Component* host, Routine routine);
    static void stop(RoutineHandle handle);
    static void stopAll(Component* host);
    static bool isRunning(RoutineHandle handle);

    // Resume the routines whose wait is over, in start order.
    static void runFixedPhase();
    static void runFramePhase();
    static void runEndOfFramePhase();

    static void registerWait(RoutineRecord* record, std::coroutine_handle<> h, const WaitFor& wait);
    static size_t activeCount();
    static void clear(); // destroys every routine and gives back the spare room; engine shutdown and tests

    // Room for `routines` running at once made now: their records, and spare frames of every size a
    // routine's frame is pooled in, so starting one later takes no allocation.
    static void reserve(size_t routines);
    static size_t spareFrames(); // frames ready for reuse, of all sizes

private:
    static void runPhase(uint32_t kindMask, bool frameRule);
    static void resume(RoutineRecord* r);
    static void finishIfDone(RoutineRecord* r);
    static void compact();
};

} // namespace engine
