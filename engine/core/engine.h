// Engine: the frame loop in one place.
//
// One frame:
//   1. advance time; systems' beginFrame (poll events into the input state); focus and pause callbacks
//   2. start pending components (once, before their first update, in creation order)
//   3. fixed steps (0..n): FixedUpdate, then routines waiting for a fixed step, then systems' fixedStep
//   4. systems' uiEvents (pointer press, release, click)
//   5. Update, by execution order then creation order
//   6. systems' preRoutines (network pump); routines waiting for the next frame, seconds or a condition;
//      then systems' postRoutines (tweens, clip animation, particles, audio)
//   7. LateUpdate
//   8. systems' render (3D, lines, UI, immediate-mode GUI; nothing when headless)
//   9. routines waiting for the end of the frame
//  10. destroy what was destroyed this frame; switch scene if one was requested
#pragma once

#include "engine/core/app_event.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A per-frame service (input, physics, tweens, renderer...) plugged into the loop.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* systemName() const = 0;
    virtual void beginFrame() {}
    virtual void fixedStep() {}
    virtual void uiEvents() {}
    virtual void preRoutines() {}
    virtual void postRoutines() {}
    virtual void render() {}
    virtual void sceneUnloaded() {}
    virtual void shutdown() {}
};

struct EngineOptions {
    bool headless = true;
    float fixedFrameTime = 1.0f / 60.0f; // frame time when headless (or when realTime is off)
    bool realTime = false;               // measure frame time from the wall clock (windowed runs)
    uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance() { return s_instance; }
    const EngineOptions& options() const { return m_options; }

    // Systems are called in the order added within each phase; the engine owns them.
    template <typename T, typename... Args> T* addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        m_systems.push_back(std::move(s));
        return raw;
    }
    template <typename T> T* system() const {
        for (const auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Loads a registered scene now (outside a frame), as a game start-up does.
    bool loadSceneNow(const std::string& name);
    // Runs one frame; dt < 0 uses the options (fixed frame time, or the wall clock when realTime).
    void step(float dt = -1.0f);
    void stepFrames(int frames);
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);
    // Sends OnApplicationQuit to every component, then destroys every scene.
    void shutdown();

    // Platform events, delivered at the start of the next frame.
    void postFocusChanged(bool focused);
    void postPauseChanged(bool paused);
    // Called with FocusLost, Paused and Quit (the preference store saves here).
    void addApplicationEventHandler(std::function<void(AppEvent event)> handler);

    Scene* activeScene() const { return m_active.get(); }
    Scene* persistentScene() const { return m_persistent.get(); }
    int componentCountForUpdate() const { return static_cast<int>(m_update.size()); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend void destroy(GameObject*);
    friend void destroy(Component*);
    friend void dontDestroyOnLoad(GameObject*);

    void registerComponent(Component* c);
    void queueStart(Component* c);
    void queueDestroy(GameObject* o);
    void queueDestroy(Component* c);
    void runStarts();
    void runFixedSteps();
    void runUpdateList(std::vector<Component*>& list, void (Component::*fn)());
    void mergeNewComponents();
    void carryOutDestroys();
    void destroyObjectNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void unregisterComponent(Component* c);
    void switchScene();
    void deliverPlatformEvents();
    void broadcast(const std::function<void(Component*)>& fn);

    static inline Engine* s_instance = nullptr;
    EngineOptions m_options;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;

    std::vector<Component*> m_update, m_lateUpdate, m_fixedUpdate;
    std::vector<Component*> m_newComponents;
    std::vector<Component*> m_pendingStart;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    bool m_listsNeedCompaction = false;
    uint64_t m_creationCounter = 0;

    std::string m_pendingScene;
    std::shared_ptr<AsyncOperation> m_pendingAsync;
    int m_asyncFramesLeft = 0;

    std::vector<AppEvent> m_platformEvents;
    std::vector<std::function<void(AppEvent)>> m_appHandlers;
    double m_lastRealTime = -1;
    double m_fixedAccumulator = 0; // scaled time not yet spent on fixed steps
    bool m_shutDown = false;
};

} // namespace engine
