/*
 * Pairs a name with a reset function for each piece of foundation state; the functions are passed
 * as pointers here, not called.
 */
#include "foundation/foundation_statics.h"

#include "foundation/run_reports.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/test_run_switches.h"
#include "foundation/zx_file.h"

#include "engine/core/static_state.h"

void registerFoundationStatics() {
    using engine::StaticState;
    StaticState::add("TempData", &TempData::ResetToLaunch);
    StaticState::add("SaveData", &SaveData::ResetCaches);
    StaticState::add("ZXFile", &ZXFile::Clear);
    StaticState::add("TestRunSwitches", &TestRunSwitches::ResetTestSwitches);
}
