/*
 * Holds the one InputState behind Input, built on first use.
 */
#include "engine/input/input.h"

namespace engine {

InputState& Input::state() {
    static InputState s;
    return s;
}

} // namespace engine
