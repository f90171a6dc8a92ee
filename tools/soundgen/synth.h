// Building blocks of the sound generator: a seeded noise source, oscillators, envelopes, a state-variable
// filter and the finishing steps (peak level, click-free edges, seamless loop seams).
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Signal = std::vector<float>;

inline size_t frames(double seconds) {
    return static_cast<size_t>(seconds * SAMPLE_RATE + 0.5);
}
inline double timeOf(size_t frame) {
    return static_cast<double>(frame) / SAMPLE_RATE;
}

// xorshift32: the same seed gives the same noise on every machine and compiler.
class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next();
    // Uniform in [-1, 1).
    float bipolar();
    // Uniform in [0, 1).
    float unit();

private:
    uint32_t m_state;
};

// FNV-1a, so each clip draws its own noise whatever order the clips are rendered in.
uint32_t seedFor(std::string_view name);

// Phase-accumulating oscillator: frequency may change every sample without clicks.
class Osc {
public:
    enum class Shape { Sine, Square, Triangle, Saw };
    explicit Osc(Shape shape, float duty = 0.5f) : m_shape(shape), m_duty(duty) {}
    float next(double hz);
    void setDuty(float duty) { m_duty = duty; }

private:
    Shape m_shape;
    float m_duty;
    double m_phase = 0;
};

// Zero-delay-feedback state-variable filter: stays stable under fast cutoff sweeps.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out process(float in, double cutoffHz, double q);

private:
    double m_ic1 = 0, m_ic2 = 0;
};

// Percussive envelope: linear attack, exponential decay with the given time constant.
float percEnv(double t, double attack, double decay);
// Attack, hold at 1, release to 0, over a note of the given length.
float noteEnv(double t, double length, double attack, double release);
// Exponential sweep between two frequencies over a duration, holding the end value afterwards.
double sweep(double t, double from, double to, double duration);
inline double midiHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// Adds src into dst starting at frame offset, growing dst as needed.
void mixInto(Signal& dst, const Signal& src, size_t offset, float gain = 1.0f);
// Scales so the largest magnitude equals peak; silence stays silent.
void normalize(Signal& s, float peak);
// Takes out any constant offset: loops by subtracting their mean (the seam stays whole), one-shots with a
// gentle high-pass.
void removeDc(Signal& s, bool keepSeam);
// Short fades so one-shots start and end on zero.
void fadeEdges(Signal& s, double fadeIn, double fadeOut);
// Folds the part past loopFrames back over the start with a crossfade, so the last sample runs on into the
// first and the clip loops without a seam; the result has exactly loopFrames samples.
void foldLoop(Signal& s, size_t loopFrames, size_t crossfadeFrames);
// Adds the part past loopFrames onto the start unchanged: release tails of a loop that is rhythmically
// whole wrap around into its opening bars.
void wrapTail(Signal& s, size_t loopFrames);

} // namespace soundgen
