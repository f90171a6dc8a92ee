// The progression screens drawn for real through SDL's offscreen driver at a phone size: a fixture that
// opens the graphics over the headless game, saves the last frame as a picture and reads its pixels.
#pragma once

#include "tests/progression_ui/progression_screens.h"
#include "tests/support/offscreen_picture.h"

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
        if (!testsupport::openOffscreen(*graphics, w, h)) return false;
        testsupport::addDrawing(harness->engine(), *graphics);
        return true;
    }
    // Draws two frames and saves the last as progression_screens/<name>.png in the build folder.
    void picture(const std::string& name) {
        harness->step(2);
        image = testsupport::savePicture(*graphics, "progression_screens", name);
        ASSERT_TRUE(image);
    }
    // The pixel at a screen point of the saved picture (rows bottom to top, as screen points).
    engine::Color pixel(engine::Vec2 at) const {
        const uint8_t* p = testsupport::pixelBytes(*image, at);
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
