// For the tests that draw real frames through SDL's offscreen driver and look at them: the window, the
// drawing systems in the game's order, the frame saved as a picture under the build folder and read back,
// and a pixel of it.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// False when this machine gives no OpenGL context (the tests then skip).
inline bool openOffscreen(engine::Graphics& graphics, int width, int height) {
    engine::WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.offscreen = true;
    return graphics.init(ws, false);
}

// The scene, then the UI, then the present, as the game adds them.
inline const engine::UiRenderer& addDrawing(engine::Engine& engine, engine::Graphics& graphics) {
    engine.addSystem<engine::RenderSystem>(graphics);
    const engine::UiRenderer& ui = engine.addSystem<engine::UiRenderSystem>(graphics)->uiRenderer();
    engine.addSystem<engine::PresentSystem>(graphics);
    return ui;
}

// The last frame saved as <build folder>/<folder>/<name>.png and read back; null, with a test failure,
// when it cannot be saved.
inline std::shared_ptr<engine::Texture> savePicture(engine::Graphics& graphics, const std::string& folder,
                                                    const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TIBBET_BINARY_DIR) / folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(graphics.renderer().saveScreenshot(path)) << path;
    return engine::Texture::loadPng(path);
}

// The RGBA bytes of the picture's pixel at a screen point (rows bottom to top), clamped to its edges.
inline const uint8_t* pixelBytes(const engine::Texture& image, engine::Vec2 at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, image.width() - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, image.height() - 1);
    return &image.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image.width()) +
                            static_cast<size_t>(x)) *
                           4];
}

} // namespace testsupport
