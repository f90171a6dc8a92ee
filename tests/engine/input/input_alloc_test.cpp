// Steady-state frames of the input must not touch the heap.
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

#include "engine/core/app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

using namespace engine;

TEST(InputAllocation, BusyFramesMakeNoHeapAllocation) {
    App::setScreenSize(640, 1136);
    ScriptedInput script;
    // Thirty rounds, 20 frames apart, with each tap 10 frames after its swipe starts, all built
    // before counting begins.
    for (int64_t frame = 0; frame < 600; frame += 20) {
        script.swipe(frame, SwipeGesture::Left, {640, 1136}, 1).tap(frame + 10, {100, 100}, 2);
        script.keyPress(frame + 3, Key::Space)
            .acceleration(frame + 4, {0.1f, 0, -1})
            .focus(frame + 5, frame % 40 == 0);
    }
    InputState state;
    state.attachScript(&script);
    state.beginFrame(0, 0.0); // warm

    // Taken after the script is built and frame 0 has run, so only the steady frames count.
    const long before = g_allocations.load();
    for (int64_t frame = 1; frame < 600; ++frame) {
        state.beginFrame(frame, static_cast<double>(frame) / 60.0);
        state.mouseButton(MouseButton::Left, frame % 7 == 0, {200, 300});
        state.mouseMoved({200.0f + static_cast<float>(frame % 5), 300});
        state.post(InputEvent::keyEvent(Key::Right, frame % 50 == 0)); // as the window posts them
        AppEvent e;
        // Drained each frame so that app events do not pile up in the queue.
        while (state.pollAppEvent(e)) {
        }
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}
