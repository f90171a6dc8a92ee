// Frame time. Scaled time stops with timeScale 0; unscaled and real time do not.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // The running clocks are doubles because small steps vanish in a large float: near 100000
    // seconds, neighbouring floats are about 0.008 apart, half a 60 Hz frame.
    double time = 0;
    double unscaledTime = 0;
    double realTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Time {
public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float time() { return static_cast<float>(s.time); } // scaled, since start
    static double timeAsDouble() { return s.time; }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.realTime); }
    static double realtimeAsDouble() { return s.realTime; }
    static float timeScale() { return s.timeScale; }
    // A negative scale becomes 0, so scaled time can stop but is not set to run backwards.
    static void setTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    // Zero or a negative step is ignored and the former step stays.
    static void setFixedDeltaTime(float dt) { s.fixedDeltaTime = dt > 0 ? dt : s.fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s.fixedTime); }
    static bool inFixedStep() { return s.inFixedStep; }
    static int64_t frameCount() { return s.frameCount; }
    static int targetFrameRate() { return s.targetFrameRate; } // -1: the platform default
    static void setTargetFrameRate(int fps) { s.targetFrameRate = fps; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }

    using State = TimeState;
    // Replaces the whole struct, so the settings return to their defaults (scale 1, fixed step
    // 0.02) along with the clocks.
    static void reset() { s = TimeState{}; }
    // Gives direct write access to the fields, past the range checks of the setters.
    static TimeState& state() { return s; }

private:
    static inline TimeState s{};
};

} // namespace engine
