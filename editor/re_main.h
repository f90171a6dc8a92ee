// REMain: the level editor's scene controller. The test-run switches it sets for the game scene are its
// own statics by name (REMain::IsInTestingMode), shared with the game through TestRunSwitches.
#pragma once

#include "foundation/test_run_switches.h"

class REMain : public TestRunSwitches {};
