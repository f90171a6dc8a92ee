/*
 * Turns lists of layers into particle effects, by two paths that share configure for the system's
 * settings. Stage paints a small texture for each shape and leaves the drawing to the particle
 * system. Screen gives each layer a UiParticles, which makes a pool of sprites in Setup and on
 * each LateUpdate advances the system and copies its particles onto them. The pool is sized from
 * maxParticles, so configure has to run before Setup. Both builders return the first layer's
 * system, the root of the others, or null for an empty list.
 */
#include "progression_ui/prize_effects.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float PI = 3.14159265f;

// Eases from 0 at edge0 to 1 at edge1, flat at both ends: a quarter of the way gives 0.156,
// halfway 0.5. The edges must differ, as their distance is the divisor.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The stage's sprites, white so that each layer's colour tints them: a brightness and a coverage for a
// point of the sprite (x and y from -1 to 1).
struct Texel {
    float light, alpha;
};

// Both results must stay within 0 to 1, because stageMaterial scales them by 255 into bytes.
// Positive y is the upper half.
Texel shapeAt(PrizeEffects::Shape shape, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    switch (shape) {
    case PrizeEffects::Shape::Sparkle: {
        // A soft glow with four thin rays.
        const float core = std::pow(std::max(0.0f, 1.0f - r * 2.2f), 2.0f);
        // Each ray fades fast across its width and evenly along its length, reaching 0 at the
        // sprite's border. At (0, 0.5) the core is gone and the ray gives 0.5 * 0.9 = 0.45; at the
        // centre the sum is 1.9, hence the clamp.
        const float rays = std::max(std::exp(-std::abs(x) * 14.0f) * (1.0f - std::abs(y)),
                                    std::exp(-std::abs(y) * 14.0f) * (1.0f - std::abs(x)));
        return {1.0f, std::clamp(core + rays * 0.9f, 0.0f, 1.0f)};
    }
    case PrizeEffects::Shape::Star: {
        // Five points: the edge swings between the inner and the outer radius around the centre.
        const float a = std::atan2(x, y);
        // Dividing by a fifth of a turn gives -2.5 to 2.5. Adding 10.5 keeps the value positive,
        // since fmod of a negative number is negative, and the fold around 0.5 makes a wave that
        // runs between 0 and 1 five times around.
        const float k = std::abs(std::fmod(a / (2 * PI / 5) + 10.5f, 1.0f) - 0.5f) * 2.0f; // 1 at a point
        // The radius runs from 0.42 to 0.94, so the points stay inside the sprite. The last 0.08
        // before the edge is the soft border.
        const float edge = 0.42f + 0.52f * k;
        return {0.85f + 0.15f * (1.0f - r), 1.0f - smooth(edge - 0.08f, edge, r)};
    }
    case PrizeEffects::Shape::Coin: {
        // A disc with a darker rim and an embossed ring inside.
        float light = r > 0.74f ? 0.72f : (std::abs(r - 0.5f) < 0.05f ? 0.8f : 1.0f);
        light += 0.12f * (y - x) * 0.5f; // lit from the top left
        // The slant of light can push the bright face above 1, so it is clamped before it becomes
        // a byte.
        return {std::clamp(light, 0.0f, 1.0f), 1.0f - smooth(0.86f, 0.94f, r)};
    }
    case PrizeEffects::Shape::Gem: {
        // A diamond with a lighter upper facet.
        const float d = std::abs(x) * 0.8f + std::abs(y);
        return {y > 0.2f ? 1.0f : 0.78f, 1.0f - smooth(0.82f, 0.92f, d)};
    }
    }
    return {1, 0};
}

std::shared_ptr<engine::Material> stageMaterial(PrizeEffects::Shape shape) {
    constexpr int N = 48;
    auto tex = std::make_shared<engine::Texture>(N, N, "EffectSprite");
    for (int py = 0; py < N; ++py)
        for (int px = 0; px < N; ++px) {
            // Samples the middle of the pixel, so the sprite is symmetrical: px = 0 gives -0.979
            // and px = 47 gives 0.979.
            const float x = (static_cast<float>(px) + 0.5f) / N * 2 - 1;
            const float y = (static_cast<float>(py) + 0.5f) / N * 2 - 1;
            const Texel t = shapeAt(shape, x, y);
            const auto v = static_cast<uint8_t>(t.light * 255.0f);
            tex->setPixel(px, py, v, v, v, static_cast<uint8_t>(t.alpha * 255.0f));
        }
    // Clamping keeps one edge of the sprite from bleeding into the opposite one when the texture
    // is filtered.
    tex->setWrap(engine::TextureWrap::Clamp);
    auto m = std::make_shared<engine::Material>("Effect", engine::ShadingModel::Unlit);
    m->setMainTexture(tex);
    m->setBlend(engine::BlendMode::Alpha);
    // Without depth writes, the transparent corners of one particle do not cut holes into those
    // drawn behind it.
    m->setDepthWrite(false);
    m->setDoubleSided(true);
    return m;
}

