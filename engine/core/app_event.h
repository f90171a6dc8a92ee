// The platform's application events, as the window reports them and the engine loop delivers them
// (OnApplicationFocus / OnApplicationPause, and the application event handlers by name).
#pragma once

#include <cstdint>

namespace engine {

enum class AppEvent : uint8_t { FocusGained, FocusLost, Paused, Resumed };

} // namespace engine
