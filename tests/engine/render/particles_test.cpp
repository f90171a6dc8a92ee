// Particle systems stepped on a fixed frame time: emission by rate and bursts, lifetimes, the play, stop,
// pause and clear states (with children), simulation space and gravity.
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Particle systems are driven by hand here: each test builds an engine and a system, changes its
// settings, then calls simulate() in steps of a sixtieth of a second, so time is counted in frames
// and 30 frames make half a second. The fixture's make() runs a zero-length engine step that
// starts the system, and run() advances that system alone. Results are read back as particle
// counts, play states, positions and the built geometry.
constexpr float DT = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
protected:
    Engine engine;
    // The start speed is zeroed so particles stay where they are emitted unless a test adds speed
    // or gravity. The system is already playing on return, so a test of start-up settings has to
    // build its own component.
    ParticleSystem* make(const char* name = "Spray", Transform* parent = nullptr) {
        auto* ps = GameObject::create(name, parent)->addComponent<ParticleSystem>();
        ps->settings.startSpeed = 0;
        engine.step(0); // starts it
        return ps;
    }
    static void run(ParticleSystem* ps, int frames) {
        for (int i = 0; i < frames; ++i)
            ps->simulate(DT);
    }
};

TEST_F(ParticleTest, RateEmitsAndLifetimeKills) {
    ParticleSystem* ps = make();
    ps->settings.rateOverTime = 30;
    ps->settings.startLifetime = 0.5f;
    EXPECT_TRUE(ps->isPlaying()); // plays on awake
    run(ps, 60);                  // one second
    // Half a second of particles alive at 30 per second.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()); // the ones in the air finish
    // 31 frames are about 0.517 s, just over the 0.5 s lifetime, so even a particle born on the
    // last frame before stop() has expired.
    run(ps, 31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, BurstsFireOncePerCycle) {
    ParticleSystem* ps = make();
    ps->settings.rateOverTime = 0;
    ps->settings.duration = 1;
    ps->settings.startLifetime = 10;
    // Each burst is a time and a count. With a 10 s lifetime nothing dies, so the count is a
    // running total: 5 at once, 8 after 31 frames (0.517 s), and 13 after 61 frames (1.017 s),
    // when the burst at time 0 fires again.
    ps->settings.bursts = {{0, 5}, {0.5f, 3}};
    run(ps, 1);
    EXPECT_EQ(ps->particleCount(), 5);
    run(ps, 30); // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 8);
    run(ps, 30); // the cycle repeats
    EXPECT_EQ(ps->particleCount(), 13);
}

TEST_F(ParticleTest, OneShotStopsWhenItsParticlesAreGone) {
    ParticleSystem* ps = make();
    ps->settings.looping = false;
    ps->settings.duration = 0.25f;
    ps->settings.rateOverTime = 0;
    ps->settings.bursts = {{0, 4}};
    ps->settings.startLifetime = 0.5f;
    // 20 frames (0.333 s) are past the 0.25 s duration but short of the 0.5 s lifetime, so
    // emission is over while the system still counts as playing. At 40 frames (0.667 s) the
    // particles are gone.
    run(ps, 20);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    run(ps, 20);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = make();
    ps->settings.rateOverTime = 0;
    ps->settings.startSpeed = 1;
    ps->settings.coneAngle = 0;
    ps->emit(1);
    run(ps, 30);
    float y = ps->particles()[0].position.y;
    ps->pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    run(ps, 30);
    EXPECT_EQ(ps->particles()[0].position.y, y);
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    run(ps, 30);
    // Only the 60 unpaused frames count: one second at speed 1 gives a height of 1.
    EXPECT_NEAR(ps->particles()[0].position.y, 1.0f, 1e-3f);
}

TEST_F(ParticleTest, ChildrenFollowUnlessToldOtherwise) {
    ParticleSystem* parent = make("Parent");
    ParticleSystem* child = make("Child", parent->transform());
    parent->stop();
    EXPECT_TRUE(child->isStopped());
    parent->play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isStopped());
    parent->play();
    EXPECT_TRUE(child->isPlaying());

    child->emit(3);
    parent->stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), 0);
    child->emit(3); // works while stopped
    EXPECT_EQ(child->particleCount(), 3);
    parent->clear();
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleTest, SpaceDecidesWhetherParticlesMoveWithTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSystem* ps = make();
        ps->settings.rateOverTime = 0;
        ps->settings.simulationSpace = space;
        ps->emit(1);
        // The emitter moves after the emission with no simulate() between, so only the simulation
        // space decides where the quad is built.
        ps->transform()->setPosition({10, 0, 0});
        CameraView view;
        const Mesh* quad = ps->buildGeometry(view);
        ASSERT_TRUE(quad);
        float x = quad->bounds().center().x;
        EXPECT_NEAR(x, space == SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, GravityPullsDownInTheWorld) {
    ParticleSystem* ps = make();
    ps->settings.rateOverTime = 0;
    ps->settings.gravityModifier = 1;
    // The velocity is read in the emitter's own frame, where this fall points along positive y;
    // the rotation below turns it back to the world.
    ps->transform()->setEulerAngles({0, 0, 180}); // upside down: local up is world down
    ps->emit(1);
    run(ps, 60);
    // After a second of fall from rest, the speed is g downwards in the world.
    Vec3 worldVelocity = ps->transform()->rotation() * ps->particles()[0].velocity;
    EXPECT_NEAR(worldVelocity.y, -9.81f, 1e-2f);
}

TEST_F(ParticleTest, DeactivationClearsAndReactivationRestarts) {
    ParticleSystem* ps = make();
    ps->emit(5);
    ps->gameObject()->setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->gameObject()->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, SettingsMadeAfterAddingAreHonoured) {
    // Builders add the component first and fill in its settings afterwards.
    auto* quiet = GameObject::create("Quiet")->addComponent<ParticleSystem>();
    quiet->settings.playOnAwake = false;
    auto* late = GameObject::create("Late")->addComponent<ParticleSystem>();
    late->settings.startDelay = 0.5f;
    late->settings.rateOverTime = 60;
    engine.step(0);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(late->isPlaying());
    run(late, 29);
    EXPECT_EQ(late->particleCount(), 0);
    // 40 frames are 0.667 s; less the 0.5 s delay, that leaves 0.167 s at 60 per second, or 10
    // particles.
    run(late, 11);
    EXPECT_NEAR(late->particleCount(), 10, 1);
}

TEST_F(ParticleTest, CapsAtMaxParticles) {
    ParticleSystem* ps = make();
    ps->settings.maxParticles = 10;
    ps->emit(25);
    EXPECT_EQ(ps->particleCount(), 10);
}

} // namespace
