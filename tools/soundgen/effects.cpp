/*
 * Synthesises the game's sound effects, each function returning one raw signal whose final level
 * is set by the caller. One-shot sounds build a function of time in seconds and hand it to render,
 * mixing tones, bells and filtered noise shaped by envelopes; looping sounds go through periodic
 * or noiseLoop so that their ends meet. Oscillators and filters are captured by reference and
 * carry state from frame to frame, so they need one run through the frames in time order. Random
 * numbers come from the generator passed in, and adding or moving a draw changes what follows it.
 */
#include "tools/soundgen/effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {

namespace {

float sine(double t, double hz) {
    return static_cast<float>(std::sin(2.0 * PI * hz * t));
}

// The fraction p runs from 0 to 1 within a cycle: the wave is -1 at p = 0, 0 at 0.25, 1 at 0.5 and
// back to 0 at 0.75. It keeps no phase between calls, so several notes can share it.
float triangle(double t, double hz) {
    double p = hz * t - std::floor(hz * t);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// A struck bell: a fundamental with two inharmonic partials that die away faster, which reads as "metal".
float bell(double t, double hz, double decay) {
    // Callers delay a strike by subtracting its start time, so negative t has to be silent.
    if (t < 0) return 0.0f;
    return sine(t, hz) * percEnv(t, 0.001, decay) +
           0.45f * sine(t, hz * 2.76) * percEnv(t, 0.001, decay * 0.45) +
           0.2f * sine(t, hz * 5.40) * percEnv(t, 0.0005, decay * 0.2);
}

// Renders a periodic signal after letting filters settle, so the first frame follows on from the last.
template <class F> Signal periodic(double seconds, F&& f) {
    // Dropping the first half second moves the start to t = 0.5 and the end to t = seconds + 0.5.
    // The two meet only if the rates in f make whole cycles in seconds: 110 Hz over 2 s makes 220.
    const double warmup = 0.5;
    Signal s = render(seconds + warmup, f);
    s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(frames(warmup)));
    s.resize(frames(seconds), 0.0f);
    return s;
}

// Noise-based loops get a crossfaded seam instead.
template <class F> Signal noiseLoop(double seconds, double crossfade, F&& f) {
    // The extra tail is what foldLoop blends across the seam. In f it runs on past seconds, so a
    // slow modulation must also repeat over seconds or the blend mixes two different levels.
    Signal s = render(seconds + crossfade, f);
    foldLoop(s, frames(seconds), frames(crossfade));
    return s;
}

// Keeps a's length: what b has beyond it is dropped, and a shorter b leaves the rest of a as it
// was.
void addInto(Signal& a, const Signal& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b[i];
}

} // namespace

Signal coinChing(Rng&, int variant) {
    static constexpr std::array<std::array<double, 2>, 3> NOTES{
        {{988.0, 1319.0}, {1047.0, 1568.0}, {1175.0, 1760.0}}};
    const auto& n = NOTES[static_cast<size_t>(variant) % NOTES.size()];
    return render(0.6, [&](double t) { return 0.6f * bell(t, n[0], 0.08) + bell(t - 0.07, n[1], 0.22); });
}

Signal menuClick(Rng& rng, int variant) {
    const bool forward = variant == 0;
    // Forward rises from 880 to 1319 Hz, back falls from 988 to 659; every variant but 0 counts as
    // back.
    const double first = forward ? 880.0 : 988.0, second = forward ? 1319.0 : 659.0;
    Osc a(Osc::Shape::Square, 0.25f), b(Osc::Shape::Square, 0.25f);
    Svf lp;
    return render(0.14, [&](double t) {
        float tone = a.next(first) * noteEnv(t, 0.045, 0.002, 0.02) +
                     b.next(second) * noteEnv(t - 0.05, 0.07, 0.002, 0.04);
        float click = rng.bipolar() * percEnv(t, 0.0003, 0.002);
        return lp.process(0.5f * tone + 0.4f * click, 3500.0, 0.7).low;
    });
}

