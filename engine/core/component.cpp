/*
 * Forwards a component's queries to its GameObject and turns enable changes into OnEnable and
 * OnDisable. A component enabled before it has started is also handed to Engine::queueStart.
 * Routine calls go to RoutineScheduler with this component as the owner.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    return m_gameObject->name();
}
const std::string& Component::tag() const {
    return m_gameObject->tag();
}
bool Component::compareTag(std::string_view tag) const {
    return m_gameObject->compareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroyPending;
}

// On an inactive object only the flag changes; GameObject::wakeComponent sends OnEnable once the
// object becomes active. Disabling does not stop routines here.
void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || !m_awoken) return;
    if (enabled && !m_enabledCalled) {
        m_enabledCalled = true;
        OnEnable();
        // m_enabled is read again because OnEnable may have switched the component off.
        if (Engine* e = Engine::instance(); e && m_enabled && !m_started) e->queueStart(this);
    } else if (!enabled && m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A disabled component may still start routines; only its object's activity and a pending
    // destroy count.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyPending) {
        Log::warningf("Routine not started: '{}' is inactive or being destroyed",
                      m_gameObject ? m_gameObject->name() : std::string("?"));
        return {};
    }
    return RoutineScheduler::start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    RoutineScheduler::stop(handle);
}
void Component::stopAllRoutines() {
    RoutineScheduler::stopAll(this);
}

} // namespace engine
