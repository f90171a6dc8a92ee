// Live lists of the enabled render components, kept by the components themselves as they are enabled and
// disabled, so the render pass never walks the scene tree.
//
// A component that keeps its own place in the list (a `m_liveSlot` member, LiveList a friend) is added and
// removed without a search: removal leaves a hole that the next items() closes, in order. Pooled track
// objects switch thousands of renderers on and off during a run, and a search per switch adds up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <typename T> class LiveList {
public:
    static constexpr size_t NO_SLOT = SIZE_MAX;

    static void add(T* item) {
        if constexpr (keepsSlot()) {
            if (item->m_liveSlot != NO_SLOT) return;
            // Holes are closed by the render pass; a run that renders nothing (headless) closes them here
            // before the list would grow, so switching pooled objects on and off never allocates.
            if (s_holes && s_items.size() == s_items.capacity()) closeHoles();
            item->m_liveSlot = s_items.size();
            s_items.push_back(item);
        } else {
            for (T* i : s_items)
                if (i == item) return;
            s_items.push_back(item);
        }
    }
    static void remove(T* item) {
        if constexpr (keepsSlot()) {
            if (item->m_liveSlot == NO_SLOT) return;
            s_items[item->m_liveSlot] = nullptr;
            item->m_liveSlot = NO_SLOT;
            ++s_holes;
        } else {
            for (size_t i = 0; i < s_items.size(); ++i) {
                if (s_items[i] == item) {
                    // Keep creation order: draw order and camera ties depend on it.
                    s_items.erase(s_items.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }
    }
    // In the order they were enabled; no holes.
    static const std::vector<T*>& items() {
        if constexpr (keepsSlot()) {
            if (s_holes) closeHoles();
        }
        return s_items;
    }

private:
    static void closeHoles() {
        size_t to = 0;
        for (T* i : s_items)
            if (i) {
                i->m_liveSlot = to;
                s_items[to++] = i;
            }
        s_items.resize(to);
        s_holes = 0;
    }
    static constexpr bool keepsSlot() {
        return requires(T * t) {
            t->m_liveSlot = size_t{0};
        };
    }
    static inline std::vector<T*> s_items;
    static inline size_t s_holes = 0;
};

} // namespace engine
