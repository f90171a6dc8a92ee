// Seams: how a lower layer calls a higher one without including it.
//
// The lower layer owns a small interface T whose virtual members have default bodies that do nothing (or
// the sound minimum). The higher layer installs its implementation when it wakes and removes it when it is
// destroyed; until then, and after, callers reach the default. Callers never test for null:
//
//     RunnerMenus::seam().OpenResurrectionMenu();
//
// A component installs itself with a SeamInstall member, which removes it again in its destructor:
//
//     engine::SeamInstall<RunnerMenus> m_runnerMenus{this};
#pragma once

namespace engine {

template <typename T> class Seam {
public:
    // The installed implementation, or the default one.
    static T& get() { return s_installed ? *s_installed : fallback(); }
    static bool installed() { return s_installed != nullptr; }
    static T* current() { return s_installed; }
    // The newest install wins; removing an implementation that is not the installed one does nothing.
    static void install(T* impl) { s_installed = impl; }
    static void remove(T* impl) {
        if (s_installed == impl) s_installed = nullptr;
    }
    static void reset() { s_installed = nullptr; }

private:
    static T& fallback() {
        static T instance;
        return instance;
    }
    static inline T* s_installed = nullptr;
};

// Installs an implementation for as long as it lives.
template <typename T> class SeamInstall {
public:
    explicit SeamInstall(T* impl) : m_impl(impl) { Seam<T>::install(impl); }
    ~SeamInstall() { Seam<T>::remove(m_impl); }
    SeamInstall(const SeamInstall&) = delete;
    SeamInstall& operator=(const SeamInstall&) = delete;

private:
    T* m_impl;
};

} // namespace engine
