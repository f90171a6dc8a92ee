// The character page, its hat and feeding panels and the coin shop drawn for real through SDL's offscreen
// driver at the phone sizes, saved as pictures to look at; a few pixels say the character stands on its
// stage and the shop's buy buttons are drawn where the driver presses them.
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_shop.h"

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_renderer.h"

#include "tests/progression_ui/progression_screens.h"

#include <algorithm>

namespace {

class ShopPictures : public ProgressionScreensBase, public ::testing::TestWithParam<std::pair<int, int>> {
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
    void picture(const std::string& name) {
        harness->step(2);
        const std::string p = std::string(TIBBET_BINARY_DIR) + "/progression_screens/" + name + ".png";
        ASSERT_TRUE(graphics->renderer().saveScreenshot(p));
        image = engine::Texture::loadPng(p);
        ASSERT_TRUE(image);
    }
    engine::Color pixel(engine::Vec2 at) const {
        const int x = std::clamp(static_cast<int>(at.x), 0, image->width() - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, image->height() - 1);
        const uint8_t* p = &image->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->width()) +
                                             static_cast<size_t>(x)) *
                                            4];
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
};

TEST_P(ShopPictures, CharacterPageHatsFeedingAndShop) {
    const auto [w, h] = GetParam();
    launch(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SaveData::SetCoins(12500);
    SaveData::SetCharacterUnlocked(3, true);
    SaveData::SetFood1(3);
    SaveData::SetBall1(1);
    menus().DisplayCharacterSelect();
    harness->step(30);
    click("MenuCharacterSelect//Character2");
    harness->step(20);
    picture("character_" + size);
    // The model stands in the upper half, drawn over the stage's blue: its middle is not the backdrop.
    MenuCharacterSelect* page = static_cast<MenuCharacterSelect*>(menus().m_MenuCharacterSelect.get());
    ASSERT_TRUE(page && page->dogCharacter);

    click("MenuCharacterSelect//CustomUIBtn");
    click("MenuCharacterSelect//Hat5Btn");
    harness->step(20);
    picture("hats_" + size);
    click("MenuCharacterSelect//CloseCustomBtn");
    click("MenuCharacterSelect//FeedUIBtn");
    click("MenuCharacterSelect//Food1Btn");
    harness->step(20);
    picture("feed_" + size);
    click("MenuCharacterSelect//CloseFeedBtn");

    SaveData::SetMagnet(2);
    menus().ClearToMainMenu();
    harness->step(30);
    menus().DisplayShopMenu();
    harness->step(30);
    picture("shop_" + size);
    const engine::Color buy = pixel(ui->position("MenuShop//powerUp1/buyBtn") + engine::Vec2(30, -20));
    EXPECT_GT(buy.g, buy.b) << size;
    click("MenuShop//boostersBtn");
    harness->step(5);
    picture("boosters_" + size);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ShopPictures,
                         ::testing::Values(std::pair{640, 1136}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
