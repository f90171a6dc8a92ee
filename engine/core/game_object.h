// GameObject: a named node of a scene that owns its Transform and its components.
//
// Objects belong to their scene (GameObject::create puts them in the active scene). Destroy is carried out
// at the end of the frame, children and components with it; twice is harmless. Keep Ref<GameObject>
// handles across frames, never raw pointers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;
void destroy(GameObject* object);
void destroy(Component* component);
void dontDestroyOnLoad(GameObject* object);

class GameObject final : public Object {
public:
    static GameObject* create(std::string_view name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string_view tag) { m_tag = tag; }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    void setLayerRecursive(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    bool isDestroyPending() const { return m_destroyPending; }

    template <typename T, typename... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c), componentTypeInfo<T>());
        return raw;
    }
    // For components made by name (templates); info comes from the type registry.
    Component* attachComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& info);

    template <typename T> T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T> void getComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <typename T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents(out);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : m_transform->children())
            if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        getComponents(out);
        for (Transform* child : m_transform->children())
            child->gameObject()->getComponentsInChildren(out, includeInactive);
    }
    template <typename T> T* getComponentInParent() const {
        for (const Transform* t = m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Carried out at the end of the frame.
    void removeComponent(Component* component);

    ~GameObject() override;

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend void destroy(GameObject*);
    friend void destroy(Component*);
    friend void dontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string_view name);
    void refreshActiveInHierarchy(bool parentActive);
    void wakeComponent(Component* c);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    Scene* m_scene = nullptr;
    size_t m_sceneIndex = 0; // its place in the scene's list, so taking it out needs no search
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T> T* Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}
template <typename T> T* Component::getComponentInChildren(bool includeInactive) const {
    return m_gameObject->getComponentInChildren<T>(includeInactive);
}

// Destroy an object (with its children) or one component at the end of this frame.
void destroy(GameObject* object);
void destroy(Component* component);
// Keep a root object (and its subtree) alive across scene loads.
void dontDestroyOnLoad(GameObject* object);

} // namespace engine
