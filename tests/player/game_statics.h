// Puts the game's static state back to launch, between whole-run tests that each boot the game scene.
#pragma once

#include "player/stand_ins.h"
#include "player/tutorial_gate.h"

#include "editor/re_main.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/zx_file.h"
#include "progression/mission.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/environment_catalogue.h"
#include "track/run/track_hooks.h"

inline void resetGameStatics() {
    TempData::ResetToLaunch();
    YBSegmentManager::ResetToLaunch();
    BMXEnvironmentManager::ResetToLaunch();
    SaveData::ResetCaches();
    Mission::ResetStatics();
    REMain::ResetTestSwitches();
    TrackHooks::Clear();
    NMenuManager::Reset();
    TutorialGate::ResetForRun();
    ZXFile::Clear();
    stCell::idIndex = 0;
}
