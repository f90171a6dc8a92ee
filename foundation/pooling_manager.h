// PoolingManager: the scene's object pool. One list of wrapped objects per template (by identity); taking
// an object reuses the oldest free wrapper of that template, switches it on and then places it (its parent
// is left as it is), or instantiates a new one under the manager. Returning only switches it off.
//
// Every static call goes through `Manager`, the manager that woke last; when it is destroyed the one that
// woke before it answers again, and calls without a manager log and give none.
#pragma once

#include "foundation/zx_managed_object.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/slot.h"
#include "engine/resources/template.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class PoolingManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PoolingManager";
    using TemplatePtr = std::shared_ptr<engine::Template>;

    struct ManagedObjectPool {
        std::vector<std::unique_ptr<ZXManagedObject>> Objects; // creation order; only grows
    };

    static constexpr engine::SlotRef<PoolingManager> Manager{};

    static ZXManagedObject* Create(const TemplatePtr& tmpl);
    static ZXManagedObject* Create(const TemplatePtr& tmpl, const engine::Vec3& position);
    static ZXManagedObject* Create(const TemplatePtr& tmpl, const engine::Vec3& position,
                                   const engine::Quat& rotation);
    static ZXManagedObject* CreateRandom(std::span<const TemplatePtr> templates);
    static void Recycle(ZXManagedObject* obj);
    static void Recycle(engine::GameObject* obj); // objects made outside the pool: destroyed
    static void Recycle(const TemplatePtr& tmpl); // a template is never recycled: logged, nothing done
    static void _NUKE();
    // Makes the template's pool hold at least `count` objects, the new ones switched off: a run then
    // takes them without instantiating (nor allocating) in the frame that first needs them.
    static void Prewarm(const TemplatePtr& tmpl, size_t count);

    ZXManagedObject* GetTemplateObject(const TemplatePtr& tmpl, const engine::Vec3& position,
                                       const engine::Quat& rotation);
    ZXManagedObject* FindTemplateInPool(const TemplatePtr& tmpl);
    ZXManagedObject* CreateNewTemplateInPool(const TemplatePtr& tmpl);
    void DestroyManagedObject(ZXManagedObject* obj);
    void DestroyObject(engine::GameObject* obj);
    void _NUKEALL();
    void _NUKEOBJECT(engine::GameObject* obj);
    bool Knows(const ZXManagedObject* obj) const;
    size_t PoolCount() const { return m_ManagedObjectPools.size(); }
    size_t ObjectCount() const; // over every pool, in use or not
    const ManagedObjectPool* PoolOf(const TemplatePtr& tmpl) const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SlotInstall<PoolingManager> m_instanceSlot;
    std::unordered_map<const engine::Template*, ManagedObjectPool> m_ManagedObjectPools;
    std::vector<TemplatePtr> m_Templates; // keeps each pool's template alive, in first-use order
};