std::string_view frameOf(PrizeEffects::Shape shape) {
    switch (shape) {
    case PrizeEffects::Shape::Star:
        return "star";
    case PrizeEffects::Shape::Coin:
        return "icon_coin";
    case PrizeEffects::Shape::Gem:
        return "icon_gem";
    case PrizeEffects::Shape::Sparkle:
        break;
    }
    return "circle";
}

// With a burst of 18, a rate of 10 and lives of up to 1.5 seconds, maxParticles becomes 18 + 15 =
// 33. It is at least 1, even for an empty layer.
void configure(engine::ParticleSystem* ps, const PrizeEffects::Layer& l, PrizeEffects::Timing timing) {
    engine::ParticleSystem::Settings& s = ps->settings;
    s.duration = timing.duration;
    s.looping = timing.looping;
    // A looping effect runs while its object is shown; a burst waits to be played.
    s.playOnAwake = timing.looping;
    s.startLifetime = l.lifetime;
    s.startSpeed = l.speed;
    s.startSize = l.size;
    s.startColor = l.color;
    s.gravityModifier = l.gravity;
    // UiParticles::Step copies particle positions straight into the sprites' local positions,
    // which is right only in local space.
    s.simulationSpace = engine::SimulationSpace::Local;
    s.rateOverTime = l.rate;
    s.bursts.clear();
    if (l.burst > 0) s.bursts.push_back({0, l.burst});
    // Room for the burst and what the rate adds over the longest life.
    s.maxParticles = std::max(1, l.burst + static_cast<int>(std::ceil(l.rate * l.lifetime.max)));
    s.radius = l.radius;
    s.coneAngle = l.cone;
    s.colorOverLifetime = true;
    s.lifetimeColorStart = engine::Color::white();
    s.lifetimeColorEnd = {1, 1, 1, 0};
    // Comparing floats exactly is fine here: it only tells the untouched default of 1 from a set
    // value.
    s.sizeOverLifetime = l.shrinkTo != 1;
    s.lifetimeSizeStart = 1;
    s.lifetimeSizeEnd = l.shrinkTo;
}

} // namespace

engine::ParticleSystem* PrizeEffects::Stage(std::string_view name, engine::Transform* parent,
                                            engine::Vec3 localPos, std::span<const Layer> layers,
                                            int renderLayer, Timing timing) {
    engine::ParticleSystem* first = nullptr;
    engine::Transform* root = nullptr;
    // Indexed by Shape, one slot for each of its four values; a new shape needs a larger array.
    // Layers of the same shape share one material, so its texture is painted once per effect.
    std::array<std::shared_ptr<engine::Material>, 4> materials{};
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        engine::GameObject* go = engine::GameObject::create(
            i == 0 ? std::string(name) : std::string(name) + "Layer" + std::to_string(i),
            i == 0 ? parent : root);
        go->setLayer(renderLayer);
        if (i == 0) {
            root = go->transform();
            // Only the first object takes localPos. The others hang under it, and setting it on
            // them too would shift them twice.
            root->setLocalPosition(localPos);
        }
        engine::ParticleSystem* ps = go->addComponent<engine::ParticleSystem>();
        configure(ps, l, timing);
        auto& mat = materials[static_cast<size_t>(l.shape)];
        if (!mat) mat = stageMaterial(l.shape);
        ps->setMaterial(mat);
        if (!first) first = ps;
    }
    return first;
}

engine::ParticleSystem* PrizeEffects::Screen(std::string_view name, engine::Transform* parent,
                                             engine::Vec2 localPos, std::span<const Layer> layers,
                                             Timing timing) {
    engine::ParticleSystem* first = nullptr;
    engine::Transform* root = nullptr;
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        engine::Widget* w =
            engine::createWidget(i == 0 ? std::string(name) : std::string(name) + "Layer" + std::to_string(i),
                                 i == 0 ? parent : root, engine::Vec2(10));
        w->setRaycastTarget(false);
        if (i == 0) {
            root = w->transform();
            root->setLocalPosition({localPos.x, localPos.y, 0});
        }
        engine::ParticleSystem* ps = w->gameObject()->addComponent<engine::ParticleSystem>();
        configure(ps, l, timing);
        w->gameObject()->addComponent<UiParticles>()->Setup(ps, frameOf(l.shape), l.shape == Shape::Star,
                                                            l.shape == Shape::Coin);
        if (!first) first = ps;
    }
    return first;
}

