// Component: behaviour attached to a GameObject.
//
// Life cycle (the engine calls these; override what you need):
//   Awake       once, inside AddComponent when the object is active in the hierarchy, else at its first
//               activation
//   OnEnable    after Awake and whenever the component becomes enabled and its object active
//   Start       once, at the start of the first frame in which the component is enabled and active,
//               before its first Update
//   FixedUpdate / Update / LateUpdate   per frame, only for types that override them (opt-in), ordered
//               by the type's EXECUTION_ORDER (a static constexpr int, default 0), then creation order
//   OnDisable   when disabled or its object goes inactive, and before OnDestroy
//   OnDestroy   when the destruction is carried out at the end of the frame
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit
// Routines started on a component die with it and stop when its object is deactivated.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Component;
void destroy(Component* component);

// What the engine knows about a component type; filled by the templates of GameObject::addComponent.
struct ComponentTypeInfo {
    const char* name = "Component";
    int executionOrder = 0;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return m_started; }
    bool isDestroyPending() const { return m_destroyPending; }
    const ComponentTypeInfo& typeInfo() const { return m_typeInfo; }

    // Routines: the routine runs synchronously up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    template <typename T> T* getComponent() const;
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Trigger contacts reported by the physics module.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend void destroy(Component*);

    GameObject* m_gameObject = nullptr;
    ComponentTypeInfo m_typeInfo;
    uint64_t m_creationOrder = 0;
    int m_routineCount = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false; // OnEnable sent and not yet matched by OnDisable
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyPending = false;
};

namespace detail {
template <typename T>
concept HasExecutionOrder = requires {
    { T::EXECUTION_ORDER } -> std::convertible_to<int>;
};
template <typename T>
concept HasTypeName = requires {
    { T::TYPE_NAME } -> std::convertible_to<const char*>;
};
} // namespace detail

template <typename T> ComponentTypeInfo componentTypeInfo() {
    ComponentTypeInfo info;
    if constexpr (detail::HasTypeName<T>) info.name = T::TYPE_NAME;
    if constexpr (detail::HasExecutionOrder<T>) info.executionOrder = T::EXECUTION_ORDER;
    info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    return info;
}

} // namespace engine
