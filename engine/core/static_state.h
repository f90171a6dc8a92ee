// The one registry of the game's static state.
//
// Every owner of static game state (TempData, SaveData, the segment picker's tables, scene singletons'
// static fields, seams) registers a reset that puts it back as it is at launch. Scene builders and the test
// harness call resetAll() once; nothing else keeps its own list.
//
// Two lifetimes: most state lives as long as the process (the run state, the save store's caches, the
// editor's test-run switches, which must survive the load of the game scene) and only the tests put it back;
// state that belongs to one scene (the picker's tables, scene caches, per-scene records) is added with
// addScene and is also put back by resetScene(), which every scene builder calls before it builds.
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
    // State of one scene: reset by resetScene() as well as by resetAll().
    static void addScene(std::string_view owner, Reset reset);
    // Everything, as at launch (the test harness).
    static void resetAll();
    // Only the state of one scene (scene builders, before they build).
    static void resetScene();
    static bool has(std::string_view owner);
    static int count();
};

} // namespace engine
