/*
 * Enabled lights join a shared live list and leave it when disabled or destroyed; active() takes
 * the first usable one.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

Light* Light::active() {
    for (Light* l : LiveList<Light>::items())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::OnEnable() {
    LiveList<Light>::add(this);
}
void Light::OnDisable() {
    LiveList<Light>::remove(this);
}
Light::~Light() {
    LiveList<Light>::remove(this);
}

} // namespace engine
