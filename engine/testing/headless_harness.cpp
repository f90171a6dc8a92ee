/*
 * Sets up process-wide state (clock, preferences, services, input, log console) around an engine
 * of its own, then passes stepping calls on to that engine. The fake clock, preferences and
 * services are installed before the engine is created. Because that state is global, two harnesses
 * alive at once would overwrite each other's setup.
 */
#include "engine/testing/headless_harness.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/net/http_system.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/standard/standard_types.h"
#include "engine/tween/tween_engine_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

HeadlessHarness::HeadlessHarness(const HarnessOptions& options) : m_options(options) {
    registerStandardTypes();
    // Read before the console may be switched off, so the destructor restores the caller's
    // setting.
    m_consoleWas = Log::consoleEnabled();
    if (options.quietLog) Log::setConsoleEnabled(false);
    Clock::setFake(options.now);
    Prefs::useMemory();
    m_services = Services::installRecording();
    EngineOptions eo;
    eo.headless = true;
    eo.fixedFrameTime = options.frameTime;
    eo.seed = options.seed;
    m_engine = std::make_unique<Engine>(eo);
    App::setScreenSize(options.screenWidth, options.screenHeight);
    Input::state().reset();
    Input::state().setDesktopEmulation(true);
    Input::state().attachScript(&m_script);
    m_engine->addSystem<InputSystem>();
    m_engine->addSystem<HttpSystem>();
    m_engine->addSystem<ServicesSystem>();
    m_engine->addSystem<PhysicsSystem>();
    m_engine->addSystem<UiSystem>();
    m_engine->addSystem<TweenEngineSystem>();
    m_engine->addSystem<AnimationEngineSystem>();
    m_engine->addSystem<AudioSystem>(false);
}

// The engine goes first, while the services and the fake clock are still installed for its systems
// to use during shutdown.
HeadlessHarness::~HeadlessHarness() {
    m_engine->shutdown();
    m_engine.reset();
    // The global input state holds a pointer to m_script, so it must let go before that member is
    // destroyed.
    Input::state().attachScript(nullptr);
    Input::state().reset();
    Services::uninstall();
    Clock::clearFake();
    Log::setConsoleEnabled(m_consoleWas);
}

Vec2 HeadlessHarness::screenSize() const {
    return Vec2(static_cast<float>(m_options.screenWidth), static_cast<float>(m_options.screenHeight));
}

bool HeadlessHarness::boot(const std::string& scene) {
    return m_engine->loadSceneNow(scene);
}

void HeadlessHarness::step(int frames) {
    m_engine->stepFrames(frames);
}

bool HeadlessHarness::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    return m_engine->stepUntil(condition, maxFrames);
}

int64_t HeadlessHarness::frame() const {
    return Time::frameCount();
}

} // namespace engine
