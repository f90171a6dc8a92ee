// RESettings: the level editor's global values. Here: the coin settings every coin set and coin curve
// lays its coins out with, and the event raised after each change of one of them.
#pragma once

#include "engine/core/signal.h"

class RESettings {
public:
    static inline int CoinNumberPerSpawn = 4;
    static inline float CoinLength = 8.0f;
    static inline float CoinHeightCurve = 0.8f;
    static inline engine::Signal<> OnCoinSettingsChanged;

    static void ResetCoinSettings() {
        CoinNumberPerSpawn = 4;
        CoinLength = 8.0f;
        CoinHeightCurve = 0.8f;
    }
};
