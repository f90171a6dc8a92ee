// Replaces the global allocator of the binary that includes it and counts every allocation, for the
// tests and benchmarks that show a warm frame allocates nothing. Include it in exactly one source file of
// a binary of its own: the replacement operators are defined here, not declared.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting {
inline std::atomic<long> allocations{0};
// Called after each counted allocation while set (never for allocations the hook itself makes), so a
// benchmark can show where a frame that should not allocate does.
inline void (*onAllocation)(std::size_t bytes) = nullptr;
inline thread_local bool inHook = false;
} // namespace counting

// The replacements pair malloc with free, which GCC cannot see through the inlined operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

[[gnu::noinline]] void* operator new(std::size_t n) {
    counting::allocations.fetch_add(1, std::memory_order_relaxed);
    if (counting::onAllocation && !counting::inHook) {
        counting::inHook = true;
        counting::onAllocation(n);
        counting::inHook = false;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