Signal uiClick(Rng& rng, int) {
    Svf hp;
    return render(0.05, [&](double t) {
        float n = hp.process(rng.bipolar(), 2500.0, 0.7).high * percEnv(t, 0.0003, 0.004);
        return n + 0.6f * sine(t, 1800.0) * percEnv(t, 0.0008, 0.01);
    });
}

Signal bongoTry(Rng& rng, int) {
    struct Hit {
        double at, hz;
    };
    static constexpr std::array<Hit, 5> HITS{
        {{0.0, 420}, {0.12, 300}, {0.24, 420}, {0.30, 420}, {0.36, 520}}};
    Svf lp;
    Osc lead(Osc::Shape::Triangle), third(Osc::Shape::Triangle);
    return render(1.1, [&](double t) {
        float drum = 0.0f;
        for (const Hit& h : HITS) {
            double dt = t - h.at;
            // Each hit is heard for 0.3 s, and hits overlap: at t = 0.35 the first is over, the
            // next three still ring and the fifth waits. Noise is drawn per sounding hit, so
            // changing the cut-off also shifts later random draws.
            if (dt < 0 || dt > 0.3) continue;
            // A membrane drops in pitch as its strike energy fades.
            drum += sine(dt, sweep(dt, h.hz * 1.4, h.hz, 0.03)) * percEnv(dt, 0.002, 0.07);
            drum += 0.3f * rng.bipolar() * percEnv(dt, 0.0005, 0.006);
        }
        float tada = (lead.next(1047.0) + 0.7f * third.next(1319.0)) * noteEnv(t - 0.5, 0.55, 0.01, 0.4);
        return lp.process(drum + 0.5f * tada, 5000.0, 0.7).low;
    });
}

Signal shopUpgrade(Rng& rng, int) {
    static constexpr std::array<double, 4> ARP{1047.0, 1319.0, 1568.0, 2093.0};
    Svf hp;
    return render(0.9, [&](double t) {
        float s = 0.0f;
        for (size_t i = 0; i < ARP.size(); ++i)
            s += bell(t - 0.05 * static_cast<double>(i), ARP[i], 0.2);
        float rattle = hp.process(rng.bipolar(), 3000.0, 0.7).high * percEnv(t, 0.002, 0.04);
        return 0.5f * s + 0.3f * rattle;
    });
}

Signal countdownBeep(Rng&, int variant) {
    // Element i sounds for "i seconds left": the last one, zero, is the higher note.
    const double hz = variant == 0 ? 988.0 : 659.0;
    Osc sq(Osc::Shape::Square);
    Svf lp;
    return render(0.2, [&](double t) {
        return lp.process(sq.next(hz), 2500.0, 0.7).low * noteEnv(t, 0.17, 0.004, 0.04);
    });
}

Signal countdownGo(Rng&, int) {
    Osc a(Osc::Shape::Square), b(Osc::Shape::Square, 0.25f);
    Svf lp;
    return render(0.6, [&](double t) {
        float s = a.next(1047.0) + 0.6f * b.next(1568.0);
        return lp.process(s, 3000.0, 0.7).low * noteEnv(t, 0.55, 0.005, 0.35);
    });
}

Signal scoreTally(Rng& rng, int) {
    const double step = 0.05;
    Svf lp;
    double jitter = 1.0;
    // The largest size_t matches no tick that occurs here, so the first frame already draws a
    // jitter.
    size_t lastTick = static_cast<size_t>(-1);
    return render(2.5, [&](double t) {
        size_t tick = static_cast<size_t>(t / step);
        if (tick != lastTick) {
            lastTick = tick;
            // Drawn once per tick and held: a new value on each frame would turn the tone into
            // noise.
            jitter = 1.0 + 0.04 * rng.bipolar();
        }
        double dt = t - static_cast<double>(tick) * step;
        float s = (sine(dt, 2400.0 * jitter) + 0.4f * sine(dt, 1200.0 * jitter)) * percEnv(dt, 0.0005, 0.008);
        return lp.process(s, 5000.0, 0.7).low;
    });
}

