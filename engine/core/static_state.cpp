/*
 * Keeps one ordered list of reset functions, each with an owner name and a scene flag. Both ways
 * of adding share one helper, and both ways of resetting walk the list from its front.
 */
#include "engine/core/static_state.h"

#include <string>
#include <vector>

namespace engine {
namespace {
struct Entry {
    std::string owner;
    StaticState::Reset reset;
    bool scene = false;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// The function pointer alone identifies an entry, so the first registration wins: adding the same
// reset again under another owner or with another scene flag changes nothing.
void addEntry(std::string_view owner, StaticState::Reset reset, bool scene) {
    for (const auto& e : entries())
        if (e.reset == reset) return;
    entries().push_back({std::string(owner), reset, scene});
}
} // namespace

void StaticState::add(std::string_view owner, Reset reset) {
    addEntry(owner, reset, false);
}

void StaticState::addScene(std::string_view owner, Reset reset) {
    addEntry(owner, reset, true);
}

void StaticState::resetScene() {
    for (size_t i = 0; i < entries().size(); ++i)
        if (entries()[i].scene) entries()[i].reset();
}

void StaticState::resetAll() {
    // A reset may register more (a module registering its dependencies): walk by index.
    for (size_t i = 0; i < entries().size(); ++i)
        entries()[i].reset();
}

bool StaticState::has(std::string_view owner) {
    for (const auto& e : entries())
        if (e.owner == owner) return true;
    return false;
}

int StaticState::count() {
    return static_cast<int>(entries().size());
}

} // namespace engine
