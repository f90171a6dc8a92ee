// Scenes: registered by name with a builder function, loaded at the end of a frame.
//
// A Scene owns its objects. The engine keeps the active scene and one scene of objects that survive
// loads (dontDestroyOnLoad). loadScene switches at the end of the frame (the rest of that frame still
// runs); loadSceneAsync reports progress over a few frames before it switches.
#pragma once

#include "engine/core/game_object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return m_name; }
    const std::vector<GameObject*>& roots() const { return m_roots; }
    size_t objectCount() const { return m_objects.size(); }

    GameObject* find(std::string_view name) const; // active objects, by name or by "Root/Child" path
    GameObject* findIncludingInactive(std::string_view name) const;
    template <typename T> T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : m_roots)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (GameObject* r : m_roots)
            r->getComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend void dontDestroyOnLoad(GameObject*);
    void addObject(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> takeObject(GameObject* object);
    void addRoot(GameObject* object);
    void removeRoot(GameObject* object);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of an asynchronous scene load; progress runs 0..1, done when the new scene has been built.
struct AsyncOperation {
    float progress = 0;
    bool done = false;
    std::string sceneName;
};

class SceneManager {
public:
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool hasScene(const std::string& name);
    static std::vector<std::string> sceneNames(); // registered, sorted
    static void loadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static Scene* activeScene();
    static Scene* persistentScene();
    static void clearRegistry();
};

// Searches the active scene and the persistent one.
GameObject* findObject(std::string_view name);
template <typename T> T* findObjectOfType(bool includeInactive = false) {
    if (Scene* s = SceneManager::activeScene())
        if (T* t = s->findObjectOfType<T>(includeInactive)) return t;
    if (Scene* s = SceneManager::persistentScene()) return s->findObjectOfType<T>(includeInactive);
    return nullptr;
}
template <typename T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (Scene* s = SceneManager::activeScene()) s->findObjectsOfType<T>(out, includeInactive);
    if (Scene* s = SceneManager::persistentScene()) s->findObjectsOfType<T>(out, includeInactive);
    return out;
}

// co_await engine::waitScene(op) in a routine.
WaitFor waitScene(std::shared_ptr<AsyncOperation> op);

} // namespace engine
