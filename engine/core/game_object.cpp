/*
 * Creates objects, attaches their components and turns activation changes into Awake, OnEnable and
 * OnDisable. A scene owns its objects and an object owns its components, so the pointers handed
 * out here own nothing. Activation runs from setActive down the tree through
 * refreshActiveInHierarchy to wakeComponent, which passes components on to Engine::queueStart.
 * Destroy calls only queue work for the engine.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string_view name) : m_name(name) {}

GameObject::~GameObject() {
    // Components go before the object's own handle; the Transform (first) goes last.
    while (m_components.size() > 1)
        m_components.pop_back();
    m_components.clear();
}

// A child goes into its parent's scene, a parentless object into the active one. The Transform is
// attached first and so stays at index 0, which the destructor relies on.
GameObject* GameObject::create(std::string_view name, Transform* parent) {
    Engine* engine = Engine::instance();
    Scene* scene = parent ? parent->gameObject()->scene() : (engine ? engine->activeScene() : nullptr);
    if (!scene) {
        Log::error("GameObject::create called with no engine or scene");
        return nullptr;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    // Set before attaching, since attachComponent may run callbacks that use the transform.
    go->m_transform = t.get();
    go->attachComponent(std::move(t), componentTypeInfo<Transform>());
    scene->addObject(std::move(owned));
    if (parent) {
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform);
        // Copied without callbacks: under an inactive parent, components added later wait for
        // activation before their Awake.
        go->m_activeInHierarchy = parent->gameObject()->activeInHierarchy();
    } else {
        scene->addRoot(go);
    }
    return go;
}

// Valid layers are 0 to 31; any other value leaves the current layer unchanged.
void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warningf("Layer {} out of range on '{}'", layer, m_name);
        return;
    }
    m_layer = layer;
}

void GameObject::setLayerRecursive(int layer) {
    setLayer(layer);
    for (Transform* c : m_transform->children())
        c->gameObject()->setLayerRecursive(layer);
}

// The owner and type info are filled in before registerComponent, which reads the type info, and
// before Awake, which may need the owner. On an inactive object the wake is left to
// refreshActiveInHierarchy.
Component* GameObject::attachComponent(std::unique_ptr<Component> component, const ComponentTypeInfo& info) {
    Component* c = component.get();
    c->m_gameObject = this;
    c->m_typeInfo = info;
    m_components.push_back(std::move(component));
    if (Engine* e = Engine::instance()) e->registerComponent(c);
    if (m_activeInHierarchy && !m_destroyPending) wakeComponent(c);
    return c;
}

void GameObject::wakeComponent(Component* c) {
    if (!c->m_awoken) {
        // Set before the call, so an Awake that deactivates and reactivates its object does not
        // run twice. The inner activation then sends OnEnable, and m_enabledCalled stops this call
        // from repeating it.
        c->m_awoken = true;
        c->Awake();
    }
    if (!m_activeInHierarchy || c->m_destroyPending) return; // Awake may have switched us off
    if (c->m_enabled && !c->m_enabledCalled) {
        c->m_enabledCalled = true;
        c->OnEnable();
        if (Engine* e = Engine::instance(); e && !c->m_started && c->m_enabled) e->queueStart(c);
    }
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform->parent();
    // An object without a parent counts as having an active one.
    refreshActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_activeSelf;
    // Ends the descent early: a child with its own flag off stays inactive when its parent is
    // activated, so nothing below it is visited.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Index loops: callbacks may add components or change activation again.
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_activeInHierarchy != now) return; // a callback flipped us back; that call did the rest
        Component* c = m_components[i].get();
        if (now) {
            wakeComponent(c);
        } else {
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            // Done for disabled components as well, since their routines can outlast
            // setEnabled(false).
            c->stopAllRoutines();
        }
    }
    for (size_t i = 0; i < m_transform->m_children.size(); ++i) {
        if (m_activeInHierarchy != now) return;
        m_transform->m_children[i]->gameObject()->refreshActiveInHierarchy(now);
    }
}

// The component is marked now and freed when the engine carries out its destroys; destroy()
// refuses a Transform.
void GameObject::removeComponent(Component* component) {
    destroy(component);
}

void destroy(GameObject* object) {
    // Null and repeated calls do nothing, so each object is queued at most once.
    if (!object || object->m_destroyPending) return;
    if (Engine* e = Engine::instance()) e->queueDestroy(object);
}

void destroy(Component* component) {
    if (!component || component->m_destroyPending) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::warning("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    if (Engine* e = Engine::instance()) e->queueDestroy(component);
}

// Moves the whole tree, even when given a child, because it starts from the root. Only ownership
// changes hands: no callbacks run and pointers to the objects stay valid.
void dontDestroyOnLoad(GameObject* object) {
    Engine* e = Engine::instance();
    if (!object || !e) return;
    GameObject* root = object->transform()->root()->gameObject();
    Scene* from = root->scene();
    Scene* to = e->persistentScene();
    if (from == to) return;
    from->removeRoot(root);
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        to->addObject(from->takeObject(t->gameObject()));
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    to->addRoot(root);
}

} // namespace engine