// Null is accepted, so the result of an effect built without layers can be passed in.
void PrizeEffects::Replay(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->stop();
    effect->play();
}

// Spins and flips are stored even for a null system; Step then does nothing. The sprites are made
// at the largest start size and hidden, and Step gives them their real size when it shows them.
void UiParticles::Setup(engine::ParticleSystem* system, std::string_view frame, bool spins, bool flips) {
    m_system = system;
    m_spins = spins;
    m_flips = flips;
    if (!system) return;
    system->setEnabled(false);
    const int count = system->settings.maxParticles;
    m_sprites.clear();
    m_sprites.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::Widget* sprite =
            MenuStyle::Icon("Particle", transform(), frame, engine::Vec2(system->settings.startSize.max),
                            system->settings.startColor);
        sprite->setRaycastTarget(false);
        sprite->gameObject()->setActive(false);
        m_sprites.emplace_back(sprite);
    }
    m_shown = 0;
}

void UiParticles::LateUpdate() {
    Step(engine::Time::unscaledDeltaTime());
}

// The system is cleared first, so the step of 0 seconds finds no particles and hides every sprite
// still shown. Only this layer's system is stopped, as each layer has its own UiParticles.
void UiParticles::OnDisable() {
    if (engine::ParticleSystem* ps = m_system.get())
        ps->stop(false, engine::StopBehavior::StopEmittingAndClear);
    Step(0);
}

void UiParticles::Step(float dt) {
    engine::ParticleSystem* ps = m_system.get();
    if (!ps) return;
    ps->simulate(dt);
    const auto& particles = ps->particles();
    const engine::ParticleSystem::Settings& s = ps->settings;
    // Particles beyond the pool are not drawn, and sprites beyond the particles are hidden below.
    const int n = std::min(static_cast<int>(particles.size()), static_cast<int>(m_sprites.size()));
    for (int i = 0; i < n; ++i) {
        engine::Widget* sprite = m_sprites[static_cast<size_t>(i)].get();
        if (!sprite) continue;
        const engine::ParticleSystem::Particle& p = particles[static_cast<size_t>(i)];
        // Runs from 0 at birth to 1 at death and drives both the fade and the size.
        const float t = p.age / p.lifetime;
        engine::Color c = p.color;
        if (s.colorOverLifetime) {
            const engine::Color k = engine::Color::lerp(s.lifetimeColorStart, s.lifetimeColorEnd, t);
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
        }
        const float size =
            p.size * (s.sizeOverLifetime ? engine::lerp(s.lifetimeSizeStart, s.lifetimeSizeEnd, t) : 1.0f);
        sprite->setColor(c);
        sprite->setSize(engine::Vec2(size));
        engine::Transform* tr = sprite->transform();
        tr->setLocalPosition({p.position.x, p.position.y, 0});
        // Each sprite turns or flips at a pace of its own, so a burst does not move in step.
        const float pace = 0.6f + 0.4f * static_cast<float>(i % 5);
        // Neighbours turn in opposite directions. The pace runs from 0.6 to 2.2, so sprite 0 turns
        // at 96 degrees a second and sprite 4 at 352.
        if (m_spins) tr->setLocalEulerAngles({0, 0, (i % 2 ? 1.0f : -1.0f) * p.age * 160.0f * pace});
        // The width follows a cosine to look like a turning coin. The floor of 0.15 keeps it from
        // vanishing edge-on, and adding i starts each sprite at another phase.
        if (m_flips) tr->setLocalScale({std::max(0.15f, std::abs(std::cos(p.age * 5.0f * pace + i))), 1, 1});
        // Sprites below m_shown are already active. A new one is switched on only after it has
        // been placed, so it does not appear at its old spot.
        if (i >= m_shown) sprite->gameObject()->setActive(true);
    }
    // If 10 sprites were shown and 7 particles remain, sprites 7, 8 and 9 are switched off.
    for (int i = n; i < m_shown; ++i)
        if (engine::Widget* sprite = m_sprites[static_cast<size_t>(i)].get())
            sprite->gameObject()->setActive(false);
    m_shown = n;
}
