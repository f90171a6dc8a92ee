// ZXManagedObject: the object pool's wrapper of one scene object. Keep engine::Ref<ZXManagedObject> across
// frames: a wrapper goes with its pool (the manager's destruction, or PoolingManager::_NUKE).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

#include <memory>
#include <string>

class ZXManagedObject : public engine::Object {
public:
    explicit ZXManagedObject(engine::GameObject* obj)
        : m_CachedObject(obj), m_CachedTransform(obj ? obj->transform() : nullptr) {}

    const std::shared_ptr<engine::Template>& templateRef() const { return m_TemplateObjectReference; }
    void setTemplate(std::shared_ptr<engine::Template> t) { m_TemplateObjectReference = std::move(t); }
    bool activeInScene() const { return m_ActiveInScene; }
    void setActiveInScene(bool v) { m_ActiveInScene = v; }
    engine::GameObject* object() const { return m_CachedObject.get(); }
    engine::Transform* transform() const { return m_CachedTransform.get(); }
    std::string name() const { return m_CachedObject ? m_CachedObject->name() : std::string(); }
    void setName(std::string_view n) {
        if (m_CachedObject) m_CachedObject->setName(n);
    }

    engine::Ref<engine::GameObject> m_CachedObject;
    engine::Ref<engine::Transform> m_CachedTransform;
    std::shared_ptr<engine::Template> m_TemplateObjectReference; // none for a wrapper made outside the pool
    bool m_ActiveInScene = false;
};
