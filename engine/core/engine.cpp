/*
 * Drives the program frame by frame and decides when components are started, updated and freed.
 * New components wait in m_newComponents and m_pendingStart until step() merges them into the
 * sorted update lists and starts them. Destroy requests only set m_destroyPending and queue a
 * pointer; carryOutDestroys frees the objects near the end of step(), so a destroy() made inside
 * an update leaves the raw pointers in the lists valid until then. A requested scene switch comes
 * last, after those destroys.
 */
#include "engine/core/engine.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <chrono>

namespace engine {

SceneBuilder* sceneBuilderFor(const std::string& name);

namespace {
// The steady clock never runs backwards, but its zero point is arbitrary, so only the difference
// between two readings means anything.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Time, App and Random are reached through static calls, so their state is set again for each
// engine. The empty "Untitled" scene gives GameObject::create somewhere to put objects before a
// scene is loaded. The reserved sizes are no limits; the vectors grow past them.
Engine::Engine(const EngineOptions& options) : m_options(options) {
    if (s_instance) Log::error("A second Engine was created; the first one is replaced");
    s_instance = this;
    Time::reset();
    App::setHeadless(options.headless);
    App::resetForTests();
    Random::seed(options.seed);
    m_active = std::make_unique<Scene>("Untitled");
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    m_update.reserve(1024);
    m_lateUpdate.reserve(256);
    m_fixedUpdate.reserve(256);
    m_newComponents.reserve(256);
    m_pendingStart.reserve(256);
    m_destroyObjects.reserve(64);
    m_destroyComponents.reserve(64);
}

// Scenes are released before m_systems, so the systems still exist while component destructors
// run.
Engine::~Engine() {
    if (!m_shutDown) shutdown();
    RoutineScheduler::clear();
    m_active.reset();
    m_persistent.reset();
    m_systems.clear();
    // A later engine may have taken over s_instance; its pointer must not be cleared here.
    if (s_instance == this) s_instance = nullptr;
}

// Handlers run in the order added. Quit can be sent from the engine's destructor, so whatever a
// handler captures has to live until then.
void Engine::addApplicationEventHandler(std::function<void(AppEvent)> handler) {
    m_appHandlers.push_back(std::move(handler));
}

// Every component gets a creation number, which breaks ties in the update order. Types without a
// per-frame callback never enter the lists; their Start arrives through queueStart instead.
void Engine::registerComponent(Component* c) {
    c->m_creationOrder = ++m_creationCounter;
    const ComponentTypeInfo& t = c->m_typeInfo;
    if (t.hasUpdate || t.hasLateUpdate || t.hasFixedUpdate) m_newComponents.push_back(c);
}

// m_startQueued keeps a component from being queued twice, for example when it is disabled and
// enabled again before its Start has run.
void Engine::queueStart(Component* c) {
    if (c->m_started || c->m_startQueued) return;
    c->m_startQueued = true;
    m_pendingStart.push_back(c);
}

// Keeps each update list sorted by execution order, then creation number. With entries of order 0
// and 5, a new component of order 0 lands after the existing 0 and before the 5. Running this only
// between update passes means a list does not shift while runUpdateList walks it.
void Engine::mergeNewComponents() {
    if (m_newComponents.empty()) return;
    auto less = [](const Component* a, const Component* b) {
        if (a->typeInfo().executionOrder != b->typeInfo().executionOrder)
            return a->typeInfo().executionOrder < b->typeInfo().executionOrder;
        return a->m_creationOrder < b->m_creationOrder;
    };
    for (Component* c : m_newComponents) {
        // A component destroyed before its first merge is left out of the lists altogether.
        if (c->m_destroyPending) continue;
        auto insert = [&](std::vector<Component*>& list) {
            list.insert(std::upper_bound(list.begin(), list.end(), c, less), c);
        };
        if (c->m_typeInfo.hasUpdate) insert(m_update);
        if (c->m_typeInfo.hasLateUpdate) insert(m_lateUpdate);
        if (c->m_typeInfo.hasFixedUpdate) insert(m_fixedUpdate);
    }
    m_newComponents.clear();
}

// Because step() merges before calling this, a component created inside a Start gets its own Start
// in this pass but joins the update lists in the next frame.
void Engine::runStarts() {
    // New components started by a Start are started in the same pass, before their first update.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        // Taken by index, as Start may grow the vector and move its storage. Null marks a
        // component destroyed while it waited.
        Component* c = m_pendingStart[i];
        if (!c) continue;
        // Cleared before the check below, so a component skipped as inactive can be queued again
        // later.
        c->m_startQueued = false;
        if (c->m_started || !c->isActiveAndEnabled()) continue; // queued again when enabled
        // Set before the call, so a component that disables and enables itself inside Start is not
        // queued a second time.
        c->m_started = true;
        c->Start();
    }
    m_pendingStart.clear();
}

// The flags are tested right before each call, so a component that an earlier callback disabled,
// deactivated or destroyed is skipped in the same pass.
void Engine::runUpdateList(std::vector<Component*>& list, void (Component::*fn)()) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->m_started || !c->m_enabled || c->m_destroyPending ||
            !c->m_gameObject->m_activeInHierarchy)
            continue;
        (c->*fn)();
    }
}

