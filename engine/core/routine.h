// Routines: C++20 coroutines that the frame loop resumes.
//
//   engine::Routine blink(Renderer* r) {
//       for (int i = 0; i < 5; ++i) {
//           r->setEnabled(!r->enabled());
//           co_await engine::waitSeconds(0.2f);
//       }
//   }
//   host->startRoutine(blink(renderer));
//
// A routine is started on a host component and runs synchronously up to its first wait. Waits: the next
// frame, scaled or real seconds, the end of the frame, the next fixed step, until/while a condition,
// another routine to its end (co_await a Routine starts it in place), a started routine's handle. Routines
// resume in start order; they die with their host and stop when its object is deactivated; stopping may be
// done from inside the routine itself, which then ends at its next wait.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineRecord;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Condition };

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from the scheduler's spare blocks, so a routine started in a frame of play
        // reuses the room of one that ended (RoutineScheduler::reserve fills them at load).
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle release() { return std::exchange(m_handle, {}); }

    // co_await another routine: it runs in place, and the caller continues when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{m_handle}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{m_handle}; }

private:
    Handle m_handle;
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
    uint32_t id = 0;
    bool valid() const { return id != 0; }
    bool isRunning() const;
    bool operator==(const RoutineHandle&) const = default;
};

// One wait; the awaitables below build it.
struct WaitFor {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition; // resume when it returns true
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitFor nextFrame() {
    return WaitFor{WaitKind::NextFrame, 0, {}};
}
inline WaitFor waitSeconds(double seconds) {
    return WaitFor{WaitKind::Seconds, seconds, {}};
}
inline WaitFor waitRealSeconds(double seconds) {
    return WaitFor{WaitKind::RealSeconds, seconds, {}};
}
inline WaitFor endOfFrame() {
    return WaitFor{WaitKind::EndOfFrame, 0, {}};
}
inline WaitFor fixedStep() {
    return WaitFor{WaitKind::FixedStep, 0, {}};
}
inline WaitFor waitUntil(std::function<bool()> condition) {
    return WaitFor{WaitKind::Condition, 0, std::move(condition)};
}
inline WaitFor waitWhile(std::function<bool()> condition) {
    return WaitFor{WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}
// Waits for a routine started elsewhere (for example on another host) to end.
inline WaitFor waitRoutine(RoutineHandle h) {
    return waitUntil([h] { return !h.isRunning(); });
}

} // namespace engine