Signal jump(Rng&, int variant) {
    const double base = 260.0 + 40.0 * variant;
    Osc sq(Osc::Shape::Square, 0.25f);
    Svf lp;
    return render(0.2, [&](double t) {
        float s = sq.next(sweep(t, base, base * 3.0, 0.14));
        return lp.process(s, 4000.0, 0.7).low * noteEnv(t, 0.18, 0.003, 0.07);
    });
}

Signal slide(Rng& rng, int variant) {
    const double top = 2200.0 + 500.0 * variant;
    Svf bp;
    return render(0.55, [&](double t) {
        // The second sweep starts at top, where the first one ends, so the filter does not jump at
        // 0.15 s. Variant 1 peaks at 2700 Hz and is down to 700 by 0.5 s.
        double fc = t < 0.15 ? sweep(t, 500.0, top, 0.15) : sweep(t - 0.15, top, 700.0, 0.35);
        float env = noteEnv(t, 0.55, 0.05, 0.3);
        return bp.process(rng.bipolar(), fc, 1.4).band * env;
    });
}

Signal land(Rng& rng, int variant) {
    const double base = 130.0 + 20.0 * variant;
    Svf lp;
    return render(0.3, [&](double t) {
        float thump = sine(t, sweep(t, base, 45.0, 0.12)) * percEnv(t, 0.002, 0.07);
        float dust = lp.process(rng.bipolar(), 450.0, 0.7).low * percEnv(t, 0.001, 0.03);
        return thump + 0.8f * dust;
    });
}

Signal dodge(Rng& rng, int variant) {
    const double top = 3500.0 + 400.0 * variant;
    const double length = 0.18 + 0.03 * variant;
    Svf bp;
    return render(length, [&](double t) {
        // x goes from 0 to 1 over the clip. The half sine is zero at both ends, so the band
        // returns to 1200 Hz and the sound fades in and out without an envelope.
        double x = t / length;
        double fc = 1200.0 + (top - 1200.0) * std::sin(PI * x);
        return bp.process(rng.bipolar(), fc, 0.8).band * static_cast<float>(std::sin(PI * x));
    });
}

Signal standardHit(Rng& rng, int variant) {
    Svf lp, debrisBand;
    std::array<double, 4> debris{};
    // The four moments, between 0.08 and 0.38 s, are fixed before rendering so that each crack
    // keeps its place from frame to frame.
    for (double& d : debris)
        d = 0.08 + 0.3 * rng.unit();
    const double thudHz = 90.0 + 15.0 * variant;
    return render(0.6, [&](double t) {
        float crash =
            lp.process(rng.bipolar(), sweep(t, 6000.0, 700.0, 0.3), 0.7).low * percEnv(t, 0.001, 0.12);
        float thud = sine(t, sweep(t, thudHz, 40.0, 0.1)) * percEnv(t, 0.001, 0.09);
        float bits = 0.0f;
        for (double d : debris)
            bits += percEnv(t - d, 0.0005, 0.01);
        bits *= debrisBand.process(rng.bipolar(), 2500.0, 1.5).band;
        return crash + thud + 0.6f * bits;
    });
}

Signal pondHit(Rng& rng, int variant) {
    const double base = 240.0 + 40.0 * variant;
    Svf lp;
    return render(0.45, [&](double t) {
        // A bubble's pitch rises as it closes: the "plop".
        float plop = sine(t, sweep(t, base, base * 3.5, 0.06)) * percEnv(t, 0.002, 0.05);
        double t2 = t - 0.1;
        float second =
            t2 < 0 ? 0.0f : sine(t2, sweep(t2, base * 1.6, base * 4.5, 0.04)) * percEnv(t2, 0.002, 0.03);
        float splash = lp.process(rng.bipolar(), 1600.0, 0.7).low * percEnv(t, 0.004, 0.07);
        return plop + 0.5f * second + 0.35f * splash;
    });
}

