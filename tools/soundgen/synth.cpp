/*
 * Implements the sample-level tools that recipes combine: noise and oscillators make samples,
 * filters and envelopes shape them, and the Signal functions mix and finish whole clips.
 * Generators and filters carry state from call to call, so they must be called once per frame in
 * order, with a separate object per voice. The envelope and sweep functions depend only on the
 * time given.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Zero would map to itself for ever, which is why the constructor replaces a zero seed; from a
// nonzero state these shifts never reach zero.
uint32_t Rng::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

float Rng::unit() {
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

float Rng::bipolar() {
    return unit() * 2.0f - 1.0f;
}

uint32_t seedFor(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from being sign-extended where char is signed, which
        // would change the seed between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

float Osc::next(double hz) {
    // The sample is taken at the phase before the advance, so a new oscillator starts at phase 0.
    double p = m_phase;
    m_phase += hz / SAMPLE_RATE;
    m_phase -= std::floor(m_phase);
    switch (m_shape) {
    case Shape::Sine:
        return static_cast<float>(std::sin(2.0 * PI * p));
    case Shape::Square:
        // Levels chosen so a narrow pulse has no DC offset to thump at the start and end of a note.
        return p < m_duty ? 2.0f * (1.0f - m_duty) : -2.0f * m_duty;
    case Shape::Triangle:
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Shape::Saw:
        return static_cast<float>(2.0 * p - 1.0);
    }
    return 0.0f;
}

Svf::Out Svf::process(float in, double cutoffHz, double q) {
    // tan() grows without bound towards half the sample rate, so the cutoff stops at 9922.5 Hz.
    double fc = std::clamp(cutoffHz, 10.0, SAMPLE_RATE * 0.45);
    double g = std::tan(PI * fc / SAMPLE_RATE);
    double k = 1.0 / std::max(q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = in - m_ic2;
    double v1 = a1 * m_ic1 + a2 * v3;
    double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

float percEnv(double t, double attack, double decay) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float noteEnv(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0.0f;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return static_cast<float>(a * r);
}

// Both frequencies must be positive, as the path is a ratio: halfway from 160 to 45 Hz lies about
// 85 Hz, the geometric mean.
double sweep(double t, double from, double to, double duration) {
    double x = std::clamp(t / duration, 0.0, 1.0);
    return from * std::pow(to / from, x);
}

void mixInto(Signal& dst, const Signal& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void normalize(Signal& s, float peak) {
    float maxAbs = 0.0f;
    for (float v : s)
        maxAbs = std::max(maxAbs, std::fabs(v));
    if (maxAbs <= 0.0f) return;
    float k = peak / maxAbs;
    for (float& v : s)
        v *= k;
}

void removeDc(Signal& s, bool keepSeam) {
    if (s.empty()) return;
    // A filter starting from rest would treat the two ends of a loop differently and open the
    // seam; subtracting one constant shifts all samples alike.
    if (keepSeam) {
        double sum = 0;
        for (float v : s)
            sum += v;
        const float mean = static_cast<float>(sum / static_cast<double>(s.size()));
        for (float& v : s)
            v -= mean;
        return;
    }
    // One-pole high-pass near 20 Hz.
    const float r = 1.0f - static_cast<float>(2.0 * PI * 20.0 / SAMPLE_RATE);
    float prevIn = 0.0f, prevOut = 0.0f;
    for (float& v : s) {
        float out = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
}

void fadeEdges(Signal& s, double fadeIn, double fadeOut) {
    size_t in = std::min(frames(fadeIn), s.size());
    size_t out = std::min(frames(fadeOut), s.size());
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void foldLoop(Signal& s, size_t loopFrames, size_t crossfadeFrames) {
    s.resize(std::max(s.size(), loopFrames + crossfadeFrames), 0.0f);
    for (size_t i = 0; i < crossfadeFrames; ++i) {
        // Equal-power weights keep the level steady across the seam for uncorrelated noise.
        double x = (static_cast<double>(i) + 0.5) / static_cast<double>(crossfadeFrames);
        float head = static_cast<float>(std::sin(0.5 * PI * x));
        float tail = static_cast<float>(std::cos(0.5 * PI * x));
        // The first frame is almost wholly the sample at loopFrames, the natural successor of the
        // last one kept. With four crossfade frames the weights begin at 0.98 tail and 0.20 head.
        s[i] = s[i] * head + s[loopFrames + i] * tail;
    }
    s.resize(loopFrames);
}

// The modulo lets a tail longer than the loop wrap more than once; a signal shorter than the loop
// is padded with silence.
void wrapTail(Signal& s, size_t loopFrames) {
    for (size_t i = loopFrames; i < s.size(); ++i)
        s[i % loopFrames] += s[i];
    s.resize(loopFrames, 0.0f);
}

} // namespace soundgen
