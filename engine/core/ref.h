// Weak handles to scene objects and components.
//
// A Ref<T> reads as empty from the moment its target's destruction is carried out (at the end of the frame
// of the Destroy call), also when the target went with a destroyed parent. Keep Refs, never raw pointers,
// across frames. Handles are an index and a generation into one slot table, so copying and reading a Ref
// costs no allocation and no reference counting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

class HandleTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t acquire(Object* object);
    static void release(uint32_t index);
    static Object* lookup(uint32_t index, uint32_t generation) {
        if (index == 0 || index >= s_slots.size()) return nullptr;
        const Slot& s = s_slots[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static uint32_t generationOf(uint32_t index) { return s_slots[index].generation; }
    static size_t liveCount();

private:
    static std::vector<Slot> s_slots;
    static std::vector<uint32_t> s_free;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t instanceId() const { return m_handleIndex; }
    uint32_t handleGeneration() const { return m_handleGeneration; }

private:
    uint32_t m_handleIndex = 0;
    uint32_t m_handleGeneration = 0;
};

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            m_index = o->instanceId();
            m_generation = o->handleGeneration();
        }
    }
    template <typename U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(HandleTable::lookup(m_index, m_generation)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_index = m_generation = 0; }

private:
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

} // namespace engine
