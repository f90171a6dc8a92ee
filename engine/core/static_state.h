// The one registry of the game's static state.
//
// Every owner of static game state (TempData, SaveData, the segment picker's tables, scene singletons'
// static fields, seams) registers a reset that puts it back as it is at launch. Scene builders and the test
// harness call resetAll() once; nothing else keeps its own list.
//
// Registration is explicit (a module's registerStatics() function, called from the composition root and
// the test support), never from static initialisers: a static library drops object files nothing refers
// to, and with them any registration they would have made.
#pragma once

#include <string_view>

namespace engine {

class StaticState {
public:
    using Reset = void (*)();
    // Adding the same reset twice keeps one entry. Resets run in the order they were first added.
    static void add(std::string_view owner, Reset reset);
    static void resetAll();
    static bool has(std::string_view owner);
    static int count();
};

} // namespace engine
