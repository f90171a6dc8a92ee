// PooledObject: a component that caches its object, transform and mesh renderers when it wakes; its
// other fields are set on the scene object. PauseController: a pause counter over the time scale.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
}

class PooledObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PooledObject";

    void Awake() override;

    std::shared_ptr<engine::Template> template_;
    bool Active = false;
    bool DisableRenderers = false;
    std::vector<engine::Ref<engine::MeshRenderer>> Renderers;
    engine::Ref<engine::GameObject> objCached;
    engine::Ref<engine::Transform> transformCached;
};

class PauseController {
public:
    static inline float unpausedTime = 1.0f;
    static inline int pauses = 0;

    static bool paused() { return pauses > 0; }
    static float timeScale() { return unpausedTime; }
    static void setTimeScale(float value);
    static void SetTime();
    static void Pause(bool p = true);
    static void Unpause(bool force);
};
