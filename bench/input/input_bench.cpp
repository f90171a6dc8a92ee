// One frame of input with every finger down and moving, as posted by the platform layer.
#include "engine/input/input_state.h"

#include <benchmark/benchmark.h>

using namespace engine;

// Times one input frame: a move for every touch slot and one key event are posted, then beginFrame
// takes them in. The fingers go down once, before timing, so the loop measures moves alone.
static void BM_InputFrameTenFingers(benchmark::State& state) {
    InputState in;
    int64_t frame = 0;
    in.beginFrame(frame, 0.0);
    for (int f = 0; f < InputState::MAX_TOUCHES; ++f)
        in.touchDown(f, {10.0f * static_cast<float>(f), 100.0f});
    for (auto _ : state) {
        ++frame;
        for (int f = 0; f < InputState::MAX_TOUCHES; ++f) {
            // The height cycles from 100 to 149, so a finger never repeats its last position:
            // frame 49 gives 149, frame 50 gives 100.
            InputEvent e =
                InputEvent::touch(InputEvent::Type::TouchMove, f,
                                  {10.0f * static_cast<float>(f), 100.0f + static_cast<float>(frame % 50)});
            in.post(e);
        }
        // The flag flips each frame, so the key alternates between its two states.
        in.post(InputEvent::keyEvent(Key::Right, frame % 2 == 0));
        in.beginFrame(frame, static_cast<double>(frame) / 60.0);
        benchmark::DoNotOptimize(in.getTouch(0).deltaPosition);
    }
}
BENCHMARK(BM_InputFrameTenFingers);
