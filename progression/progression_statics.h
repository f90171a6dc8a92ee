// Registers the missions' static state and installs the missions as the run state's RunReports (they live
// as long as the process). Calls registerFoundationStatics first.
#pragma once

void registerProgressionStatics();