Signal birdHit(Rng& rng, int variant) {
    const double base = 2600.0 + 300.0 * variant;
    Svf bp;
    return render(0.5, [&](double t) {
        float chirps = 0.0f;
        for (int i = 0; i < 4; ++i) {
            double x = (t - 0.085 * i) / 0.06;
            if (x < 0 || x >= 1) continue;
            // The pitch arches within a chirp and steps up from one to the next: for base 2600, i
            // = 2 and x = 0.5 it is 2600 + 1500 + 400 = 4500 Hz.
            double hz = base + 1500.0 * std::sin(PI * x) + 200.0 * i;
            chirps += sine(t, hz) * static_cast<float>(std::sin(PI * x));
        }
        // Wing flaps: a band of noise pulsing at flapping speed.
        float flap = bp.process(rng.bipolar(), 1400.0, 1.0).band * (0.5f + 0.5f * sine(t, 22.0)) *
                     percEnv(t, 0.01, 0.15);
        return 0.7f * chirps + 0.8f * flap;
    });
}

Signal waterHit(Rng& rng, int variant) {
    Svf lp, bp;
    struct Drop {
        double at, hz;
    };
    std::array<Drop, 6> drops{};
    // Braces evaluate left to right, so the time is drawn before the pitch whatever the compiler.
    // Drops fall between 0.1 and 0.6 s at 700 to 2000 Hz.
    for (Drop& d : drops)
        d = {0.1 + 0.5 * rng.unit(), 700.0 + 1300.0 * rng.unit()};
    const double decay = 0.16 + 0.04 * variant;
    return render(0.9, [&](double t) {
        float n = rng.bipolar();
        float body = lp.process(n, sweep(t, 7000.0, 700.0, 0.5), 0.7).low * percEnv(t, 0.004, decay);
        float fizz = bp.process(n, 3000.0, 0.8).band * percEnv(t, 0.01, decay * 1.6);
        float droplets = 0.0f;
        for (const Drop& d : drops) {
            double dt = t - d.at;
            if (dt >= 0) droplets += sine(dt, sweep(dt, d.hz, d.hz * 2.0, 0.03)) * percEnv(dt, 0.001, 0.025);
        }
        return body + 0.5f * fizz + 0.25f * droplets;
    });
}

Signal metalHit(Rng& rng, int variant) {
    // The three tables are read by the same index. The first two partials lie close together and
    // beat: at a base of 420 Hz they are 1.68 Hz apart.
    static constexpr std::array<double, 5> RATIO{1.0, 1.004, 2.76, 5.40, 8.93};
    static constexpr std::array<float, 5> GAIN{1.0f, 0.5f, 0.6f, 0.4f, 0.25f};
    static constexpr std::array<double, 5> DECAY{0.6, 0.6, 0.35, 0.2, 0.12};
    const double base = 420.0 + 90.0 * variant;
    Svf hp;
    return render(1.3, [&](double t) {
        float ring = 0.0f;
        for (size_t i = 0; i < RATIO.size(); ++i)
            ring += GAIN[i] * sine(t, base * RATIO[i]) * percEnv(t, 0.0005, DECAY[i]);
        float clang = hp.process(rng.bipolar(), 3000.0, 0.7).high * percEnv(t, 0.0005, 0.015);
        return 0.6f * ring + clang;
    });
}

Signal woodHit(Rng& rng, int variant) {
    const double body = 320.0 + 40.0 * variant;
    Svf bp;
    return render(0.3, [&](double t) {
        float s = 0.0f;
        for (int k = 0; k < 2; ++k) {
            double dt = t - 0.11 * k;
            if (dt < 0) continue;
            float g = k == 0 ? 1.0f : 0.45f;
            s += g * (sine(dt, sweep(dt, body, body * 0.8, 0.03)) * percEnv(dt, 0.001, 0.035));
            s += g * 1.5f * percEnv(dt, 0.0005, 0.02) * bp.process(rng.bipolar(), 900.0, 4.0).band;
        }
        return s;
    });
}

