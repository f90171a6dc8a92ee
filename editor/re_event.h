// REEvent: a handler list without arguments whose subscriptions end with their Connection (RAII).
// Raising tolerates handlers that unsubscribe themselves or others, or subscribe new ones (those are
// first called on the next raise).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Subscriptions live in a State held by shared_ptr, while each Connection keeps only a weak_ptr
// and an id, so event and connection may be destroyed in either order. Nothing here locks, so
// subscribing, raising and disconnecting belong on one thread.
class REEvent {
    struct Slot {
        uint64_t id;
        std::function<void()> handler;
    };
    struct State {
        std::vector<Slot> slots;
        // Ids start at 1 because a Connection with id 0 counts as not connected.
        uint64_t nextId = 1;
        // Depth of nested Raise calls. While it is above 0, remove blanks a handler instead of
        // erasing its slot, which keeps the indices of the running loops valid.
        int raising = 0;
    };

public:
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& o) noexcept : m_state(std::move(o.m_state)), m_id(std::exchange(o.m_id, 0)) {}
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                Disconnect();
                m_state = std::move(o.m_state);
                m_id = std::exchange(o.m_id, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }

        bool Connected() const { return m_id != 0 && !m_state.expired(); }
        void Disconnect() {
            if (auto s = m_state.lock()) REEvent::remove(*s, m_id);
            m_state.reset();
            m_id = 0;
        }

    private:
        friend class REEvent;
        Connection(std::weak_ptr<State> s, uint64_t id) : m_state(std::move(s)), m_id(id) {}
        std::weak_ptr<State> m_state;
        uint64_t m_id = 0;
    };

    // Keep the result: a dropped Connection disconnects at once in its destructor.
    [[nodiscard]] Connection Subscribe(std::function<void()> handler) {
        uint64_t id = m_state->nextId++;
        m_state->slots.push_back({id, std::move(handler)});
        return Connection(m_state, id);
    }

    void Raise() {
        std::shared_ptr<State> s = m_state; // survives a handler that clears the event
        ++s->raising;
        size_t count = s->slots.size();
        for (size_t i = 0; i < count && i < s->slots.size(); ++i) {
            if (!s->slots[i].handler) continue;
            // A copy is called because Subscribe may reallocate the vector and Disconnect may
            // blank this very slot.
            auto handler = s->slots[i].handler; // the slot may go while it runs
            handler();
        }
        // With a raise inside a raise the inner one goes from 2 to 1 and sweeps nothing; the outer
        // one reaches 0 and erases the blanked slots.
        if (--s->raising == 0) std::erase_if(s->slots, [](const Slot& slot) { return !slot.handler; });
    }

    size_t HandlerCount() const {
        size_t n = 0;
        for (const Slot& slot : m_state->slots)
            n += slot.handler ? 1 : 0;
        return n;
    }

private:
    static void remove(State& s, uint64_t id) {
        for (auto it = s.slots.begin(); it != s.slots.end(); ++it) {
            if (it->id != id) continue;
            if (s.raising > 0)
                it->handler = nullptr;
            else
                s.slots.erase(it);
            return;
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
