// The progression screens drawn for real through SDL's offscreen driver at a phone size: a fixture that
// opens the graphics over the headless game, saves the last frame as a picture and reads its pixels.
#pragma once

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_renderer.h"

#include "tests/progression_ui/progression_screens.h"

#include <algorithm>
#include <utility>

class OffscreenPictures : public ProgressionScreensBase,
                          public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::unique_ptr<engine::Graphics> graphics;
    std::shared_ptr<engine::Texture> image;

    void SetUp() override { setUpStore(); }
    void TearDown() override {
        ui.reset();
        harness.reset();
        if (graphics) graphics->shutdown();
        graphics.reset();
        tearDownStore();
    }
    bool openGraphics(int w, int h) {
        graphics = std::make_unique<engine::Graphics>();
        engine::WindowSettings ws;
        ws.width = w;
        ws.height = h;
        ws.offscreen = true;
        if (!graphics->init(ws, false)) return false;
        harness->engine().addSystem<engine::RenderSystem>(*graphics);
        harness->engine().addSystem<engine::UiRenderSystem>(*graphics);
        harness->engine().addSystem<engine::PresentSystem>(*graphics);
        return true;
    }
    // Draws two frames and saves the last as progression_screens/<name>.png in the build folder.
    void picture(const std::string& name) {
        harness->step(2);
        const std::string path = std::string(TIBBET_BINARY_DIR) + "/progression_screens/" + name + ".png";
        ASSERT_TRUE(graphics->renderer().saveScreenshot(path));
        image = engine::Texture::loadPng(path);
        ASSERT_TRUE(image);
    }
    // The pixel at a screen point of the saved picture (rows bottom to top, as screen points).
    engine::Color pixel(engine::Vec2 at) const {
        const int x = std::clamp(static_cast<int>(at.x), 0, image->width() - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, image->height() - 1);
        const uint8_t* p = &image->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->width()) +
                                             static_cast<size_t>(x)) *
                                            4];
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
    // The pixel under a widget's centre.
    engine::Color pixelAt(const std::string& path, engine::Vec2 offset = engine::Vec2(0)) {
        return pixel(ui->position(path) + offset);
    }
};

// The two phone sizes the game is laid out for, named 640x1136 and 1080x1920.
#define TIBBET_PHONE_SIZES                                                                                   \
    ::testing::Values(std::pair{640, 1136}, std::pair{1080, 1920}), [](const auto& info) {                   \
        return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);                   \
    }
