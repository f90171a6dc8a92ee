/*
 * Moves the input state on to the current frame, then empties its queue of application events,
 * turning focus and pause changes into calls on the engine.
 */
#include "engine/input/input_system.h"

#include "engine/input/input.h"

namespace engine {

void InputSystem::beginFrame() {
    InputState& in = Input::state();
    // Has to come before the loop: applying the waiting events is what queues the focus and pause
    // changes.
    in.beginFrame(Time::frameCount(), Time::realtimeAsDouble());
    AppEvent e;
    Engine* eng = Engine::instance();
    while (in.pollAppEvent(e)) {
        switch (e) {
        case AppEvent::FocusGained:
            eng->postFocusChanged(true);
            break;
        case AppEvent::FocusLost:
            eng->postFocusChanged(false);
            break;
        case AppEvent::Paused:
            eng->postPauseChanged(true);
            break;
        case AppEvent::Resumed:
            eng->postPauseChanged(false);
            break;
        case AppEvent::Quit: // the engine's own shutdown sends it; the window never queues it
            break;
        }
    }
}

} // namespace engine
