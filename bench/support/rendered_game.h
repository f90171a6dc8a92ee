// The game's harness drawing real frames at 640x1136 through SDL's offscreen driver, with the 3D pass, the
// UI and the present, for the benchmarks of rendered frames.
#pragma once

#include "engine/render/graphics.h"
#include "engine/render/scene_render.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_renderer.h"

class RenderedGame {
public:
    RenderedGame() : harness(options()) {}

    // False when the machine has no OpenGL context to draw with.
    bool open() {
        engine::WindowSettings ws;
        ws.width = WIDTH;
        ws.height = HEIGHT;
        ws.offscreen = true;
        if (!graphics.init(ws, false)) return false;
        harness.engine().addSystem<engine::RenderSystem>(graphics);
        ui = &harness.engine().addSystem<engine::UiRenderSystem>(graphics)->uiRenderer();
        harness.engine().addSystem<engine::PresentSystem>(graphics);
        return true;
    }

    engine::HeadlessHarness harness;
    engine::Graphics graphics;
    const engine::UiRenderer* ui = nullptr;

private:
    static constexpr int WIDTH = 640, HEIGHT = 1136;
    static engine::HarnessOptions options() {
        engine::HarnessOptions o;
        o.screenWidth = WIDTH;
        o.screenHeight = HEIGHT;
        return o;
    }
};