Signal pickupLetter(Rng& rng, int) {
    static constexpr std::array<double, 4> ARP{784.0, 1047.0, 1319.0, 1568.0};
    Svf hp;
    return render(0.55, [&](double t) {
        float s = 0.0f;
        for (size_t i = 0; i < ARP.size(); ++i)
            s += bell(t - 0.04 * static_cast<double>(i), ARP[i] * 2.0, 0.12);
        float sparkle = hp.process(rng.bipolar(), 6000.0, 0.7).high * noteEnv(t, 0.4, 0.05, 0.3);
        return 0.5f * s + 0.15f * sparkle;
    });
}

Signal missionComplete(Rng&, int) {
    struct Note {
        double midi, at, len;
    };
    static constexpr std::array<Note, 6> LEAD{
        {{67, 0.0, 0.1}, {72, 0.1, 0.1}, {76, 0.2, 0.1}, {79, 0.3, 0.25}, {76, 0.6, 0.1}, {79, 0.7, 0.7}}};
    static constexpr std::array<Note, 4> LOW{
        {{48, 0.0, 0.3}, {55, 0.3, 0.3}, {60, 0.6, 0.8}, {64, 0.7, 0.7}}};
    Osc lead(Osc::Shape::Square, 0.25f);
    Svf lp;
    return render(1.6, [&](double t) {
        // In gaps between lead notes the envelope stays 0, and 1 Hz only keeps the oscillator
        // running.
        double leadHz = 1.0;
        float leadEnv = 0.0f, low = 0.0f;
        // One oscillator plays the whole lead, so where two notes are both sounding the later
        // entry wins.
        for (const Note& n : LEAD)
            if (float e = noteEnv(t - n.at, n.len, 0.005, 0.04); e > 0) leadHz = midiHz(n.midi), leadEnv = e;
        // Low notes are summed instead, so 60 and 64 sound together from 0.7 s.
        for (const Note& n : LOW)
            low += noteEnv(t - n.at, n.len, 0.005, 0.2) * triangle(t, midiHz(n.midi));
        return lp.process(leadEnv * lead.next(leadHz) + 0.6f * low, 4500.0, 0.7).low;
    });
}

Signal equip(Rng&, int) {
    Osc zip(Osc::Shape::Square, 0.3f);
    Svf lp;
    return render(0.75, [&](double t) {
        float z = lp.process(zip.next(sweep(t, 400.0, 1600.0, 0.12)), 3500.0, 0.7).low *
                  noteEnv(t, 0.13, 0.003, 0.03);
        return 0.5f * z + 0.7f * bell(t - 0.12, 1319.0, 0.2) + 0.6f * bell(t - 0.2, 1976.0, 0.25);
    });
}

Signal saveMeCountdown(Rng& rng, int) {
    // Nine ticks, one per segment of the offer's clock, climbing so the last ones feel urgent.
    Svf bp;
    return render(4.6, [&](double t) {
        int i = static_cast<int>(t / 0.5);
        double dt = t - 0.5 * i;
        // The ninth tick has i = 8 and starts at 4.0 s; the frames from 4.5 s on would begin a
        // tenth, so they are silent.
        if (i > 8) return 0.0f;
        // Even ticks start from 1200 Hz, odd ones from 950, and each step adds a twenty-fourth of
        // an octave: the last is 1200 * 2^(8/24), about 1512 Hz.
        double hz = (i % 2 == 0 ? 1200.0 : 950.0) * std::exp2(i / 24.0);
        float tick = sine(dt, hz) * percEnv(dt, 0.0005, 0.03);
        float knock = bp.process(rng.bipolar(), hz * 0.8, 3.0).band * percEnv(dt, 0.0005, 0.01);
        return tick + knock;
    });
}

