// The one seeded random generator every draw goes through, so a run with the same seed and inputs plays
// the same. Integers are uniform in [lo, hi); floats uniform in the inclusive range [lo, hi].
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    static int range(int lo, int hi);       // lo when hi <= lo
    static float range(float lo, float hi); // inclusive
    static float value();                   // [0, 1] inclusive
    static uint32_t nextU32();

    template <typename T> static const T* element(const std::vector<T>& items) {
        if (items.empty()) return nullptr;
        return &items[static_cast<size_t>(range(0, static_cast<int>(items.size())))];
    }

    // The generator's whole state, for tests that need to replay a draw.
    struct State {
        uint64_t s[2];
    };
    static State state();
    static void setState(const State& s);
};

} // namespace engine
