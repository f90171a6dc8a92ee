// ParticleSystem: CPU particles drawn as camera-facing quads.
//
// Emission by rate and bursts over a cycle of `duration` seconds (repeating when looping), a start lifetime,
// speed, size and colour (each a range drawn per particle), colour and size over the particle's life,
// gravity, and local or world simulation space. Advanced on scaled game time in LateUpdate, also headless.
//
// States: playing, paused (nothing moves), stopped (no emission; live particles finish their lives).
// Play, Stop, Pause and Clear act on the systems of child objects too unless told otherwise.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <vector>

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float draw() const;
};

enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";

    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 10;
    };
    struct Settings {
        float duration = 5;
        bool looping = true;
        bool playOnAwake = true;
        float startDelay = 0;
        FloatRange startLifetime{5};
        FloatRange startSpeed{5};
        FloatRange startSize{1};
        Color startColor = Color::white();
        float gravityModifier = 0; // times 9.81 downwards
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        // Emission
        float rateOverTime = 10; // particles per second
        std::vector<Burst> bursts;
        // Shape: particles start within `radius` of the origin and fly out in a cone of `coneAngle` degrees
        // around the local +y axis (0: straight up; 180: every direction).
        float radius = 0;
        float coneAngle = 25;
        // Over the particle's life (multiplied in): colour from start to end, size from start to end.
        bool colorOverLifetime = false;
        Color lifetimeColorStart = Color::white();
        Color lifetimeColorEnd{1, 1, 1, 0};
        bool sizeOverLifetime = false;
        float lifetimeSizeStart = 1;
        float lifetimeSizeEnd = 1;
    };
    struct Particle {
        Vec3 position{0}; // in the simulation space
        Vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    Settings settings;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    // Adds `count` particles at once, in any state.
    void emit(int count);
    // Advances by `dt` seconds as a frame would.
    void simulate(float dt);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const;
    // Live particles, or more to come.
    bool isAlive() const { return !m_particles.empty() || isEmitting(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    float time() const { return m_time; } // seconds into the current cycle
    // The most particles the settings keep alive at once (the rate and every burst over the longest
    // life, within maxParticles): the room the system makes when it wakes and when it plays.
    size_t mostAlive() const;

    // A soft round sprite, alpha blended, unless one is set.
    const std::shared_ptr<Material>& material() const;
    void setMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    // Fills the quads facing `view`, in world space; none when there are no particles.
    const Mesh* buildGeometry(const CameraView& view);

    // Play on awake is decided at Start the first time, so that a builder can set `settings` after
    // adding the component; later activations play at once.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~ParticleSystem() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename Fn> void forSelfAndChildren(bool withChildren, Fn fn);
    void emitOne(const Mat4& toWorld);
    void emitBetween(float from, float to); // bursts whose time falls in (from, to]

    State m_state = State::Stopped;
    float m_time = 0;
    float m_sincePlay = 0;
    bool m_commanded = false; // play, stop or pause was called before Start
    float m_emitCarry = 0;
    bool m_cycleEnded = false;
    bool m_burstAtZeroDone = false;
    std::vector<Particle> m_particles;
    std::shared_ptr<Material> m_material;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