Signal resurrect(Rng& rng, int) {
    static constexpr std::array<double, 3> CHORD{1.0, 1.25, 1.5};
    std::array<Osc, 3> voices{Osc(Osc::Shape::Triangle), Osc(Osc::Shape::Triangle),
                              Osc(Osc::Shape::Triangle)};
    Svf hp;
    return render(1.5, [&](double t) {
        // The glide ends at 0.8 s, when the bell strikes about an octave above it. The factor
        // sways the pitch by 1 percent six times a second.
        double base = sweep(t, 260.0, 1047.0, 0.8) * (1.0 + 0.01 * std::sin(2.0 * PI * 6.0 * t));
        float s = 0.0f;
        for (size_t i = 0; i < CHORD.size(); ++i)
            s += voices[i].next(base * CHORD[i]);
        s *= noteEnv(t, 0.95, 0.1, 0.25);
        float shimmer = hp.process(rng.bipolar(), 5000.0, 0.7).high * noteEnv(t, 1.0, 0.3, 0.4);
        return 0.35f * s + 0.2f * shimmer + 0.8f * bell(t - 0.8, 2093.0, 0.3);
    });
}

Signal openGiftBox(Rng& rng, int) {
    static constexpr std::array<double, 4> ARP{1047.0, 1319.0, 1568.0, 2093.0};
    Svf bp;
    float flicker = 1.0f;
    return render(1.0, [&](double t) {
        // Tested on each frame with a chance of 1 in 100, then held, so the rustle's loudness
        // jumps at uneven moments to a level between 0.3 and 1.
        if (rng.unit() < 0.01f) flicker = 0.3f + 0.7f * rng.unit();
        float rustle = bp.process(rng.bipolar(), 3000.0, 0.9).band * flicker * noteEnv(t, 0.25, 0.01, 0.05);
        double p = t - 0.25;
        float pop = p < 0 ? 0.0f : sine(p, sweep(p, 600.0, 200.0, 0.03)) * percEnv(p, 0.001, 0.03);
        float arp = 0.0f;
        for (size_t i = 0; i < ARP.size(); ++i)
            arp += bell(t - 0.3 - 0.05 * static_cast<double>(i), ARP[i], 0.18);
        return 0.8f * rustle + pop + 0.5f * arp;
    });
}

Signal videoReward(Rng& rng, int) {
    struct Coin {
        double at, hz;
    };
    std::array<Coin, 7> coins{};
    // The random shift of at most 0.02 s is smaller than the 0.06 s spacing, so the coins keep
    // their order; the last starts by 0.38 s.
    for (size_t i = 0; i < coins.size(); ++i)
        coins[i] = {0.06 * static_cast<double>(i) + 0.02 * rng.unit(), 1200.0 + 800.0 * rng.unit()};
    return render(0.95, [&](double t) {
        float s = 0.0f;
        for (const Coin& c : coins)
            s += bell(t - c.at, c.hz, 0.1) + 0.6f * bell(t - c.at - 0.05, c.hz * 1.335, 0.15);
        return s;
    });
}

Signal magnetHum(Rng&, int) {
    // Every frequency makes a whole number of cycles in the loop, so the loop joins by itself.
    Osc saw(Osc::Shape::Saw);
    Svf lp;
    return periodic(2.0, [&](double t) {
        float s =
            lp.process(saw.next(110.0), 700.0, 1.2).low + 0.5f * sine(t, 220.0) + 0.15f * sine(t, 1320.0);
        return s * (0.75f + 0.25f * sine(t, 4.0));
    });
}

Signal shieldShimmer(Rng& rng, int) {
    static constexpr std::array<double, 4> PARTIAL{880.0, 1320.0, 1760.0, 2640.0};
    // Each rate times the 2 s loop must be whole: 1.5 gives 3 cycles, while 1.25 would give 2.5
    // and a jump at the seam.
    static constexpr std::array<double, 4> WOBBLE{1.0, 1.5, 2.0, 3.0};
    const double loop = 2.0;
    Signal s = periodic(loop, [&](double t) {
        float v = 0.0f;
        for (size_t i = 0; i < PARTIAL.size(); ++i) {
            // phase counts cycles, so the sine term pushes each partial up to 0.8 of a cycle ahead
            // or behind, which bends its pitch.
            double phase = PARTIAL[i] * t + 0.8 * std::sin(2.0 * PI * WOBBLE[i] * t);
            v += static_cast<float>(std::sin(2.0 * PI * phase)) * (0.6f + 0.4f * sine(t, WOBBLE[i]));
        }
        return 0.25f * v;
    });
    // Twinkles scattered over the loop; the ones that ring past its end wrap round to the start.
    Signal twinkles;
    for (int i = 0; i < 10; ++i) {
        double at = loop * rng.unit();
        double hz = 2500.0 + 2000.0 * rng.unit();
        Signal one = render(0.3, [&](double t) { return bell(t, hz, 0.06); });
        mixInto(twinkles, one, frames(at), 0.3f);
    }
    // If no twinkle reaches the loop's end the buffer is shorter than s, so it is lengthened
    // before wrapTail. One struck at 1.9 s runs to 2.2, and its last 0.2 s lands at the start.
    twinkles.resize(std::max(twinkles.size(), s.size()), 0.0f);
    wrapTail(twinkles, s.size());
    addInto(s, twinkles);
    return s;
}

