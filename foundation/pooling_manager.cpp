/*
 * Hands out template instances and takes them back for reuse. The static calls find the current
 * manager and forward to its member functions, which do the work on that manager's pools. A
 * wrapper's m_ActiveInScene flag decides whether it is free: taking an object sets it, recycling
 * clears it, and the search for a free wrapper reads it. A pool and its entry in m_Templates are
 * added together and cleared together, since the pools are keyed by a bare template pointer.
 */
#include "foundation/pooling_manager.h"

#include "foundation/editor_debug.h"

#include "engine/core/random.h"

namespace {
// Logs the missing manager under the caller's operation name and returns null, so callers must
// test the result before using it.
PoolingManager* manager(const char* operation) {
    if (!PoolingManager::Manager)
        EditorDebug::LogError("PoolingManager.{0}: no pooling manager in the scene", operation);
    return PoolingManager::Manager;
}
} // namespace

void PoolingManager::Awake() {
    m_instanceSlot.take(this);
}

void PoolingManager::OnDestroy() {
    m_instanceSlot.release();
}

ZXManagedObject* PoolingManager::Create(const TemplatePtr& tmpl) {
    return Create(tmpl, engine::VEC3_ZERO, engine::quatIdentity());
}

ZXManagedObject* PoolingManager::Create(const TemplatePtr& tmpl, const engine::Vec3& position) {
    return Create(tmpl, position, engine::quatIdentity());
}

ZXManagedObject* PoolingManager::Create(const TemplatePtr& tmpl, const engine::Vec3& position,
                                        const engine::Quat& rotation) {
    PoolingManager* m = manager("Create");
    return m ? m->GetTemplateObject(tmpl, position, rotation) : nullptr;
}

ZXManagedObject* PoolingManager::CreateRandom(std::span<const TemplatePtr> templates) {
    if (templates.empty()) {
        EditorDebug::LogError("PoolingManager.CreateRandom: no templates to pick from");
        return nullptr;
    }
    const TemplatePtr& pick =
        templates[static_cast<size_t>(engine::Random::range(0, static_cast<int>(templates.size())))];
    return Create(pick);
}

void PoolingManager::Recycle(ZXManagedObject* obj) {
    if (!obj) return;
    if (PoolingManager* m = manager("Recycle")) m->DestroyManagedObject(obj);
}

// An object already waiting for destruction is ignored, so recycling it twice is harmless. Without
// a manager the object is still destroyed, directly through the engine.
void PoolingManager::Recycle(engine::GameObject* obj) {
    if (!obj || obj->isDestroyPending()) return;
    if (PoolingManager* m = manager("Recycle"))
        m->DestroyObject(obj);
    else
        engine::destroy(obj);
}

void PoolingManager::Recycle(const TemplatePtr& tmpl) {
    EditorDebug::LogWarning(
        "PoolingManager.Recycle: \"{0}\" is a template, not a pooled object; nothing done",
        tmpl ? tmpl->path() : std::string("none"));
}

void PoolingManager::_NUKE() {
    if (PoolingManager* m = manager("_NUKE")) m->_NUKEALL();
}

void PoolingManager::Prewarm(const TemplatePtr& tmpl, size_t count) {
    PoolingManager* m = manager("Prewarm");
    if (!m || !tmpl) return;
    // Storing the shared pointer keeps the template alive, so its address, which is the key,
    // cannot be taken over by another template while the pool exists.
    if (!m->m_ManagedObjectPools.contains(tmpl.get())) {
        m->m_ManagedObjectPools.emplace(tmpl.get(), ManagedObjectPool{});
        m->m_Templates.push_back(tmpl);
    }
    auto& objects = m->m_ManagedObjectPools[tmpl.get()].Objects;
    objects.reserve(count);
    // Wrappers in use count as well: with a count of 10 and 4 wrappers present, 6 are made; with
    // 12 present, none.
    while (objects.size() < count) {
        ZXManagedObject* obj = m->CreateNewTemplateInPool(tmpl);
        // A failed instantiation adds no wrapper, so without this return the loop would never
        // reach its count.
        if (!obj) return;
        obj->m_ActiveInScene = false;
        if (engine::GameObject* go = obj->object()) go->setActive(false);
    }
}

