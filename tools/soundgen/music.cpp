/*
 * Synthesises the music loop by rendering each note or drum hit as its own signal and adding it at
 * a frame offset into one of four stems: lead, bass, arpeggio and drums. The stems are then summed
 * with fixed gains, low-passed, and cut to the loop length with the ringing tail wrapped to the
 * start. Melody and chords are separate tables read with the same bar index, so they must stay in
 * step. Snares and hats draw from the one noise source passed in, so changing the order or number
 * of those calls changes the noise of the hits that follow.
 */
#include "tools/soundgen/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace soundgen {

namespace {

// Seconds per eighth note, half a beat: 30 / 120 = 0.25 s, so a bar lasts 2 s and the sixteen bars
// 32 s.
constexpr double EIGHTH = 30.0 / MUSIC_BPM;

// One melody step. The eighths in a bar must add up to 8, rests included, because each bar is
// placed from its own start and nothing checks the sum.
struct Note {
    int midi; // -1 rests
    int eighths;
};

// Four chords per phrase: I vi IV V twice, then IV V I vi and IV V I V, which turns back to the top.
struct Chord {
    int root;                 // bass note
    std::array<int, 3> tones; // for the arpeggio
};
constexpr Chord C{48, {60, 64, 67}}, AM{45, {57, 60, 64}}, F{41, {53, 57, 60}}, G{43, {55, 59, 62}};
constexpr std::array<Chord, MUSIC_BARS> PROGRESSION{C, AM, F, G, C, AM, F, G, F, G, C, AM, F, G, C, G};

// The tune, one bar per line, eight eighths to a bar.
const std::vector<std::vector<Note>>& melody() {
    // Needs at least MUSIC_BARS rows, since mainMusic indexes it by bar without a bounds check.
    static const std::vector<std::vector<Note>> BARS{
        {{64, 2}, {67, 2}, {72, 2}, {67, 2}},
        {{69, 1}, {67, 1}, {64, 2}, {60, 2}, {64, 2}},
        {{65, 2}, {69, 2}, {72, 1}, {69, 1}, {65, 2}},
        {{67, 3}, {65, 1}, {64, 2}, {62, 2}},
        {{64, 1}, {64, 1}, {67, 2}, {72, 2}, {74, 2}},
        {{72, 2}, {69, 2}, {64, 3}, {-1, 1}},
        {{65, 1}, {69, 1}, {72, 2}, {69, 1}, {65, 1}, {69, 2}},
        {{67, 2}, {71, 2}, {74, 3}, {-1, 1}},
        {{72, 2}, {69, 1}, {72, 1}, {77, 4}},
        {{74, 2}, {71, 1}, {74, 1}, {79, 4}},
        {{76, 2}, {74, 2}, {72, 2}, {67, 2}},
        {{69, 3}, {67, 1}, {64, 3}, {-1, 1}},
        {{65, 1}, {67, 1}, {69, 2}, {72, 2}, {69, 2}},
        {{67, 1}, {69, 1}, {71, 2}, {74, 2}, {71, 2}},
        {{72, 4}, {67, 2}, {64, 2}},
        {{62, 2}, {67, 2}, {71, 2}, {74, 2}},
    };
    return BARS;
}

Signal tone(Osc osc, double hz, double length, double attack, double release, double vibrato) {
    Signal s(frames(length + release));
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        // Vibrato creeps in after the attack, the way a chip lead is usually played.
        double depth = vibrato * std::clamp((t - 0.12) / 0.2, 0.0, 1.0);
        // The depth is a fraction of the pitch: 0.006 swings it by 0.6 percent either way, reached
        // in full 0.32 s into the note.
        double f = hz * (1.0 + depth * std::sin(2.0 * PI * 5.5 * t));
        s[i] = osc.next(f) * noteEnv(t, length + release, attack, release);
    }
    return s;
}

Signal kick() {
    Signal s(frames(0.18));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        // Phase is accumulated in cycles because the pitch falls from 160 to 45 Hz; multiplying
        // the momentary frequency by t would bend the pitch wrongly.
        phase += sweep(t, 160.0, 45.0, 0.08) / SAMPLE_RATE;
        s[i] = static_cast<float>(std::sin(2.0 * PI * phase)) * percEnv(t, 0.001, 0.06);
    }
    return s;
}

