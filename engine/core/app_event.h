// The platform's application events, as the window reports them and the engine loop delivers them
// (OnApplicationFocus / OnApplicationPause / OnApplicationQuit, and the engine's application event
// handlers). Quit comes from the engine's shutdown, never from the window's event queue.
#pragma once

#include <cstdint>

namespace engine {

enum class AppEvent : uint8_t { FocusGained, FocusLost, Paused, Resumed, Quit };

} // namespace engine
