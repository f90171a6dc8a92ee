#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace engine {
namespace {

std::vector<std::unique_ptr<RoutineRecord>> g_records;
std::unordered_map<uint32_t, RoutineRecord*> g_byId;
uint32_t g_nextId = 1;
uint64_t g_serial = 0;
bool g_needsCompaction = false;

uint32_t kindBit(WaitKind k) {
    return 1u << static_cast<uint32_t>(k);
}

} // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.record) p.record->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::exception(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::exception("Unknown exception in routine");
    }
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().record = parent.promise().record;
    child.promise().continuation = parent;
    return child;
}

bool RoutineHandle::isRunning() const {
    return RoutineScheduler::isRunning(*this);
}

void WaitFor::await_suspend(Routine::Handle h) {
    RoutineRecord* r = h.promise().record;
    if (!r) {
        Log::error("A routine waited without being started on a host; it will not resume");
        return;
    }
    RoutineScheduler::registerWait(r, h, *this);
}

void RoutineScheduler::registerWait(RoutineRecord* r, std::coroutine_handle<> h, const WaitFor& w) {
    r->waiting = h;
    r->kind = w.kind;
    r->condition = w.condition;
    r->frame = Time::frameCount();
    r->serial = ++g_serial;
    if (w.kind == WaitKind::Seconds) r->wakeAt = Time::timeAsDouble() + w.seconds;
    if (w.kind == WaitKind::RealSeconds) r->wakeAt = Time::realtimeAsDouble() + w.seconds;
}

RoutineHandle RoutineScheduler::start(Component* host, Routine routine) {
    if (!routine.valid()) return {};
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    r->id = g_nextId++;
    if (g_nextId == 0) g_nextId = 1;
    r->host = host;
    r->root = routine.release();
    r->root.promise().record = r;
    r->waiting = r->root;
    g_records.push_back(std::move(rec));
    g_byId[r->id] = r;
    if (host) ++host->m_routineCount;
    RoutineHandle handle{r->id};
    resume(r); // runs synchronously up to its first wait
    return handle;
}

void RoutineScheduler::resume(RoutineRecord* r) {
    std::coroutine_handle<> h = r->waiting;
    r->kind = WaitKind::None;
    r->waiting = {};
    r->running = true;
    h.resume();
    r->running = false;
    finishIfDone(r);
}

void RoutineScheduler::finishIfDone(RoutineRecord* r) {
    if (!(r->finished || r->stopped) || r->running || !r->root) return;
    r->root.destroy(); // also destroys any routines it was awaiting in place
    r->root = {};
    r->finished = true;
    r->condition = nullptr;
    if (r->host) --r->host->m_routineCount;
    r->host = nullptr;
    g_byId.erase(r->id);
    g_needsCompaction = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    auto it = g_byId.find(handle.id);
    if (it == g_byId.end()) return;
    it->second->stopped = true;
    finishIfDone(it->second);
}

void RoutineScheduler::stopAll(Component* host) {
    if (!host || host->m_routineCount == 0) return;
    for (size_t i = 0; i < g_records.size(); ++i) {
        RoutineRecord* r = g_records[i].get();
        if (r->host == host && !r->stopped) {
            r->stopped = true;
            finishIfDone(r);
        }
    }
}

bool RoutineScheduler::isRunning(RoutineHandle handle) {
    auto it = g_byId.find(handle.id);
    return it != g_byId.end() && !it->second->stopped && !it->second->finished;
}

void RoutineScheduler::runPhase(uint32_t mask, bool frameRule) {
    const uint64_t passSerial = g_serial;
    const int64_t frame = Time::frameCount();
    const size_t n = g_records.size(); // routines started during the pass wait for the next one
    for (size_t i = 0; i < n && i < g_records.size(); ++i) {
        RoutineRecord* r = g_records[i].get();
        if (r->finished || r->stopped || r->running || !r->waiting) continue;
        if (!(kindBit(r->kind) & mask) || r->serial > passSerial) continue;
        if (frameRule && r->frame >= frame) continue;
        switch (r->kind) {
        case WaitKind::Seconds:
            if (Time::timeAsDouble() < r->wakeAt) continue;
            break;
        case WaitKind::RealSeconds:
            if (Time::realtimeAsDouble() < r->wakeAt) continue;
            break;
        case WaitKind::Condition:
            if (r->condition && !r->condition()) continue;
            if (r->finished || r->stopped) continue; // the condition may stop its own routine
            break;
        default:
            break;
        }
        resume(r);
    }
    compact();
}

void RoutineScheduler::runFixedPhase() {
    runPhase(kindBit(WaitKind::FixedStep), false);
}

void RoutineScheduler::runFramePhase() {
    runPhase(kindBit(WaitKind::NextFrame) | kindBit(WaitKind::Seconds) | kindBit(WaitKind::RealSeconds) |
                 kindBit(WaitKind::Condition),
             true);
}

void RoutineScheduler::runEndOfFramePhase() {
    runPhase(kindBit(WaitKind::EndOfFrame), false);
}

void RoutineScheduler::compact() {
    if (!g_needsCompaction) return;
    g_needsCompaction = false;
    g_records.erase(std::remove_if(g_records.begin(), g_records.end(),
                                   [](const std::unique_ptr<RoutineRecord>& r) { return !r->root; }),
                    g_records.end());
}

size_t RoutineScheduler::activeCount() {
    return g_byId.size();
}

void RoutineScheduler::clear() {
    for (auto& r : g_records) {
        if (r->root) {
            r->root.destroy();
            r->root = {};
        }
        if (r->host) r->host->m_routineCount = 0;
    }
    g_records.clear();
    g_byId.clear();
}

} // namespace engine
