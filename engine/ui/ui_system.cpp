/*
 * Hands the shared input state to the UI events object this system owns.
 */
#include "engine/ui/ui_system.h"

#include "engine/input/input.h"

namespace engine {

void UiSystem::uiEvents() {
    m_events.processInput(Input::state());
}

} // namespace engine
