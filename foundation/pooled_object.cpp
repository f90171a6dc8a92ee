/*
 * Fills a component's cached references as it wakes, and derives the engine's time scale from a
 * pause count and the unpaused scale.
 */
#include "foundation/pooled_object.h"

#include "foundation/editor_debug.h"

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

void PooledObject::Awake() {
    objCached = gameObject();
    if (!transformCached) transformCached = transform();
    std::vector<engine::MeshRenderer*> found;
    gameObject()->getComponentsInChildren(found, true);
    Renderers.assign(found.begin(), found.end());
}

void PauseController::setTimeScale(float value) {
    unpausedTime = value;
    SetTime();
}

void PauseController::SetTime() {
    engine::Time::setTimeScale(paused() ? 0.0f : unpausedTime);
}

void PauseController::Pause(bool p) {
    pauses += p ? 1 : -1;
    EditorDebug::Log("pauses = {0}", pauses); // the count before a negative one is corrected
    if (pauses < 0) pauses = 0;
    SetTime();
}

// Forcing with 3 pauses sets the count to 0; Pause(false) then takes it to -1, corrects it to 0
// and restores the unpaused scale.
void PauseController::Unpause(bool force) {
    if (force) pauses = 0;
    Pause(false);
}