// Spends the scaled frame time in equal steps and carries the rest over. With a step of 0.02 and a
// frame of 0.05, two steps run and 0.01 stays in the accumulator for the next frame.
void Engine::runFixedSteps() {
    Time::State& t = Time::state();
    double& accumulator = m_fixedAccumulator;
    accumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    int steps = 0;
    // Limits the catch-up work of one frame: a maximum of 0.25 with a step of 0.1 gives 2 + 1 = 3
    // steps.
    const int maxSteps = static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1;
    // The small tolerance lets a step run when rounding has left the accumulator a hair short of a
    // full step.
    while (accumulator + 1e-9 >= t.fixedDeltaTime && steps < maxSteps) {
        accumulator -= t.fixedDeltaTime;
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code that reads deltaTime during a fixed step sees the step length; the frame's value is
        // put back after each step.
        t.deltaTime = t.fixedDeltaTime;
        runUpdateList(m_fixedUpdate, &Component::FixedUpdate);
        RoutineScheduler::runFixedPhase();
        for (auto& s : m_systems)
            s->fixedStep();
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    // When the limit is reached the backlog is dropped, so a slow frame does not burden the ones
    // after it.
    if (steps == maxSteps) accumulator = 0;
}

void Engine::step(float dt) {
    Time::State& t = Time::state();
    double now = wallSeconds();
    if (dt < 0) {
        if (m_options.realTime) {
            // The first real-time frame has no earlier reading to subtract, so it uses the fixed
            // frame time.
            dt = m_lastRealTime < 0 ? m_options.fixedFrameTime : static_cast<float>(now - m_lastRealTime);
        } else {
            dt = m_options.fixedFrameTime;
        }
    }
    m_lastRealTime = now;
    // Negative times become 0 and long ones are cut. With dt 0.5, a maximum of 0.1 and a time
    // scale of 0.5, unscaledDeltaTime is 0.1 and deltaTime 0.05, while realTime still grows by the
    // full 0.5.
    float unscaled = std::min(std::max(dt, 0.0f), t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaled;
    t.realTime += dt; // headless: the fixed frame time, so runs replay exactly
    ++t.frameCount;

    // 1. platform events
    for (auto& s : m_systems)
        s->beginFrame();
    deliverPlatformEvents();
    // 2. starts
    mergeNewComponents();
    runStarts();
    // 3. fixed steps
    runFixedSteps();
    // 4. UI pointer events
    for (auto& s : m_systems)
        s->uiEvents();
    // 5. update
    runUpdateList(m_update, &Component::Update);
    // 6. routines, then tweens and animation
    for (auto& s : m_systems)
        s->preRoutines();
    RoutineScheduler::runFramePhase();
    for (auto& s : m_systems)
        s->postRoutines();
    // 7. late update
    runUpdateList(m_lateUpdate, &Component::LateUpdate);
    // 8. render
    for (auto& s : m_systems)
        s->render();
    // 9. end of frame
    RoutineScheduler::runEndOfFramePhase();
    // 10. destruction and scene switch
    carryOutDestroys();
    // Progress rises by 0.3 a frame and is held at 0.9 until the switch has run: from 0 it goes
    // 0.3, 0.6, 0.9.
    if (m_pendingAsync) {
        m_pendingAsync->progress = std::min(0.9f, m_pendingAsync->progress + 0.3f);
        if (--m_asyncFramesLeft <= 0) {
            // Moved into a local first, so m_pendingAsync is already empty while the switch runs
            // its callbacks and the scene builder.
            auto op = std::move(m_pendingAsync);
            m_pendingAsync.reset();
            m_pendingScene = op->sceneName;
            switchScene();
            op->progress = 1.0f;
            op->done = true;
        }
    } else if (!m_pendingScene.empty()) {
        switchScene();
    }
}

void Engine::stepFrames(int frames) {
    for (int i = 0; i < frames && !App::quitRequested(); ++i)
        step();
}

// The condition is tested before each frame and once more after the last, so with maxFrames 0 it
// is tested once and no frame runs.
bool Engine::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

// The name is checked before anything is torn down; an unknown one leaves the current scene in
// place.
bool Engine::loadSceneNow(const std::string& name) {
    if (!sceneBuilderFor(name)) {
        Log::errorf("Scene '{}' is not registered", name);
        return false;
    }
    m_pendingScene = name;
    switchScene();
    return true;
}

void Engine::switchScene() {
    // Taken out of the member first, so a request made by a callback during the switch is kept for
    // a later one.
    std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    SceneBuilder* builder = sceneBuilderFor(name);
    if (!builder) return;
    // Tear the old scene down with its callbacks, then build the new one: its wakes run now, its
    // starts at the beginning of the next frame.
    std::vector<GameObject*> roots = m_active->roots();
    for (GameObject* r : roots)
        destroyObjectNow(r);
    for (auto& s : m_systems)
        s->sceneUnloaded();
    m_active = std::make_unique<Scene>(name);
    (*builder)(*m_active);
}

// Only the top object is queued. Its descendants carry the flag, so a later destroy() on one of
// them returns early and nothing is queued twice.
void Engine::queueDestroy(GameObject* o) {
    // The whole subtree stops updating now; it is torn down at the end of the frame.
    std::vector<Transform*> stack{o->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->m_destroyPending = true;
        for (auto& c : t->gameObject()->m_components)
            c->m_destroyPending = true;
        for (Transform* ch : t->children())
            stack.push_back(ch);
    }
    m_destroyObjects.push_back(o);
}

void Engine::queueDestroy(Component* c) {
    c->m_destroyPending = true;
    m_destroyComponents.push_back(c);
}

// Each round swaps the queues into locals, so callbacks can add to the members meanwhile. Whatever
// is still queued after 16 rounds waits for the next frame, which keeps objects that go on
// destroying others from holding up the loop.
void Engine::carryOutDestroys() {
    // Destroying may queue more (OnDestroy destroying others): loop until nothing is left.
    for (int guard = 0; guard < 16 && (!m_destroyObjects.empty() || !m_destroyComponents.empty()); ++guard) {
        std::vector<Component*> comps;
        comps.swap(m_destroyComponents);
        for (Component* c : comps) {
            if (!c) continue;
            // Skip components whose object is also going: the object takes them along.
            if (c->m_gameObject->m_destroyPending) continue;
            destroyComponentNow(c);
        }
        std::vector<GameObject*> objs;
        objs.swap(m_destroyObjects);
        for (GameObject* o : objs) {
            // A child of an object destroyed in the same batch goes with its parent.
            bool parentGoing = false;
            for (Transform* p = o->transform()->parent(); p; p = p->parent())
                if (p->gameObject()->m_destroyPending) parentGoing = true;
            if (!parentGoing) destroyObjectNow(o);
        }
    }
}

// Entries in m_pendingStart are set to null rather than erased, so the indices used by runStarts
// keep their meaning.
void Engine::unregisterComponent(Component* c) {
    auto drop = [c](std::vector<Component*>& v) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
    if (c->m_typeInfo.hasUpdate) drop(m_update);
    if (c->m_typeInfo.hasLateUpdate) drop(m_lateUpdate);
    if (c->m_typeInfo.hasFixedUpdate) drop(m_fixedUpdate);
    drop(m_newComponents);
    for (Component*& p : m_pendingStart)
        if (p == c) p = nullptr;
}

// OnDisable goes out only if it is owed, and OnDestroy only if Awake ran, so a component whose
// object was never active goes without either. The final erase frees the component; the pointer is
// dead afterwards.
void Engine::destroyComponentNow(Component* c) {
    GameObject* go = c->m_gameObject;
    c->m_destroyPending = true;
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
    }
    RoutineScheduler::stopAll(c);
    if (c->m_awoken) c->OnDestroy();
    unregisterComponent(c);
    auto& v = go->m_components;
    auto it = std::find_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

// Works in passes over the whole subtree: every OnDisable, then every OnDestroy, then the queues,
// then the freeing. During an OnDestroy the other objects of the subtree therefore still exist.
void Engine::destroyObjectNow(GameObject* root) {
    // Collect the subtree, parents first.
    std::vector<GameObject*> all;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        all.push_back(t->gameObject());
        // Pushed in reverse so that the first child is popped first: a root with children A and B
        // gives root, A, A's descendants, B.
        auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(*it);
    }
    for (GameObject* o : all) {
        o->m_destroyPending = true;
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            c->m_destroyPending = true;
            if (c->m_enabledCalled) {
                c->m_enabledCalled = false;
                c->OnDisable();
            }
            RoutineScheduler::stopAll(c);
        }
    }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_awoken) c->OnDestroy();
            RoutineScheduler::stopAll(c); // OnDestroy may not start routines that outlive it
        }
    // One pass over the update lists for the whole subtree.
    auto going = [](Component* c) { return c && c->m_gameObject->m_destroyPending && c->m_destroyPending; };
    for (auto* list : {&m_update, &m_lateUpdate, &m_fixedUpdate, &m_newComponents})
        list->erase(std::remove_if(list->begin(), list->end(), going), list->end());
    for (Component*& p : m_pendingStart)
        if (going(p)) p = nullptr;
    for (Component*& p : m_destroyComponents)
        if (going(p)) p = nullptr;
    m_destroyComponents.erase(std::remove(m_destroyComponents.begin(), m_destroyComponents.end(), nullptr),
                              m_destroyComponents.end());
    // Matched against the collected subtree, not by flag: other queued objects carry
    // m_destroyPending too but still need their own teardown.
    for (GameObject*& p : m_destroyObjects)
        if (std::find(all.begin(), all.end(), p) != all.end()) p = nullptr;
    m_destroyObjects.erase(std::remove(m_destroyObjects.begin(), m_destroyObjects.end(), nullptr),
                           m_destroyObjects.end());

    Scene* scene = root->scene();
    Transform* parent = root->transform()->parent();
    if (parent) {
        root->transform()->detachFromParent();
    } else if (scene) {
        scene->removeRoot(root);
    }
    // Leaves first, so no child is left pointing at a deleted parent while it goes.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        // Ownership comes back from the scene and is dropped at once, which deletes the object and
        // its components.
        if (Scene* s = o->scene()) s->takeObject(o).reset();
    }
}

