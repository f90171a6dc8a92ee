// A warm frame of the editor's GUI makes no heap allocation of its own.
#include "engine/core/engine.h"
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

using namespace engine;

namespace {

struct Toolbar : GuiBehaviour {
    int clicks = 0;
    void OnGUI() override {
        if (gui::button({10, 10, 80, 24}, "Save")) ++clicks;
        gui::label({10, 40, 200, 20}, "Cell 3");
    }
};

TEST(GuiFrameAllocations, WarmFramesAllocateNothing) {
    Engine engine;
    Gui::init({640, 960});
    engine.addSystem<GuiSystem>();
    GameObject::create("Editor")->addComponent<Toolbar>();
    GameObject::create("Inspector")->addComponent<Toolbar>();
    // The first frames may grow buffers that later frames reuse, so they run before the count is
    // taken.
    engine.stepFrames(10);
    // A baseline is needed because setup and warming have already added to the shared counter.
    const long before = g_allocations.load();
    engine.stepFrames(60);
    // Two Toolbars over 60 frames make 120 OnGUI calls, and a single allocation in any of them
    // fails this.
    EXPECT_EQ(g_allocations.load() - before, 0);
    engine.shutdown();
}

} // namespace
