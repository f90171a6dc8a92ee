// EventList<T>: a growable list that raises OnChangeEvent after each Add, AddRange, Remove, RemoveAt and
// RemoveRange (also when Remove found nothing). Other operations raise nothing.
#pragma once

#include "engine/core/signal.h"

#include <algorithm>
#include <functional>
#include <vector>

template <typename T> class EventList {
public:
    // Subscribers hold an engine::ScopedConnection, which leaves the list when it goes.
    using Event = engine::OwnedSignal<EventList>;

    EventList() = default;
    explicit EventList(std::vector<T> items) : m_items(std::move(items)) {}

    void Add(const T& item) {
        m_items.push_back(item);
        OnChangeEvent.emit();
    }
    template <typename Range> void AddRange(const Range& items) {
        m_items.insert(m_items.end(), std::begin(items), std::end(items));
        OnChangeEvent.emit();
    }
    bool Remove(const T& item) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        bool found = it != m_items.end();
        if (found) m_items.erase(it);
        OnChangeEvent.emit();
        return found;
    }
    // Out-of-range indices change nothing (and still raise the event).
    void RemoveAt(int index) {
        if (index >= 0 && static_cast<size_t>(index) < m_items.size()) m_items.erase(m_items.begin() + index);
        OnChangeEvent.emit();
    }
    void RemoveRange(int index, int count) {
        if (index >= 0 && count > 0 && static_cast<size_t>(index) < m_items.size()) {
            size_t end = std::min(m_items.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
            m_items.erase(m_items.begin() + index, m_items.begin() + static_cast<std::ptrdiff_t>(end));
        }
        OnChangeEvent.emit();
    }

    void Clear() { m_items.clear(); }
    size_t Count() const { return m_items.size(); }
    bool Contains(const T& item) const {
        return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
    }
    T& operator[](size_t i) { return m_items[i]; }
    const T& operator[](size_t i) const { return m_items[i]; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T>& Items() const { return m_items; }

    Event OnChangeEvent;

private:
    std::vector<T> m_items;
};
