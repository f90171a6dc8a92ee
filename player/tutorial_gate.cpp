/*
 * Reads the tutorial's rules out of tile names: the start of a name says whether the rule applies,
 * and its ending says which move is taught. StepName gives the name of a cell's tile, or an empty
 * one once MarkDone has recorded that tile, and an empty name matches no rule in the other
 * functions. The record is one static list shared by all callers, and ResetForRun must empty it
 * before a run that should teach the steps again.
 */
#include "player/tutorial_gate.h"

#include "track/level/level_definitions.h"
#include "track/run/cell.h"

#include "foundation/temp_data.h"

#include <algorithm>

namespace {
constexpr size_t DONE_RESERVE = 64;

bool endsWithAny(std::string_view s, std::string_view a, std::string_view b) {
    return s.ends_with(a) || s.ends_with(b);
}
} // namespace

TutorialGate::Decision TutorialGate::Decide(std::string_view name, float timer, bool completed,
                                            float coinSprintTime) {
    Decision d;
    // A finished tutorial accepts every swipe and reports no step, whatever the tile.
    if (completed) {
        d.allowed = ALL;
        return d;
    }
    if (IsTutorialName(name)) {
        if (endsWithAny(name, "Swipe Left", "Swipe Left 2")) {
            // A name ending in "Swipe Left 2" does not end in "Swipe Left", so this one test tells
            // the two steps apart.
            d.step = name.ends_with("Swipe Left") ? "Left" : "Left2";
            d.allowed = LEFT;
        } else if (name.ends_with("Swipe Right")) {
            d.step = "Right";
            // Left and right are open from the start of the tile, while the slide and jump below
            // wait for the timer. Until then nothing matches, and allowed stays 0, which refuses
            // every swipe.
            d.allowed = RIGHT;
        } else if (endsWithAny(name, "Sliding", "Sliding 2") && timer > 0.25f) {
            d.step = name.ends_with("Sliding") ? "Slide" : "Slide2";
            d.allowed = DOWN;
        } else if (endsWithAny(name, "Jumping", "Jumping 2") && timer > 0.3f) {
            d.step = name.ends_with("Jumping") ? "Jump" : "Jump2";
            d.allowed = UP;
        } else if (name.starts_with("Tutorial FreeMove") || name.starts_with("Tut FreeMove")) {
            d.step = "FreeMove";
            d.allowed = ALL;
        }
    }
    // The rings of a coin sprint may lie in any lane.
    if (coinSprintTime > 0) d.allowed = ALL;
    return d;
}

bool TutorialGate::CompletesStep(std::string_view name, Swipe::SwipeDirection swipe) {
    // Stricter than IsTutorialName: a "Tut Swipe Left" tile limits the swipes in Decide but has no
    // step to complete here.
    if (!name.starts_with("Tutorial")) return false;
    switch (swipe) {
    case Swipe::SwipeDirection::Left:
        return endsWithAny(name, "Swipe Left", "Swipe Left 2");
    case Swipe::SwipeDirection::Right:
        return name.ends_with("Swipe Right");
    case Swipe::SwipeDirection::Down:
        return endsWithAny(name, "Sliding", "Sliding 2");
    case Swipe::SwipeDirection::Up:
        return endsWithAny(name, "Jumping", "Jumping 2");
    default:
        return false;
    }
}

bool TutorialGate::IsShieldStep(std::string_view name) {
    return name.starts_with("Tutorial") && name.ends_with("Invincibility");
}

float TutorialGate::SlowDown(std::string_view name, float t, float current) {
    // Off the slow tiles a reduced factor goes straight back to 1, and a factor already above 1 is
    // kept.
    if (!name.starts_with("Tutorial Slow")) return current < 1 ? 1.0f : current;
    if (endsWithAny(name, "Jumping", "Jumping 2")) {
        if (t > 0.36f) return 0;
        // The factor falls in a straight line to 0 at 0.36: at t = 0.3 it is 0.06 * 14 = 0.84.
        if (t > 0.25f) return (0.36f - t) * 14;
    } else if (endsWithAny(name, "Sliding", "Sliding 2")) {
        if (t > 0.4f) return 0;
        // Falls from 1 at 0.3 to 0 at 0.4, so t = 0.35 gives 0.5.
        if (t > 0.3f) return (0.4f - t) * 10;
    } else {
        if (t > 0.4f) return 0;
        // The longest of the three ramps, from 1 at 0.2 to 0 at 0.4; t = 0.3 gives 0.5.
        if (t > 0.2f) return (0.4f - t) * 5;
    }
    // Before the ramp starts the factor is left as it was.
    return current;
}

std::string_view TutorialGate::StepName(const stCell* cell) {
    if (!cell || !cell->TileDefinition) return {};
    const ZXTile* tile = cell->TileDefinition.get();
    if (IsDone(tile)) return {};
    return tile->Name;
}

std::string_view TutorialGate::CurrentStepName() {
    return StepName(TempData::PlayerCurrentCell.get());
}

void TutorialGate::MarkDone(const stCell* cell) {
    if (!cell || !cell->TileDefinition) return;
    const ZXTile* tile = cell->TileDefinition.get();
    // Only steps of the full "Tutorial" prefix are ever completed; "Tut" tiles gate for as long as they last.
    if (!tile->Name.starts_with("Tutorial") || IsDone(tile)) return;
    if (s_done.capacity() == 0) s_done.reserve(DONE_RESERVE);
    s_done.push_back(tile);
}

// Tiles are compared by address, not by name, so two definitions with the same name are separate
// steps.
bool TutorialGate::IsDone(const ZXTile* tile) {
    return tile && std::find(s_done.begin(), s_done.end(), tile) != s_done.end();
}

void TutorialGate::ResetForRun() {
    s_done.clear();
}
