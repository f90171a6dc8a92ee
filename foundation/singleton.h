// Singleton<T>: base of components of which one may exist (T derives from Singleton<T>).
//
// `Instance()` finds the instance in the loaded scenes (inactive objects included) or makes a new object
// with a T, destroying any later copies; the subclass's `Constructor` runs once, when the instance wakes,
// so an instance found on an inactive object constructs when it is first activated. A copy that wakes
// while another instance is set destroys its own object. Once the application quits, nothing is made.
// The instance answers through Slot<T>: the one found or woken installs itself with its own SlotInstall
// member, so it leaves the slot when it goes, woken or not.
#pragma once

#include "foundation/editor_debug.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/slot.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace singleton_detail {
// The last part of the type's name: "NotificationsManager" for platform::NotificationsManager.
template <typename T> std::string objectName() {
    if constexpr (requires { T::TYPE_NAME; }) {
        return T::TYPE_NAME;
    } else {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && full ? full.get() : typeid(T).name();
        size_t cut = name.rfind("::");
        return cut == std::string::npos ? name : name.substr(cut + 2);
    }
}
} // namespace singleton_detail

template <typename T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = engine::Slot<T>::get(); t && !t->gameObject()->isDestroyPending()) return t;
        if (Quitting()) return nullptr;
        std::vector<T*> found = engine::findObjectsOfType<T>(true);
        std::erase_if(found,
                      [](T* t) { return t->isDestroyPending() || t->gameObject()->isDestroyPending(); });
        if (found.empty()) {
            engine::GameObject* go = engine::GameObject::create(singleton_detail::objectName<T>());
            T* made = go->addComponent<T>();
            made->installAsInstance();
            return made;
        }
        found.front()->installAsInstance();
        for (size_t i = 1; i < found.size(); ++i)
            engine::destroy(found[i]->gameObject());
        return found.front();
    }
    static bool InstanceExists() {
        T* t = engine::Slot<T>::get();
        return t && !t->gameObject()->isDestroyPending();
    }
    static bool Quitting() { return s_quitting || engine::App::isQuitting(); }
    static void ResetForTests() {
        engine::Slot<T>::reset();
        s_quitting = false;
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* other = engine::Slot<T>::get();
            other && other != self && !other->gameObject()->isDestroyPending()) {
            engine::destroy(gameObject());
            created = true;
            destroyed = true;
            return;
        }
        installAsInstance();
        gameObject()->setName(singleton_detail::objectName<T>());
        Create();
    }
    void OnDestroy() override { m_instanceSlot.release(); }
    void OnApplicationQuit() override { s_quitting = true; }

    virtual void Constructor() {}

protected:
    bool created = false;
    bool destroyed = false;

private:
    // The only install: the newest found or woken instance answers.
    void installAsInstance() { m_instanceSlot.take(static_cast<T*>(this)); }

    void Create() {
        if (created) return;
        EditorDebug::Log("Created Singleton: {0}", gameObject()->name());
        created = true;
        Constructor();
    }

    engine::SlotInstall<T> m_instanceSlot;
    static inline bool s_quitting = false;
};