ZXManagedObject* PoolingManager::GetTemplateObject(const TemplatePtr& tmpl, const engine::Vec3& position,
                                                   const engine::Quat& rotation) {
    if (!tmpl) {
        EditorDebug::LogError("PoolingManager.Create: no template given");
        return nullptr;
    }
    if (!m_ManagedObjectPools.contains(tmpl.get())) {
        m_ManagedObjectPools.emplace(tmpl.get(), ManagedObjectPool{});
        m_Templates.push_back(tmpl);
    }
    ZXManagedObject* obj = FindTemplateInPool(tmpl);
    if (!obj) obj = CreateNewTemplateInPool(tmpl);
    if (!obj) return nullptr;
    obj->m_ActiveInScene = true;
    // Not null here: the search skips wrappers without an object, and a new wrapper is made only
    // around an instantiated one.
    engine::GameObject* go = obj->object();
    go->setActive(true);
    go->transform()->setPosition(position);
    go->transform()->setRotation(rotation);
    return obj;
}

ZXManagedObject* PoolingManager::FindTemplateInPool(const TemplatePtr& tmpl) {
    auto it = m_ManagedObjectPools.find(tmpl.get());
    if (it == m_ManagedObjectPools.end()) return nullptr;
    for (auto& w : it->second.Objects)
        if (!w->m_ActiveInScene && w->object()) return w.get(); // a destroyed object is never handed out
    return nullptr;
}

ZXManagedObject* PoolingManager::CreateNewTemplateInPool(const TemplatePtr& tmpl) {
    engine::GameObject* go = engine::instantiate(*tmpl);
    if (!go) {
        EditorDebug::LogError("PoolingManager.Create: could not instantiate \"{0}\"", tmpl->path());
        return nullptr;
    }
    auto wrapper = std::make_unique<ZXManagedObject>(go);
    wrapper->m_TemplateObjectReference = tmpl;
    go->transform()->setParent(transform(), true);
    // The plain pointer is taken before the move, which leaves the local owner empty. It stays
    // valid when the vector grows, because only the owning pointers are moved.
    ZXManagedObject* raw = wrapper.get();
    m_ManagedObjectPools[tmpl.get()].Objects.push_back(std::move(wrapper));
    return raw;
}

// Destroys nothing: the wrapper stays in its pool, marked free, with its object switched off. The
// argument must not be null. A wrapper without a template reference skips the warning and is
// switched off like a known one.
void PoolingManager::DestroyManagedObject(ZXManagedObject* obj) {
    if (!Knows(obj) && obj->m_TemplateObjectReference) {
        // A wrapper of another pool (an earlier scene's): switching it off here would corrupt nothing, but it
        // points at a caller mixing pools up.
        EditorDebug::LogWarning("PoolingManager.Recycle: \"{0}\" is not an object of this pool; nothing done",
                                obj->name());
        return;
    }
    obj->m_ActiveInScene = false;
    if (engine::GameObject* go = obj->object()) go->setActive(false);
}

void PoolingManager::DestroyObject(engine::GameObject* obj) {
    if (obj && !obj->isDestroyPending()) engine::destroy(obj);
}

// Objects in use are destroyed too, and the wrappers are freed with them, so pointers obtained
// earlier from Create must not be used afterwards. The templates are released last, after the
// pools keyed by their addresses are gone.
void PoolingManager::_NUKEALL() {
    for (const TemplatePtr& t : m_Templates) {
        auto& pool = m_ManagedObjectPools[t.get()];
        for (auto& w : pool.Objects)
            if (engine::GameObject* go = w->object()) engine::destroy(go);
        pool.Objects.clear();
    }
    m_ManagedObjectPools.clear();
    m_Templates.clear();
}

void PoolingManager::_NUKEOBJECT(engine::GameObject* obj) {
    if (obj) engine::destroy(obj);
}

// Searches only the pool of the wrapper's own template and compares addresses. The wrapper's
// template reference is read first, so the pointer must be null or refer to a live wrapper.
bool PoolingManager::Knows(const ZXManagedObject* obj) const {
    if (!obj || !obj->m_TemplateObjectReference) return false;
    auto it = m_ManagedObjectPools.find(obj->m_TemplateObjectReference.get());
    if (it == m_ManagedObjectPools.end()) return false;
    for (const auto& w : it->second.Objects)
        if (w.get() == obj) return true;
    return false;
}

size_t PoolingManager::ObjectCount() const {
    size_t n = 0;
    for (const auto& [tmpl, pool] : m_ManagedObjectPools)
        n += pool.Objects.size();
    return n;
}

// Gives null for a template that has no pool here. The pointer stays valid while other pools are
// added, since an unordered_map does not move its elements, and ends with _NUKEALL.
const PoolingManager::ManagedObjectPool* PoolingManager::PoolOf(const TemplatePtr& tmpl) const {
    auto it = m_ManagedObjectPools.find(tmpl.get());
    return it == m_ManagedObjectPools.end() ? nullptr : &it->second;
}
