/*
 * Holds the objects of a scene, finds them by name, and maps scene names to the builders
 * registered for them. A scene owns its objects through one vector and lists its roots as raw
 * pointers in another; an object stores its index in the first, so taking it out needs no search.
 * Load requests are only recorded on the engine here, and a name must be registered before it is
 * requested.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
std::map<std::string, SceneBuilder>& registry() {
    // Built on first use, so a registration made during static initialization finds a live map.
    static std::map<std::string, SceneBuilder> r;
    return r;
}
} // namespace

Scene::~Scene() {
    // No callbacks run here: the engine tears a scene down with its callbacks before it drops it.
    m_roots.clear();
    m_objects.clear();
}

void Scene::addObject(std::unique_ptr<GameObject> object) {
    object->m_scene = this;
    object->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::takeObject(GameObject* object) {
    if (!object || object->m_scene != this) return nullptr;
    const size_t i = object->m_sceneIndex;
    if (i >= m_objects.size() || m_objects[i].get() != object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(m_objects[i]);
    // The last object fills the gap: taking index 1 of 4 moves index 3 to 1 and rewrites its
    // stored index, so order is not kept. When the taken object is itself last, its slot is
    // already null and must not be dereferenced.
    if (i + 1 != m_objects.size()) {
        m_objects[i] = std::move(m_objects.back());
        m_objects[i]->m_sceneIndex = i;
    }
    m_objects.pop_back();
    owned->m_scene = nullptr;
    return owned;
}

void Scene::addRoot(GameObject* object) {
    m_roots.push_back(object);
}

void Scene::removeRoot(GameObject* object) {
    m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), object), m_roots.end());
}

namespace {
GameObject* findIn(const std::vector<GameObject*>& roots, std::string_view name, bool includeInactive) {
    if (name.find('/') != std::string_view::npos) {
        // "A/B/C" splits into root "A" and "B/C" for Transform::find. A root that gives no
        // acceptable match does not end the search, since another may share its name.
        std::string_view first = name.substr(0, name.find('/'));
        for (GameObject* r : roots) {
            if (r->name() != first) continue;
            if (Transform* t = r->transform()->find(name.substr(first.size() + 1))) {
                if (includeInactive || t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    std::vector<Transform*> stack;
    // Pushed in reverse so the first root pops first; with children treated alike below, the
    // earliest match in depth-first order wins.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back((*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // Skips the whole subtree, as its children are never pushed.
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (go->name() == name) return go;
        auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}
} // namespace

GameObject* Scene::find(std::string_view name) const {
    return findIn(m_roots, name, false);
}
GameObject* Scene::findIncludingInactive(std::string_view name) const {
    return findIn(m_roots, name, true);
}

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    registry()[name] = std::move(builder);
}

bool SceneManager::hasScene(const std::string& name) {
    return registry().count(name) != 0;
}

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : registry())
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void SceneManager::clearRegistry() {
    registry().clear();
}

void SceneManager::loadScene(const std::string& name) {
    Engine* e = Engine::instance();
    if (!e) return;
    if (!hasScene(name)) {
        Log::errorf("Scene '{}' is not registered", name);
        return;
    }
    // Only the name is kept, so a later call before the switch replaces it.
    e->m_pendingScene = name;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    Engine* e = Engine::instance();
    if (!e || !hasScene(name)) {
        Log::errorf("Scene '{}' is not registered", name);
        // Already done, so a routine in waitScene does not wait forever.
        op->done = true;
        op->progress = 1;
        return op;
    }
    e->m_pendingAsync = op;
    e->m_asyncFramesLeft = 3;
    return op;
}

Scene* SceneManager::activeScene() {
    Engine* e = Engine::instance();
    return e ? e->activeScene() : nullptr;
}

Scene* SceneManager::persistentScene() {
    Engine* e = Engine::instance();
    return e ? e->persistentScene() : nullptr;
}

// The pointer stays valid as other scenes are registered, because map nodes do not move;
// clearRegistry ends it.
SceneBuilder* sceneBuilderFor(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

GameObject* findObject(std::string_view name) {
    if (Scene* s = SceneManager::activeScene())
        if (GameObject* g = s->find(name)) return g;
    if (Scene* s = SceneManager::persistentScene()) return s->find(name);
    return nullptr;
}

WaitFor waitScene(std::shared_ptr<AsyncOperation> op) {
    // The captured copy keeps the operation alive while waiting; a null one counts as done.
    return waitUntil([op] { return !op || op->done; });
}

} // namespace engine
