#include "track/run/rainbow_wall.h"

#include "track/run/run_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

void RainbowWall::Awake() {
    if (!rainbow) rainbow = transform()->find("Rainbow");
    if (!particles) particles = getComponentInChildren<engine::ParticleSystem>(true);
}

void RainbowWall::StartRainbow() {
    if (engine::Transform* arc = rainbow.get()) arc->setLocalEulerAngles({0, 180, 270});
    if (engine::ParticleSystem* p = particles.get()) p->play();
    startRoutine(Turn());
    startRoutine(Clear());
}

engine::Routine RainbowWall::Turn() {
    m_turning = true;
    float angle = 0;
    while (angle < 180) {
        co_await engine::endOfFrame();
        angle += engine::Time::deltaTime() * 180.0f / TURN_SECONDS;
        if (engine::Transform* arc = rainbow.get()) arc->setLocalEulerAngles({0, 180, 270 + angle});
        // Off the cell it was put on, so that it stays where it is while the track moves on.
        transform()->setParent(nullptr, true);
    }
    m_turning = false;
}

engine::Routine RainbowWall::Clear() {
    m_clearing = true;
    co_await engine::waitSeconds(CLEAR_AFTER);
    if (engine::ParticleSystem* p = particles.get()) p->stop();
    // The wall also stands without a run controller (the runner's own scenes): nothing to clear then.
    if (csTibbetRun* run = csTibbetRun::Instance) run->RemoveObstaclesPastRainbow(transform()->position());
    co_await engine::waitSeconds(HIDE_AFTER_CLEAR);
    engine::Log::infof("removing rainbow {}", engine::Random::range(0, 100));
    m_clearing = false;
    gameObject()->setActive(false);
}