Signal headStartBoost(Rng& rng, int) {
    Svf lp, bp;
    Signal roar = noiseLoop(2.0, 0.25, [&](double) {
        float n = rng.bipolar();
        return lp.process(n, 1200.0, 0.7).low + 0.6f * bp.process(n, 420.0, 2.0).band;
    });
    Osc saw(Osc::Shape::Saw);
    Svf droneLp;
    // The drone makes 160 whole cycles and its swell 16, so it loops by itself and needs no
    // crossfade.
    Signal drone = periodic(2.0, [&](double t) {
        return 0.3f * droneLp.process(saw.next(80.0), 500.0, 1.0).low * (0.8f + 0.2f * sine(t, 8.0));
    });
    addInto(roar, drone);
    return roar;
}

Signal ambientStreet(Rng& rng, int) {
    Svf rumble, traffic, horn;
    Osc hornOsc(Osc::Shape::Square);
    return noiseLoop(8.0, 0.6, [&](double t) {
        float n = rng.bipolar();
        float low = rumble.process(n, 250.0, 0.7).low;
        // Cars passing far away: a band of noise swelling and fading.
        float swell = 0.5f + 0.3f * sine(t, 0.125) + 0.2f * sine(t, 0.375);
        float cars = traffic.process(n, 700.0, 1.2).band * swell;
        // The horn sounds from 3.0 to 3.5 s, clear of the 0.6 s blend at the seam. Its pitch
        // changes at 0.22 s, in the pause between the first note's 0.2 s and the second's start at
        // 0.26.
        double ht = t - 3.0;
        float beep = (ht >= 0 && ht < 0.5)
                         ? hornOsc.next(ht < 0.22 ? 392.0 : 330.0) *
                               (noteEnv(ht, 0.2, 0.01, 0.03) + noteEnv(ht - 0.26, 0.22, 0.01, 0.05))
                         : 0.0f;
        return 1.5f * low + 0.6f * cars + 0.04f * horn.process(beep, 1200.0, 0.7).low;
    });
}

Signal busEngine(Rng& rng, int variant) {
    const bool moving = variant == 1;
    const double firing = moving ? 45.0 : 25.0; // whole cycles in the two-second loop
    Osc saw(Osc::Shape::Saw), sq(Osc::Shape::Square);
    Svf engineLp, subLp;
    Signal engine = periodic(2.0, [&](double) {
        float e = engineLp.process(saw.next(firing), moving ? 600.0 : 320.0, 1.5).low;
        return e + 0.4f * subLp.process(sq.next(firing * 2.0), 250.0, 0.7).low;
    });
    Svf rumbleLp, roadBp;
    Signal rumble = noiseLoop(2.0, 0.25, [&](double t) {
        float n = rng.bipolar();
        // The rumble throbs at the firing rate, so its crossfaded tail is in step with the start
        // of the loop.
        float r = rumbleLp.process(n, 220.0, 0.7).low * (0.6f + 0.4f * sine(t, firing));
        float road = moving ? roadBp.process(n, 900.0, 0.8).band : 0.0f;
        return 1.2f * r + 0.35f * road;
    });
    addInto(engine, rumble);
    return engine;
}

} // namespace soundgen
