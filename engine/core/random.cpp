#include "engine/core/random.h"

namespace engine {
namespace {

// xoroshiro128+ seeded through splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
Random::State g_state{{0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull}};

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t next64() {
    uint64_t s0 = g_state.s[0];
    uint64_t s1 = g_state.s[1];
    uint64_t result = s0 + s1;
    s1 ^= s0;
    g_state.s[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    g_state.s[1] = rotl(s1, 37);
    return result;
}

} // namespace

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    g_state.s[0] = splitmix(x);
    g_state.s[1] = splitmix(x);
}

uint32_t Random::nextU32() {
    return static_cast<uint32_t>(next64() >> 32);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift keeps the draw uniform enough for game use without a rejection loop.
    uint64_t r = (static_cast<uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1 gives both ends inclusive.
    return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

Random::State Random::state() {
    return g_state;
}
void Random::setState(const State& s) {
    g_state = s;
}

} // namespace engine
