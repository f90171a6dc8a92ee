// Translation of SDL's events into the input state. The only place that knows SDL's key codes, finger
// records and window events.
#pragma once

#include "engine/input/key.h"

union SDL_Event;

namespace engine {

class InputState;

// Posts one polled event to Input::state() (or the given state); it takes effect at the state's next
// beginFrame, whether the window polls before or after that. Events that are no input are ignored.
void feedSdlEvent(const SDL_Event& event);
void feedSdlEvent(InputState& state, const SDL_Event& event);

// Opens the device's accelerometers, when it has any, so that their readings arrive as events.
// Needs SDL initialised with SDL_INIT_SENSOR.
void openSdlAccelerometers();

Key keyFromSdl(int sdlKeycode);

} // namespace engine