void Engine::postFocusChanged(bool focused) {
    m_platformEvents.push_back(focused ? AppEvent::FocusGained : AppEvent::FocusLost);
}
void Engine::postPauseChanged(bool paused) {
    m_platformEvents.push_back(paused ? AppEvent::Paused : AppEvent::Resumed);
}

// Collects the components first, so callbacks can change the hierarchy without upsetting the walk.
// Each one is checked again before its call, as an earlier callback may have switched it off.
void Engine::broadcast(const std::function<void(Component*)>& fn) {
    std::vector<Ref<Component>> all;
    for (Scene* s : {m_persistent.get(), m_active.get()}) {
        for (GameObject* r : s->roots()) {
            std::vector<Component*> comps;
            r->getComponentsInChildren<Component>(comps, false);
            for (Component* c : comps)
                all.emplace_back(c);
        }
    }
    for (auto& ref : all)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) fn(c);
}

void Engine::deliverPlatformEvents() {
    if (m_platformEvents.empty()) return;
    std::vector<AppEvent> events;
    // Events posted by the callbacks below land in the emptied member and wait for the next frame.
    events.swap(m_platformEvents);
    for (AppEvent e : events) {
        if (e == AppEvent::FocusGained || e == AppEvent::FocusLost) {
            bool focused = e == AppEvent::FocusGained;
            broadcast([focused](Component* c) { c->OnApplicationFocus(focused); });
            // Handlers run after the components, so they see what the components changed in their
            // callbacks.
            if (!focused)
                for (auto& h : m_appHandlers)
                    h(AppEvent::FocusLost);
        } else {
            bool paused = e == AppEvent::Paused;
            broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
            if (paused)
                for (auto& h : m_appHandlers)
                    h(AppEvent::Paused);
        }
    }
}

// The flag is set first, so a call from inside a callback returns at once. Quit callbacks reach
// only active, enabled components and run while all objects still exist; the active scene then
// goes before the persistent one, and the systems shut down after both.
void Engine::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    App::setQuitting(true);
    broadcast([](Component* c) { c->OnApplicationQuit(); });
    for (auto& h : m_appHandlers)
        h(AppEvent::Quit);
    for (Scene* s : {m_active.get(), m_persistent.get()}) {
        std::vector<GameObject*> roots = s->roots();
        for (GameObject* r : roots)
            destroyObjectNow(r);
    }
    for (auto& s : m_systems)
        s->shutdown();
    RoutineScheduler::clear();
}

} // namespace engine
