// RainbowWall: the rainbow shown ahead of the runner when a coin sprint starts. It turns its arc half a
// turn in about 1.5 s, clears everything that stands beyond it 0.5 s after it is shown, and switches
// itself off 3 s after it is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

class RainbowWall : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "RainbowWall";
    static constexpr float TURN_SECONDS = 1.5f;
    static constexpr float CLEAR_AFTER = 0.5f;
    static constexpr float HIDE_AFTER_CLEAR = 2.5f;

    engine::Ref<engine::Transform> rainbow; // the arc; its child "Rainbow" when not set
    engine::Ref<engine::ParticleSystem> particles;

    void Awake() override;
    void StartRainbow();
    // Whether the arc is still turning or the wall still waits to clear or hide.
    bool Running() const { return m_turning || m_clearing; }

private:
    engine::Routine Turn();
    engine::Routine Clear();
    bool m_turning = false;
    bool m_clearing = false;
};
