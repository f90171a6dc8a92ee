// The game's harness drawing real frames (640x1136 unless told) through SDL's offscreen driver, with the 3D
// pass, the UI and the present, for the benchmarks of rendered frames. step() waits for the GPU to finish
// each frame, so the figure counts the rasterising and not just the queueing.
#pragma once

#include "engine/render/graphics.h"
#include "engine/render/scene_render.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

class RenderedGame {
public:
    explicit RenderedGame(int width = 640, int height = 1136)
        : harness(options(width, height)), m_width(width), m_height(height) {}

    // False when the machine has no OpenGL context to draw with.
    bool open() {
        engine::WindowSettings ws;
        ws.width = m_width;
        ws.height = m_height;
        ws.offscreen = true;
        ws.vsync = false;
        if (!graphics.init(ws, false)) return false;
        harness.engine().addSystem<engine::RenderSystem>(graphics);
        ui = &harness.engine().addSystem<engine::UiRenderSystem>(graphics)->uiRenderer();
        harness.engine().addSystem<engine::PresentSystem>(graphics);
        return true;
    }

    // Frames, each drawn to the end.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.step(1);
            glFinish();
        }
    }

    engine::HeadlessHarness harness;
    engine::Graphics graphics;
    const engine::UiRenderer* ui = nullptr;

private:
    int m_width, m_height;
    static engine::HarnessOptions options(int width, int height) {
        engine::HarnessOptions o;
        o.screenWidth = width;
        o.screenHeight = height;
        return o;
    }
};
