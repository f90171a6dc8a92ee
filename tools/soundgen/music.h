// The main music loop: a cheerful chiptune in C major at 120 beats a minute, sixteen bars that loop
// without a seam.
#pragma once

#include "tools/soundgen/synth.h"

namespace soundgen {

constexpr double MUSIC_BPM = 120.0;
constexpr int MUSIC_BARS = 16;
constexpr double MUSIC_LOOP_SECONDS = MUSIC_BARS * 4 * 60.0 / MUSIC_BPM;

Signal mainMusic(Rng& rng, int variant);

} // namespace soundgen
