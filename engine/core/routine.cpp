#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TIBBET_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TIBBET_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TIBBET_POISON(p, n) ((void)(p), (void)(n))
#define TIBBET_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

using IdMap = std::unordered_map<uint32_t, RoutineRecord*>;

std::vector<std::unique_ptr<RoutineRecord>> g_records;
std::vector<std::unique_ptr<RoutineRecord>> g_spareRecords;
IdMap g_byId;
std::vector<IdMap::node_type> g_spareIds; // map nodes kept for the next start
uint32_t g_nextId = 1;
uint64_t g_serial = 0;
bool g_needsCompaction = false;

uint32_t kindBit(WaitKind k) {
    return 1u << static_cast<uint32_t>(k);
}

// Routine frames by size: each size class keeps the blocks of ended routines for the next ones. Frames
// larger than the largest class come from the heap. Spare blocks are poisoned under the address sanitizer,
// so a routine used after its end is still caught.
constexpr std::array<size_t, 6> FRAME_CLASSES{128, 256, 512, 1024, 2048, 4096};
struct FrameClass {
    std::vector<void*> spare;
    size_t made = 0; // blocks of this class alive, in use or spare
};
using SpareFrames = std::array<FrameClass, FRAME_CLASSES.size()>;

// Never destroyed: a routine may end in another static's destructor at exit.
SpareFrames& framePool() {
    static SpareFrames* frames = new SpareFrames;
    return *frames;
}

size_t frameClass(size_t bytes) {
    for (size_t c = 0; c < FRAME_CLASSES.size(); ++c)
        if (bytes <= FRAME_CLASSES[c]) return c;
    return FRAME_CLASSES.size();
}

// Room in a list of spares for `count` of them, growing by doubling.
template <typename T> void roomFor(std::vector<T>& spares, size_t count) {
    if (spares.capacity() < count) spares.reserve(std::max(count, 2 * spares.capacity()));
}

// A block new to its class: the spare list gets room for it now, in the allocation that makes it, so the
// routine's end (perhaps in a frame of play, many routines later) only hands it back. Records and id
// nodes are made the same way.
void* makeFrame(size_t c) {
    FrameClass& k = framePool()[c];
    roomFor(k.spare, k.made + 1);
    void* block = ::operator new(FRAME_CLASSES[c]);
    ++k.made;
    return block;
}

void keepFrame(size_t c, void* block) {
    TIBBET_POISON(block, FRAME_CLASSES[c]);
    framePool()[c].spare.push_back(block);
}

void freeSpareFrames() {
    for (size_t c = 0; c < FRAME_CLASSES.size(); ++c) {
        FrameClass& k = framePool()[c];
        for (void* block : k.spare) {
            TIBBET_UNPOISON(block, FRAME_CLASSES[c]);
            ::operator delete(block);
        }
        k.made -= std::min(k.made, k.spare.size());
        k.spare.clear();
        k.spare.shrink_to_fit();
    }
}

} // namespace

void* Routine::promise_type::operator new(std::size_t bytes) {
    const size_t c = frameClass(bytes);
    if (c == FRAME_CLASSES.size()) return ::operator new(bytes);
    auto& spare = framePool()[c].spare;
    if (spare.empty()) return makeFrame(c);
    void* block = spare.back();
    spare.pop_back();
    TIBBET_UNPOISON(block, FRAME_CLASSES[c]);
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    const size_t c = frameClass(bytes);
    if (c == FRAME_CLASSES.size()) {
        ::operator delete(frame);
        return;
    }
    // The list has room for every block its class made (makeFrame); a block made some other way that finds
    // none, and cannot get it, goes back to the heap.
    try {
        keepFrame(c, frame);
    } catch (const std::bad_alloc&) {
        ::operator delete(frame);
        --framePool()[c].made;
    }
}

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
    std::unique_ptr<RoutineRecord> rec;
    if (g_spareRecords.empty()) {
        roomFor(g_spareRecords, g_records.size() + 1);
        rec = std::make_unique<RoutineRecord>();
    } else {
        rec = std::move(g_spareRecords.back());
        g_spareRecords.pop_back();
    }
    RoutineRecord* r = rec.get();
    r->id = g_nextId++;
    if (g_nextId == 0) g_nextId = 1;
    r->host = host;
    r->root = routine.release();
    r->root.promise().record = r;
    r->waiting = r->root;
    g_records.push_back(std::move(rec));
    if (g_spareIds.empty()) {
        roomFor(g_spareIds, g_byId.size() + 1);
        g_byId[r->id] = r;
    } else {
        IdMap::node_type node = std::move(g_spareIds.back());
        g_spareIds.pop_back();
        node.key() = r->id;
        node.mapped() = r;
        g_byId.insert(std::move(node));
    }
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
    if (IdMap::node_type node = g_byId.extract(r->id)) g_spareIds.push_back(std::move(node));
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
    // Ended records keep their place in start order for the live ones and wait for the next start.
    size_t kept = 0;
    for (size_t i = 0; i < g_records.size(); ++i) {
        if (g_records[i]->root) {
            if (kept != i) g_records[kept] = std::move(g_records[i]);
            ++kept;
        } else {
            *g_records[i] = RoutineRecord{};
            g_spareRecords.push_back(std::move(g_records[i]));
        }
    }
    g_records.resize(kept);
}

void RoutineScheduler::reserve(size_t routines) {
    g_records.reserve(routines);
    g_byId.reserve(routines);
    g_spareRecords.reserve(routines);
    while (g_records.size() + g_spareRecords.size() < routines)
        g_spareRecords.push_back(std::make_unique<RoutineRecord>());
    g_spareIds.reserve(routines);
    while (g_spareIds.size() + g_byId.size() < routines) {
        IdMap scratch;
        scratch.emplace(0, nullptr);
        g_spareIds.push_back(scratch.extract(scratch.begin()));
    }
    for (size_t c = 0; c < FRAME_CLASSES.size(); ++c)
        while (framePool()[c].spare.size() < routines)
            keepFrame(c, makeFrame(c));
}

size_t RoutineScheduler::spareFrames() {
    size_t n = 0;
    for (const FrameClass& k : framePool())
        n += k.spare.size();
    return n;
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
    g_spareRecords.clear();
    g_spareIds.clear();
    freeSpareFrames();
}

} // namespace engine
