#include "engine/core/ref.h"

namespace engine {

// Slot 0 stays empty so that a default Ref (index 0) never finds anything.
std::vector<HandleTable::Slot> HandleTable::s_slots(1);
std::vector<uint32_t> HandleTable::s_free;

uint32_t HandleTable::acquire(Object* object) {
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    s_slots[index].object = object;
    return index;
}

void HandleTable::release(uint32_t index) {
    if (index == 0 || index >= s_slots.size()) return;
    Slot& s = s_slots[index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1; // a generation of 0 would match a default Ref
    s_free.push_back(index);
}

size_t HandleTable::liveCount() {
    return s_slots.size() - 1 - s_free.size();
}

Object::Object() {
    m_handleIndex = HandleTable::acquire(this);
    m_handleGeneration = HandleTable::generationOf(m_handleIndex);
}

Object::~Object() {
    HandleTable::release(m_handleIndex);
}

} // namespace engine
