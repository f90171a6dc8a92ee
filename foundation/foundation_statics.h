// Registers the foundation's static state with the one registry (engine::StaticState): the run state, the
// save store's caches, the packaged-file cache and the editor's test-run switches. Each module above calls
// its own register function, which calls those of the modules below it, so calling the top one is enough.
#pragma once

void registerFoundationStatics();
