// Signal<Args...>: a list of listeners called in the order they connected.
//
// connect() gives a Connection; a ScopedConnection disconnects when it goes out of scope, so a subscriber
// that dies never stays on the list. Listeners may connect or disconnect (themselves included) while the
// signal runs: a disconnected one is not called again, a new one first runs at the next emit. A Connection
// outliving its Signal is harmless.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalSlotBase {
    bool alive = true;
};
} // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlotBase> slot) : m_slot(std::move(slot)) {}
    void disconnect() {
        if (auto s = m_slot.lock()) s->alive = false;
        m_slot.reset();
    }
    bool connected() const {
        auto s = m_slot.lock();
        return s && s->alive;
    }

private:
    std::weak_ptr<detail::SignalSlotBase> m_slot;
};

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : m_connection(std::move(c)) {}
    ~ScopedConnection() { m_connection.disconnect(); }
    ScopedConnection(ScopedConnection&& o) noexcept : m_connection(std::move(o.m_connection)) {
        o.m_connection = Connection();
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            m_connection.disconnect();
            m_connection = std::move(o.m_connection);
            o.m_connection = Connection();
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        m_connection.disconnect();
        m_connection = std::move(c);
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    void disconnect() { m_connection.disconnect(); }
    bool connected() const { return m_connection.connected(); }

private:
    Connection m_connection;
};

template <typename... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { clear(); }

    Connection connect(Listener listener) {
        // A signal that is seldom emitted still lets go of the listeners that left it (and what they hold).
        compact();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(listener);
        m_slots.push_back(slot);
        return Connection(slot);
    }
    void clear() {
        for (auto& s : m_slots)
            s->alive = false;
        compact();
    }
    size_t count() const {
        size_t n = 0;
        for (const auto& s : m_slots)
            n += s->alive ? 1 : 0;
        return n;
    }
    bool empty() const { return count() == 0; }

    void emit(Args... args) {
        // A listener that throws must not leave the signal marked as running, or it would never drop a
        // disconnected listener again.
        struct Running {
            Signal& signal;
            explicit Running(Signal& s) : signal(s) { ++signal.m_running; }
            ~Running() {
                --signal.m_running;
                signal.compact();
            }
        } running(*this);
        const size_t n = m_slots.size();
        for (size_t i = 0; i < n; ++i) {
            // Holding the slot keeps the listener alive should it disconnect itself while it runs.
            std::shared_ptr<Slot> slot = m_slots[i];
            if (slot->alive) slot->fn(args...);
        }
    }
    void operator()(Args... args) { emit(std::forward<Args>(args)...); }

private:
    struct Slot : detail::SignalSlotBase {
        Listener fn;
    };
    void compact() {
        if (m_running > 0) return;
        std::erase_if(m_slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }

    std::vector<std::shared_ptr<Slot>> m_slots;
    int m_running = 0;
};

// What a signal's owner hands out: listeners can connect, only the owner can emit.
//
//     engine::SignalView<int> OnScore() { return m_onScore; }
template <typename... Args> class SignalView {
public:
    SignalView(Signal<Args...>& signal) : m_signal(&signal) {}
    Connection connect(typename Signal<Args...>::Listener listener) {
        return m_signal->connect(std::move(listener));
    }
    size_t count() const { return m_signal->count(); }
    bool empty() const { return m_signal->empty(); }

private:
    Signal<Args...>* m_signal;
};

// A signal that anyone can connect to and only its Owner can emit: the public member of a class whose
// listeners must not be able to fire it themselves.
//
//     engine::OwnedSignal<Button> onClick;   // in Button; Button's own code calls onClick.emit()
template <typename Owner, typename... Args> class OwnedSignal {
public:
    using Listener = typename Signal<Args...>::Listener;
    Connection connect(Listener listener) { return m_signal.connect(std::move(listener)); }
    size_t count() const { return m_signal.count(); }
    bool empty() const { return m_signal.empty(); }
    operator SignalView<Args...>() { return m_signal; }

private:
    friend Owner;
    void emit(Args... args) { m_signal.emit(std::forward<Args>(args)...); }
    void operator()(Args... args) { m_signal.emit(std::forward<Args>(args)...); }
    void clear() { m_signal.clear(); }
    Signal<Args...> m_signal;
};

} // namespace engine
