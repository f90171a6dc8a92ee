/*
 * Emits, ages and moves particles on the CPU and turns them into quads that face a camera. play,
 * stop and pause only change the state; LateUpdate runs simulate, which first ages and moves the
 * living and then, while playing, emits by rate and by bursts through emitOne. buildGeometry
 * writes the survivors into one reused mesh for the view it is given. The random draws come from a
 * single stream that all systems share, so the order in which systems emit decides what each one
 * gets.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float GRAVITY = 9.81f;
constexpr float DEG = 3.14159265358979f / 180.0f;

// Particles draw from a stream of their own: how many sparks a splash throws must not shift the draws of
// the game's seeded generator, or a change to an effect would change a run. The stream is seeded from a
// fixed value, so runs still repeat exactly.
struct CosmeticRandom {
    // Must not be zero: the shifts and xors below would then yield zero for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    float value() { // [0, 1]
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets both 0 and 1 come up.
        return static_cast<float>(state >> 40) / static_cast<float>((1u << 24) - 1);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
};
CosmeticRandom g_random;

std::shared_ptr<Material> makeDefaultMaterial() {
    const int n = 32;
    auto tex = std::make_shared<Texture>(n, n, "Particle");
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so the
            // spot is symmetrical.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // Opacity falls to zero at the inscribed circle; the corners lie beyond it and would
            // go negative without the clamp.
            float a = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            tex->setPixel(x, y, 255, 255, 255, static_cast<uint8_t>(a * a * 255.0f));
        }
    }
    tex->setWrap(TextureWrap::Clamp);
    auto m = std::make_shared<Material>("Default-Particle", ShadingModel::Unlit);
    m->setMainTexture(tex);
    m->setBlend(BlendMode::Alpha);
    // Overlapping quads must blend, and a depth write would let a nearer one hide those drawn
    // after it.
    m->setDepthWrite(false);
    m->setDoubleSided(true);
    return m;
}

} // namespace

float FloatRange::draw() const {
    // A fixed value takes nothing from the stream, so it does not shift later draws.
    return min == max ? min : g_random.range(min, max);
}

template <typename Fn> void ParticleSystem::forSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // The list outlives the call, so a callback must not start the same call with children again:
    // that would refill it in mid-loop.
    static std::vector<ParticleSystem*> found; // reused: play and stop run every frame in a run
    found.clear();
    gameObject()->getComponentsInChildren(found, true);
    // A callback may change the hierarchy; work on the list taken now.
    for (size_t i = 0; i < found.size(); ++i)
        fn(*found[i]);
}

// Estimates how many particles can be alive at once, to reserve room before emission. With rate
// 10, life 5, looping over a duration of 5 and one burst of 30, it is 51 from the rate plus 30 * 2
// from the bursts, 111, capped at maxParticles. Particles added through emit() are not counted;
// the vector may then still grow.
size_t ParticleSystem::mostAlive() const {
    if (settings.maxParticles <= 0) return 0;
    const float life = std::max(settings.startLifetime.min, settings.startLifetime.max);
    double most = std::ceil(std::max(settings.rateOverTime, 0.0f) * life) + 1;
    double burst = 0;
    for (const Burst& b : settings.bursts)
        burst += std::max(b.count, 0);
    // A looping cycle shorter than a life has several cycles' bursts alive together.
    const double cycles = settings.looping ? std::ceil(life / std::max(settings.duration, 1e-3f)) + 1 : 1;
    most += burst * cycles;
    return static_cast<size_t>(std::min(most, static_cast<double>(settings.maxParticles)));
}

void ParticleSystem::Awake() {
    // Emitters wake at load (pooled ones too): their first burst in play finds its room made.
    m_particles.reserve(mostAlive());
}

void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.m_particles.reserve(ps.mostAlive());
        ps.m_commanded = true;
        // Resuming keeps the clock, the carry and the burst flag, so the cycle goes on where it
        // was held.
        if (ps.m_state == State::Paused) {
            ps.m_state = State::Playing;
            return;
        }
        if (ps.m_state == State::Playing) return;
        ps.m_state = State::Playing;
        // Only the emission clock starts over; particles left from an earlier run live out their
        // lives.
        ps.m_time = 0;
        ps.m_emitCarry = 0;
        ps.m_cycleEnded = false;
        ps.m_burstAtZeroDone = false;
        ps.m_sincePlay = 0;
    });
}

// Without the clear, the remaining particles still age and move, as simulate returns early only
// for a paused system.
void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    forSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.m_commanded = true;
        ps.m_state = State::Stopped;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.m_particles.clear();
    });
}

void ParticleSystem::pause(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // A stopped system pauses too, so that its last particles hold still with the rest.
        ps.m_commanded = true;
        ps.m_state = State::Paused;
    });
}

// The state is left alone, so a playing system goes on emitting.
void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.m_particles.clear(); });
}

bool ParticleSystem::isEmitting() const {
    return m_state == State::Playing && !(m_cycleEnded && !settings.looping);
}

// Works in any state, as emitOne does not look at it; in a paused system the new particles hold
// still until it resumes.
void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    const Mat4& toWorld = transform()->localToWorldMatrix();
    for (int i = 0; i < count; ++i)
        emitOne(toWorld);
}

void ParticleSystem::emitOne(const Mat4& toWorld) {
    // At the cap new particles are dropped; no living one is replaced.
    if (static_cast<int>(m_particles.size()) >= settings.maxParticles) return;
    Particle p;
    // Start point within the radius.
    Vec3 offset{0};
    if (settings.radius > 0) {
        Vec3 d{g_random.range(-1, 1), g_random.range(-1, 1), g_random.range(-1, 1)};
        float len = glm::length(d);
        // The cube root spreads the distances evenly over the ball's volume: a draw of 0.125 gives
        // half the radius, within which lies an eighth of the volume. A direction too short to
        // normalise leaves the particle at the centre.
        if (len > 1e-4f) offset = d / len * settings.radius * std::cbrt(g_random.value());
    }
    // The angle is measured from the emitter's y axis, so 0 shoots straight along it and 180
    // reaches every direction.
    float theta = g_random.range(0, std::clamp(settings.coneAngle, 0.0f, 180.0f)) * DEG;
    float phi = g_random.range(0, 360) * DEG;
    Vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    Vec3 velocity = dir * settings.startSpeed.draw();
    // World particles are placed once and stay behind when the emitter moves. Their velocity is
    // only rotated, so the emitter's scale does not change their speed.
    if (settings.simulationSpace == SimulationSpace::World) {
        p.position = Vec3(toWorld * Vec4(offset, 1.0f));
        p.velocity = transform()->rotation() * velocity;
    } else {
        p.position = offset;
        p.velocity = velocity;
    }
    // buildGeometry divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(settings.startLifetime.draw(), 1e-4f);
    p.size = settings.startSize.draw();
    p.color = settings.startColor;
    m_particles.push_back(p);
}

void ParticleSystem::emitBetween(float from, float to) {
    const Mat4& toWorld = transform()->localToWorldMatrix();
    for (const Burst& b : settings.bursts) {
        // The span excludes its start and includes its end, so a burst on the border of two steps
        // fires once: at 0.5 it belongs to (0.25, 0.5] and not to (0.5, 0.75].
        bool hit = b.time > from && b.time <= to;
        // A burst at 0 lies outside every span that starts at 0; the flag lets it fire once in a
        // cycle.
        if (b.time <= 0 && from <= 0 && !m_burstAtZeroDone) hit = true;
        if (hit)
            for (int i = 0; i < b.count; ++i)
                emitOne(toWorld);
    }
    if (from <= 0) m_burstAtZeroDone = true;
}

// Particles are moved before new ones are emitted, so a new one is first drawn at its start point.
void ParticleSystem::simulate(float dt) {
    if (m_state == State::Paused || dt <= 0) return;

    // Age and move what is alive.
    Vec3 gravity{0, -GRAVITY * settings.gravityModifier * dt, 0};
    if (settings.simulationSpace == SimulationSpace::Local && settings.gravityModifier != 0) {
        // Gravity pulls down in the world, whatever the emitter's turn.
        gravity = glm::inverse(transform()->rotation()) * gravity;
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is handled next. Order
            // in the list is not kept.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }

    if (m_state != State::Playing) return;
    float emitTime = dt;
    if (m_sincePlay < settings.startDelay) {
        m_sincePlay += dt;
        if (m_sincePlay < settings.startDelay) return;
        // Only the time past the delay emits: with a delay of 1, 0.75 already waited and a dt of
        // 0.5, emission gets 0.25.
        emitTime = m_sincePlay - settings.startDelay;
    }
    // A zero duration would make every step zero, and the loop below would never end for a looping
    // system.
    const float duration = std::max(settings.duration, 1e-3f);
    if (!m_cycleEnded) {
        const Mat4& toWorld = transform()->localToWorldMatrix();
        float left = emitTime;
        while (left > 0 && !m_cycleEnded) {
            // A step stops at the cycle's end, so a long frame is split: at time 0.75 of a
            // duration of 1, a dt of 0.5 becomes two steps of 0.25, and bursts on both sides of
            // the wrap fire.
            float step = std::min(left, duration - m_time);
            // The fraction is carried over, so low rates still emit: at rate 10 and steps of
            // 0.0625 the carry is 0.625, then 1.25, which emits one and keeps 0.25.
            m_emitCarry += settings.rateOverTime * step;
            int n = static_cast<int>(m_emitCarry);
            m_emitCarry -= static_cast<float>(n);
            for (int i = 0; i < n; ++i)
                emitOne(toWorld);
            emitBetween(m_time, m_time + step);
            m_time += step;
            left -= step;
            if (m_time >= duration) {
                if (settings.looping) {
                    m_time = 0;
                    m_burstAtZeroDone = false;
                } else {
                    m_time = duration;
                    m_cycleEnded = true;
                }
            }
        }
    }
    // A system that does not loop counts as playing until its last particle is gone.
    if (m_cycleEnded && !settings.looping && m_particles.empty()) m_state = State::Stopped;
}

const std::shared_ptr<Material>& ParticleSystem::material() const {
    // Built on the first call and shared by all systems without a material of their own.
    static const std::shared_ptr<Material> fallback = makeDefaultMaterial();
    return m_material ? m_material : fallback;
}

// Returns null when nothing is alive. The vertices are in world space and turned to this view, and
// the next call overwrites the same mesh, so a result must be used before another view is built.
const Mesh* ParticleSystem::buildGeometry(const CameraView& view) {
    if (m_particles.empty()) return nullptr;
    if (!m_mesh) m_mesh = std::make_shared<Mesh>("Particles");
    auto& verts = m_mesh->editVertices();
    auto& idx = m_mesh->editIndices();
    verts.clear();
    idx.clear();
    const bool local = settings.simulationSpace == SimulationSpace::Local;
    const Mat4& toWorld = transform()->localToWorldMatrix();
    const Vec3 right = view.rotation * VEC3_RIGHT, up = view.rotation * VEC3_UP;
    for (const Particle& p : m_particles) {
        // Stays below 1, as simulate removes a particle once its age reaches its lifetime.
        float t = p.age / p.lifetime;
        Color c = p.color;
        if (settings.colorOverLifetime) {
            Color k = Color::lerp(settings.lifetimeColorStart, settings.lifetimeColorEnd, t);
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
        }
        float size =
            p.size *
            (settings.sizeOverLifetime ? lerp(settings.lifetimeSizeStart, settings.lifetimeSizeEnd, t) : 1);
        // Local particles take the emitter's present transform, so they move along with it; their
        // size is not scaled by it.
        Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        uint32_t base = static_cast<uint32_t>(verts.size());
        verts.push_back({centre - r - u, -view.forward(), {0, 0}, c});
        verts.push_back({centre + r - u, -view.forward(), {1, 0}, c});
        verts.push_back({centre - r + u, -view.forward(), {0, 1}, c});
        verts.push_back({centre + r + u, -view.forward(), {1, 1}, c});
        // Both triangles run clockwise as the camera sees them, the front side by the mesh
        // convention: lower left, upper left, lower right, then lower right, upper left, upper
        // right.
        idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    m_mesh->markChanged();
    return m_mesh.get();
}

void ParticleSystem::OnEnable() {
    LiveList<ParticleSystem>::add(this);
    // On the first enable Start does this instead, once scripts have had the chance to command the
    // system.
    if (hasStarted() && settings.playOnAwake) play(false);
}

void ParticleSystem::Start() {
    // A play, stop or pause given before Start takes precedence over playOnAwake.
    if (settings.playOnAwake && !m_commanded) play(false);
}

void ParticleSystem::OnDisable() {
    LiveList<ParticleSystem>::remove(this);
    stop(false, StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::LateUpdate() {
    simulate(Time::deltaTime());
}

ParticleSystem::~ParticleSystem() {
    LiveList<ParticleSystem>::remove(this);
}

} // namespace engine
