// Where the track's timed work runs (the segment picker's locks, the menus' after-the-frame camera moves):
// the run controller installs itself while it lives, so that work ends with the scene's controller.
#pragma once

#include "engine/core/slot.h"

namespace engine {
class Component;
} // namespace engine

struct TrackRoutineHost {
    virtual ~TrackRoutineHost() = default;
    // The component the routines are started on.
    virtual engine::Component* RoutineComponent() = 0;
};
