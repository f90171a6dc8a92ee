// Slot<T>: the one way one part of the game reaches another that it cannot or should not own.
//
// A part that provides T installs itself with a SlotInstall member for as long as it lives; whoever needs a
// T asks the slot. Installs stack: the newest one answers, and removing it brings back the one before, so
// two live providers (a scene's and a test's, say) never leave the slot empty while one of them lives.
//
//     engine::SlotInstall<RunnerMenus> m_runnerMenus{this};   // the provider, as a member
//     m_instance.take(this); ... m_instance.release();        // or from Awake to OnDestroy
//
//     if (T* t = engine::Slot<T>::get()) ...                  // an optional neighbour
//     T* t = engine::Slot<T>::require("the run has no controller");  // a neighbour that must be there
//     engine::Slot<T>::orDefault().Call();                     // a lower layer's interface with defaults
//
// require() fails loudly through TIBBET_CHECK (it aborts in the sanitizer build) and gives null in release
// builds, so the caller still skips the step. orDefault() is for interfaces whose members have bodies that
// do nothing: until a provider installs itself, callers reach a default instance and never test for null.
//
// The first install registers the slot's reset with StaticState, so resetAll() empties every slot that was
// ever used without a list of them anywhere. Installs and removals are rare (a scene's wake and destroy);
// reading a slot costs a load and a compare.
#pragma once

#include "engine/core/check.h"
#include "engine/core/static_state.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <typename T> class Slot {
public:
    // The newest provider, or null.
    static T* get() { return s_top; }
    static bool installed() { return s_top != nullptr; }
    // The newest provider; a missing one is a wiring mistake.
    static T* require(const char* what) {
        TIBBET_CHECK(s_top, what);
        return s_top;
    }
    // The newest provider, or the do-nothing default.
    static T& orDefault() requires std::is_default_constructible_v<T> { return s_top ? *s_top : fallback(); }

    static void install(T* provider) {
        if (!provider) return;
        registerReset();
        auto& s = stack();
        std::erase(s, provider); // installing again moves it to the top
        s.push_back(provider);
        s_top = provider;
    }
    // Removes this provider wherever it stands; the newest one left answers.
    static void remove(T* provider) {
        auto& s = stack();
        auto it = std::find(s.rbegin(), s.rend(), provider);
        if (it == s.rend()) return;
        s.erase(std::next(it).base());
        s_top = s.empty() ? nullptr : s.back();
    }
    static void reset() {
        stack().clear();
        s_top = nullptr;
    }

private:
    static std::vector<T*>& stack() {
        static std::vector<T*> providers;
        return providers;
    }
    static T& fallback() requires std::is_default_constructible_v<T> {
        static T instance;
        return instance;
    }
    static void registerReset() {
        if (s_registered) return;
        s_registered = true;
        StaticState::add(typeid(T).name(), &Slot<T>::reset);
    }

    static inline T* s_top = nullptr;
    static inline bool s_registered = false;
};

// Installs a provider for as long as this member lives. A component that answers only between its wake and
// its destruction holds an empty one and calls take(this) in Awake and release() in OnDestroy; the
// destructor removes whatever it still holds.
template <typename T> class SlotInstall {
public:
    SlotInstall() = default;
    explicit SlotInstall(T* provider) { take(provider); }
    ~SlotInstall() { release(); }
    SlotInstall(const SlotInstall&) = delete;
    SlotInstall& operator=(const SlotInstall&) = delete;

    // Installs `provider` (again: it becomes the newest), removing what this member held before.
    void take(T* provider) {
        if (m_provider != provider) release();
        m_provider = provider;
        Slot<T>::install(provider);
    }
    void release() {
        if (m_provider) Slot<T>::remove(m_provider);
        m_provider = nullptr;
    }
    T* held() const { return m_provider; }

private:
    T* m_provider = nullptr;
};

// A named accessor over a slot, for the game's static `Instance` fields: it reads like the pointer it
// replaces (`if (auto* run = csTibbetRun::Instance)`, `csTibbetRun::Instance->EndGame()`) but cannot be
// assigned, so the only way to fill it is a SlotInstall.
template <typename T> struct SlotRef {
    operator T*() const { return Slot<T>::get(); }
    T* operator->() const { return Slot<T>::require(typeid(T).name()); }
    T* get() const { return Slot<T>::get(); }
    explicit operator bool() const { return Slot<T>::installed(); }
};

} // namespace engine
