// HeadlessHarness: boots a registered scene the way the game does, but headless, with a fixed frame
// time, a memory preference store, a fake clock, the recording services (analytics, ads, URLs, bridge,
// notifications), scripted input and a seed, and steps frames for tests.
//
//   HeadlessHarness h;
//   h.input().swipe(10, SwipeGesture::Left, h.screenSize());
//   h.boot("main");
//   h.stepUntil([] { return TempData::GameState == GameState::Death; }, 6000);
#pragma once

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/services/analytics.h"
#include "engine/services/services.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HarnessOptions {
    float frameTime = 1.0f / 60.0f;
    uint64_t seed = 1;
    DateTime now{2026, 6, 15, 12, 0, 0, 0}; // the fake clock's start, local time
    int screenWidth = 640;
    int screenHeight = 1136;
    bool quietLog = true; // keep the console quiet; tests read the log through LogCapture
};

class HeadlessHarness {
public:
    explicit HeadlessHarness(const HarnessOptions& options = {});
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    Engine& engine() { return *m_engine; }
    ScriptedInput& input() { return m_script; }
    RecordingAnalytics& analytics() { return *m_services.analytics; }
    // The recording ad network, URL opener, Android bridge and notifications, pumped once a frame.
    const RecordingServices& services() const { return m_services; }
    Vec2 screenSize() const;

    bool boot(const std::string& scene);
    void step(int frames = 1);
    // Steps until the condition holds (checked before each frame); false when maxFrames ran out.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);
    int64_t frame() const;

private:
    HarnessOptions m_options;
    std::unique_ptr<Engine> m_engine;
    ScriptedInput m_script;
    RecordingServices m_services;
    bool m_consoleWas = true;
};

} // namespace engine
