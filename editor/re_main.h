// REMain: the level editor's scene controller. Here: the test-run switches the game scene reads. They are
// plain statics that keep their values across scene loads (the track reads them without linking the
// editor, so they stay inline).
#pragma once

class REMain {
public:
    // The game scene is running the editor's levels (set by the editor's tester, cleared by Shift+P).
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
