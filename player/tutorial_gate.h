// The tutorial's steps as told by the names of the tiles the runner is on: which swipes a tile accepts,
// which swipe completes its step, how a slow tile brings the runner to a stop, and which steps are done.
//
// Done steps are remembered here, per tile definition, for the current run. The shared tile definitions
// keep their names, so a later tutorial run in the same scene teaches the same steps again.
#pragma once

#include "player/swipe.h"

#include <cstdint>
#include <string_view>
#include <vector>

class stCell;
class ZXTile;

class TutorialGate {
public:
    enum SwipeMask : uint8_t { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, ALL = 15 };
    static uint8_t MaskOf(Swipe::SwipeDirection d) {
        switch (d) {
        case Swipe::SwipeDirection::Up:
            return UP;
        case Swipe::SwipeDirection::Down:
            return DOWN;
        case Swipe::SwipeDirection::Left:
            return LEFT;
        case Swipe::SwipeDirection::Right:
            return RIGHT;
        default:
            return 0;
        }
    }

    struct Decision {
        uint8_t allowed = 0;
        // The "step" of the "tutorial_steps" event this swipe reports; none when it reports nothing.
        const char* step = nullptr;
    };

    // The swipes accepted on a tile of this name (already read through StepName) at this point of the cell.
    static Decision Decide(std::string_view tileName, float playerTimer, bool completedTutorial,
                           float coinSprintTime);
    // Whether this swipe completes the step of the tile (only "Tutorial" names have steps to complete).
    static bool CompletesStep(std::string_view tileName, Swipe::SwipeDirection swipe);
    static bool IsShieldStep(std::string_view tileName);
    static bool IsTutorialName(std::string_view tileName) { return tileName.starts_with("Tut"); }
    // The tutorial's speed factor on a tile of this name at progress t, from the current factor.
    static float SlowDown(std::string_view tileName, float t, float current);

    // The name the tutorial sees for a cell: empty without a tile, and once the tile's step is done.
    static std::string_view StepName(const stCell* cell);
    static std::string_view CurrentStepName(); // of TempData::PlayerCurrentCell
    static void MarkDone(const stCell* cell);
    static bool IsDone(const ZXTile* tile);
    // A new run teaches every step again.
    static void ResetForRun();

private:
    static inline std::vector<const ZXTile*> s_done;
};
