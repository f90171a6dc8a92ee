// Recipes of the game's sound effects and loops. Each takes the clip's own noise source and a variant
// number, so arrays of clips (jumps, hits...) differ from one another but stay reproducible.
#pragma once

#include "tools/soundgen/synth.h"

namespace soundgen {

// Calls f(t) once per frame in order, so oscillators and filters captured by f keep their state.
template <class F> Signal render(double seconds, F&& f) {
    Signal s(frames(seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = f(timeOf(i));
    return s;
}

Signal coinChing(Rng& rng, int variant);
Signal menuClick(Rng& rng, int variant); // variant 0 forward (rising), 1 back (falling)
Signal uiClick(Rng& rng, int variant);
Signal bongoTry(Rng& rng, int variant);
Signal shopUpgrade(Rng& rng, int variant);
Signal countdownBeep(Rng& rng, int variant);
Signal countdownGo(Rng& rng, int variant);
Signal scoreTally(Rng& rng, int variant);
Signal jump(Rng& rng, int variant);
Signal slide(Rng& rng, int variant);
Signal land(Rng& rng, int variant);
Signal dodge(Rng& rng, int variant);
Signal standardHit(Rng& rng, int variant);
Signal pondHit(Rng& rng, int variant);
Signal birdHit(Rng& rng, int variant);
Signal waterHit(Rng& rng, int variant);
Signal metalHit(Rng& rng, int variant);
Signal woodHit(Rng& rng, int variant);
Signal pickupLetter(Rng& rng, int variant);
Signal missionComplete(Rng& rng, int variant);
Signal equip(Rng& rng, int variant);
Signal saveMeCountdown(Rng& rng, int variant);
Signal resurrect(Rng& rng, int variant);
Signal openGiftBox(Rng& rng, int variant);
Signal videoReward(Rng& rng, int variant);

// Loops: each returns exactly its loop length, seam already joined.
Signal magnetHum(Rng& rng, int variant);
Signal shieldShimmer(Rng& rng, int variant);
Signal headStartBoost(Rng& rng, int variant);
Signal ambientStreet(Rng& rng, int variant);
Signal busEngine(Rng& rng, int variant); // variant 0 standing, 1 moving

} // namespace soundgen
