// Plugs the HTTP client into the frame loop: Http::pump() runs before the routines of each frame, so a
// routine waiting on a request resumes in the frame its reply arrived. At shutdown open requests end as
// cancelled.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class HttpSystem : public EngineSystem {
public:
    const char* systemName() const override { return "http"; }
    void preRoutines() override;
    void shutdown() override;
};

} // namespace engine
