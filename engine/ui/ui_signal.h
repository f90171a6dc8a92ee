// UiSignal: a list of listeners added in code, called in the order added.
//
// Listeners may add or remove listeners (themselves included) while the signal runs: a removed one is not
// called again, an added one first runs at the next invocation.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <typename... Args> class UiSignal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove(); never 0.
    int add(Listener listener) {
        m_entries.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void remove(int id) {
        for (auto& e : m_entries)
            if (e.id == id) e.fn = nullptr;
        compact();
    }
    void clear() {
        for (auto& e : m_entries)
            e.fn = nullptr;
        compact();
    }
    int count() const {
        int n = 0;
        for (const auto& e : m_entries)
            n += e.fn ? 1 : 0;
        return n;
    }
    void operator()(Args... args) {
        ++m_running;
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i)
            if (m_entries[i].fn) {
                // A copy keeps the listener alive should it remove itself while it runs.
                Listener fn = m_entries[i].fn;
                fn(args...);
            }
        --m_running;
        compact();
    }

private:
    struct Entry {
        int id = 0;
        Listener fn;
    };
    void compact() {
        if (m_running > 0) return;
        std::erase_if(m_entries, [](const Entry& e) { return !e.fn; });
    }

    std::vector<Entry> m_entries;
    int m_lastId = 0;
    int m_running = 0;
};

} // namespace engine
