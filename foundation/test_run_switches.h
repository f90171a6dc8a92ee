// The switches of an editor test run that the game scene reads: the level loaders take the editor's files,
// the runner keeps the test speed. The level editor sets them before it loads "main" and Shift+P clears
// them. They are plain statics that keep their values across scene loads; the editor's REMain carries them
// under its own name, and the game reads them here without linking the editor.
#pragma once

struct TestRunSwitches {
    // The game scene is running the editor's levels.
    static inline bool IsInTestingMode = false;
    // Run speed of a test run while IsIncrementingSpeed is clear; the editor keeps it within 0.3..0.7.
    static inline float TestingSpeed = 0.3f;
    // A test run uses the game's normal speed ramp instead of TestingSpeed.
    static inline bool IsIncrementingSpeed = false;

    static void ResetTestSwitches() {
        IsInTestingMode = false;
        TestingSpeed = 0.3f;
        IsIncrementingSpeed = false;
    }
};
