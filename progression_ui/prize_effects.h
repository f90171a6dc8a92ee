// The character page's and the prize screens' particle effects: engine particle systems with the game's
// look (coins, stars and sparkles in the menu palette), one system a layer, the first layer on the
// effect's own object and the others under it, so that play and stop on the effect act on all of them.
//
// Stage effects fly in the world and are drawn by the cameras of their render layer (the character
// page's stage). Screen effects fly in a screen's plane in design units: UiParticles advances their
// systems and draws each particle as an atlas sprite, over the panels the effect celebrates.
//
//   const PrizeEffects::Layer coins[] = {{PrizeEffects::Shape::Coin, MenuStyle::Gold, 18, ...}};
//   engine::ParticleSystem* fx = PrizeEffects::Screen("cool", holder, {0, 40}, coins);
//   fx->play();
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
class Widget;
} // namespace engine

namespace PrizeEffects {

enum class Shape { Sparkle, Star, Coin, Gem };

// One layer of an effect: one particle system. Sizes, speeds and gravity are in the units of the space
// the effect flies in (world units on the stage, design units on a screen).
struct Layer {
    Shape shape = Shape::Sparkle;
    engine::Color color = engine::Color::white();
    int burst = 0;  // particles at once when played
    float rate = 0; // particles a second while playing
    engine::FloatRange speed{1}, lifetime{1}, size{1};
    float gravity = 0;  // the system's gravity modifier
    float cone = 180;   // degrees around the effect's up
    float radius = 0;   // particles start this far from the centre at most
    float shrinkTo = 1; // the size at the end of a particle's life, as a share of its start
};

struct Timing {
    float duration = 1;
    bool looping = false;
};

// An effect in the world at `localPos` under `parent`, drawn by the cameras of `renderLayer`.
engine::ParticleSystem* Stage(std::string_view name, engine::Transform* parent, engine::Vec3 localPos,
                              std::span<const Layer> layers, int renderLayer, Timing timing = {});
// An effect in a screen's plane at `localPos` under `parent`, hidden until it plays.
engine::ParticleSystem* Screen(std::string_view name, engine::Transform* parent, engine::Vec2 localPos,
                               std::span<const Layer> layers, Timing timing = {});

// Plays `effect` from its first burst again, also while an earlier play is still in the air, whose
// particles finish their flight.
void Replay(engine::ParticleSystem* effect);

} // namespace PrizeEffects

// Draws the particles of the particle system on its object as sprites of the UI, one pooled widget a
// particle (made when the effect is built). The scene's cameras must not draw those particles too, so the
// system itself stays disabled and this component advances it on real time, as the menus' tweens run.
// Hiding the effect's screen stops it and clears what was in flight.
class UiParticles final : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UiParticles";

    void Setup(engine::ParticleSystem* system, std::string_view frame, bool spins, bool flips);
    engine::ParticleSystem* system() const { return m_system.get(); }
    // Advances the system by `dt` seconds and places the sprites (LateUpdate does it each frame).
    void Step(float dt);

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ParticleSystem> m_system;
    std::vector<engine::Ref<engine::Widget>> m_sprites; // children of this object
    int m_shown = 0;
    bool m_spins = false, m_flips = false;
};
