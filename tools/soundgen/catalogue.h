// Every clip the game loads, by resource path under resources/ without extension ("Sounds/Jumps0"), with
// the recipe that makes it. Array clips of the sound board are numbered from 0 in array order.
#pragma once

#include "tools/soundgen/synth.h"

#include <string>
#include <vector>

namespace soundgen {

struct ClipRecipe {
    std::string path;
    Signal (*make)(Rng&, int);
    int variant = 0;
    float peak = 0.7f; // linear full scale; below 1 so nothing clips
    bool loop = false; // loops keep their seam: no edge fades
};

const std::vector<ClipRecipe>& clipCatalogue();

// The finished clip: recipe rendered with its own fixed seed, levelled, edges faded for one-shots.
Signal renderClip(const ClipRecipe& recipe);

} // namespace soundgen
