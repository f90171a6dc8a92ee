/*
 * Lists the game's sound clips as recipes and turns a recipe into a finished signal. The list is
 * built once, on the first call to clipCatalogue, and each entry pairs a path with a generator
 * function, its variant, a peak level and a loop flag. renderClip seeds a new random generator
 * from the path alone, so a clip's noise does not depend on which clips were rendered before it,
 * but does depend on its path.
 */
#include "tools/soundgen/catalogue.h"

#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"

namespace soundgen {

namespace {

// Adds numbered one-shot clips whose path suffix is also the variant passed to make: count 3 on
// Sounds/Jumps gives Jumps0 to Jumps2 with variants 0 to 2.
void addArray(std::vector<ClipRecipe>& out, const std::string& path, Signal (*make)(Rng&, int), int count,
              float peak) {
    for (int i = 0; i < count; ++i)
        out.push_back({path + std::to_string(i), make, i, peak, false});
}

std::vector<ClipRecipe> buildCatalogue() {
    std::vector<ClipRecipe> c;
    addArray(c, "Sounds/MoneyChings", coinChing, 3, 0.6f);
    c.push_back({"Sounds/MenuForward", menuClick, 0, 0.55f});
    // Variant 1 turns the two-note click round: menuClick rises for 0 and falls otherwise.
    c.push_back({"Sounds/MenuBack", menuClick, 1, 0.55f});
    c.push_back({"Sounds/MenuBongoTry", bongoTry, 0, 0.7f});
    c.push_back({"Sounds/ShopUpgrade", shopUpgrade, 0, 0.65f});
    addArray(c, "Sounds/Countdown", countdownBeep, 4, 0.55f);
    c.push_back({"Sounds/CountdownGo", countdownGo, 0, 0.6f});
    c.push_back({"Sounds/ScoreTally", scoreTally, 0, 0.45f});
    c.push_back({"Sounds/StandardUIClick", uiClick, 0, 0.5f});
    addArray(c, "Sounds/Jumps", jump, 3, 0.5f);
    addArray(c, "Sounds/Slides", slide, 2, 0.6f);
    addArray(c, "Sounds/Lands", land, 2, 0.75f);
    addArray(c, "Sounds/Dodges", dodge, 3, 0.5f);
    addArray(c, "Sounds/PondHits", pondHit, 2, 0.8f);
    addArray(c, "Sounds/BirdHits", birdHit, 2, 0.7f);
    addArray(c, "Sounds/WaterHits", waterHit, 2, 0.8f);
    addArray(c, "Sounds/StandardHits", standardHit, 2, 0.85f);
    addArray(c, "Sounds/MetalHits", metalHit, 2, 0.8f);
    addArray(c, "Sounds/WoodHits", woodHit, 2, 0.8f);
    c.push_back({"Sounds/Magnet", magnetHum, 0, 0.4f, true});
    c.push_back({"Sounds/Shield", shieldShimmer, 0, 0.4f, true});
    c.push_back({"Sounds/PickupLetter", pickupLetter, 0, 0.6f});
    c.push_back({"Sounds/MissionComplete", missionComplete, 0, 0.65f});
    c.push_back({"Sounds/HeadStart", headStartBoost, 0, 0.5f, true});
    c.push_back({"Sounds/MainMusic", mainMusic, 0, 0.8f, true});
    c.push_back({"Sounds/AmbientNoise", ambientStreet, 0, 0.35f, true});
    c.push_back({"Sounds/Equip", equip, 0, 0.65f});
    c.push_back({"Sounds/SaveMeCountdown", saveMeCountdown, 0, 0.55f});
    c.push_back({"Sounds/Resurrect", resurrect, 0, 0.7f});
    c.push_back({"Sounds/OpenGiftBox", openGiftBox, 0, 0.65f});
    c.push_back({"Sounds/VideoReward", videoReward, 0, 0.6f});
    // The obstacles' idle loops, one per idle sound kind.
    c.push_back({"Sounds/BusStationaryIdle", busEngine, 0, 0.45f, true});
    c.push_back({"Sounds/BusMovingIdle", busEngine, 1, 0.45f, true});
    return c;
}

} // namespace

const std::vector<ClipRecipe>& clipCatalogue() {
    static const std::vector<ClipRecipe> CATALOGUE = buildCatalogue();
    return CATALOGUE;
}

Signal renderClip(const ClipRecipe& recipe) {
    Rng rng(seedFor(recipe.path));
    Signal s = recipe.make(rng, recipe.variant);
    // The offset goes first, because taking it away after normalize would move the peak off the
    // recipe's level.
    removeDc(s, recipe.loop);
    normalize(s, recipe.peak);
    if (!recipe.loop) fadeEdges(s, 0.001, 0.01);
    return s;
}

} // namespace soundgen