// Uses one noise draw per frame, 4410 per hit, so no two snares are alike and each call moves the
// shared generator on.
Signal snare(Rng& rng) {
    Signal s(frames(0.2));
    Svf hp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        float noise = hp.process(rng.bipolar(), 1500.0, 0.7).high * percEnv(t, 0.001, 0.05);
        float body = static_cast<float>(std::sin(2.0 * PI * 190.0 * t)) * percEnv(t, 0.001, 0.03);
        s[i] = noise + 0.5f * body;
    }
    return s;
}

Signal hat(Rng& rng, double decay) {
    // Six decay constants bring the envelope down to about 0.25 percent, so the end of the buffer
    // makes no audible step.
    Signal s(frames(decay * 6));
    Svf hp;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = hp.process(rng.bipolar(), 7000.0, 0.7).high * percEnv(timeOf(i), 0.0005, decay);
    return s;
}

} // namespace

Signal mainMusic(Rng& rng, int) {
    const size_t loop = frames(MUSIC_LOOP_SECONDS);
    Signal lead, bass, arp, drums;
    // The kick uses no noise, so one rendering serves every bar.
    const Signal kickHit = kick();

    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const double barStart = bar * 8 * EIGHTH;
        const Chord& chord = PROGRESSION[static_cast<size_t>(bar)];

        int at = 0;
        for (const Note& n : melody()[static_cast<size_t>(bar)]) {
            if (n.midi >= 0) {
                Signal s = tone(Osc(Osc::Shape::Square, 0.25f), midiHz(n.midi), n.eighths * EIGHTH * 0.9,
                                0.005, 0.05, 0.006);
                mixInto(lead, s, frames(barStart + at * EIGHTH));
            }
            at += n.eighths;
        }

        // Bouncing octave bass, with a fifth to lead into the next bar.
        static constexpr std::array<int, 8> BASS_STEPS{0, 0, 12, 0, 0, 12, 0, 7};
        for (int e = 0; e < 8; ++e) {
            Signal s =
                tone(Osc(Osc::Shape::Triangle), midiHz(chord.root + BASS_STEPS[static_cast<size_t>(e)]),
                     EIGHTH * 0.8, 0.003, 0.03, 0.0);
            mixInto(bass, s, frames(barStart + e * EIGHTH));
        }

        // Sixteenth-note arpeggio over the chord, up and over the octave.
        for (int k = 0; k < 16; ++k) {
            // Steps 0 to 2 take the chord tones and step 3 the first tone an octave up; everything
            // is then raised by 12, so the C chord plays 72, 76, 79, 84.
            int idx = k % 4;
            int midi = idx < 3 ? chord.tones[static_cast<size_t>(idx)] : chord.tones[0] + 12;
            Signal s =
                tone(Osc(Osc::Shape::Square, 0.125f), midiHz(midi + 12), EIGHTH * 0.35, 0.002, 0.03, 0.0);
            mixInto(arp, s, frames(barStart + k * EIGHTH * 0.5));
        }

        for (int beat = 0; beat < 4; ++beat) {
            const double beatStart = barStart + beat * 2 * EIGHTH;
            if (beat % 2 == 0)
                mixInto(drums, kickHit, frames(beatStart), 0.9f);
            else
                mixInto(drums, snare(rng), frames(beatStart), 0.45f);
            mixInto(drums, hat(rng, 0.012), frames(beatStart), 0.18f);
            mixInto(drums, hat(rng, 0.04), frames(beatStart + EIGHTH), 0.22f);
        }
        // A snare roll closes each eight-bar phrase.
        if (bar % 8 == 7)
            for (int k = 0; k < 4; ++k)
                mixInto(drums, snare(rng), frames(barStart + 6 * EIGHTH + k * EIGHTH * 0.5),
                        0.2f + 0.08f * k);
    }

    Signal mix;
    mixInto(mix, lead, 0, 0.28f);
    mixInto(mix, bass, 0, 0.42f);
    mixInto(mix, arp, 0, 0.08f);
    mixInto(mix, drums, 0, 0.6f);
    Svf tame;
    for (float& v : mix)
        v = tame.process(v, 7000.0, 0.7).low;
    // Notes still ringing at the end of bar 16 carry on over the top of bar 1.
    mix.resize(std::max(mix.size(), loop), 0.0f);
    wrapTail(mix, loop);
    return mix;
}

} // namespace soundgen
