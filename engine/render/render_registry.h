// Live lists of the enabled render components, kept by the components themselves as they are enabled and
// disabled, so the render pass never walks the scene tree.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <typename T> class LiveList {
public:
    static void add(T* item) {
        for (T* i : s_items)
            if (i == item) return;
        s_items.push_back(item);
    }
    static void remove(T* item) {
        for (size_t i = 0; i < s_items.size(); ++i) {
            if (s_items[i] == item) {
                // Keep creation order: draw order and camera ties depend on it.
                s_items.erase(s_items.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    static const std::vector<T*>& items() { return s_items; }

private:
    static inline std::vector<T*> s_items;
};

} // namespace engine
