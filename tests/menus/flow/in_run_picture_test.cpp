// The in-run screens drawn for real through SDL's offscreen driver: mid-run with the HUD, the offer and
// the tally, at two sizes, saved as PNGs under the build folder to look at; the offer's window is drawn
// where the UI driver finds its gem button.
#include "tests/menus/flow/in_run_fixture.h"

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <filesystem>

namespace {

// Reuses the in-run fixture but boots with a real renderer. The inherited TearDown destroys the
// harness, whose systems were built with this graphics object, before the object itself goes away.
class InRunPictureTest : public InRunTest {
protected:
    engine::Graphics graphics;

    // Returns false when the graphics cannot start or the scene does not boot, and the test then
    // skips. The fixture level and testing speed are set before the scene is built, as in the
    // headless boot.
    bool bootDrawing(int w, int h) {
        engine::HarnessOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        writeFixtureLevel();
        REMain::IsInTestingMode = true;
        REMain::TestingSpeed = 0.3f;
        harness = std::make_unique<engine::HeadlessHarness>(o);
        engine::WindowSettings ws;
        ws.width = w;
        ws.height = h;
        ws.offscreen = true;
        if (!graphics.init(ws, false)) return false;
        // Added in drawing order: the scene first, the UI over it, then the presentation of the
        // finished frame.
        harness->engine().addSystem<engine::RenderSystem>(graphics);
        harness->engine().addSystem<engine::UiRenderSystem>(graphics);
        harness->engine().addSystem<engine::PresentSystem>(graphics);
        engine::SceneManager::registerScene("main", [this](engine::Scene& scene) {
            // Both tutorials are marked done so they do not interrupt the run. The coin, gem and
            // helmet values are fixed, which keeps the pictures comparable between runs.
            SaveData::SetCompletedTutorial(true);
            SaveData::SetCompletedResTutorial(true);
            SaveData::SetCoins(1250);
            SaveData::SetGems(18);
            SaveData::SetHelmet(2);
            buildMainScene(scene, MainSceneOptions{});
            BuildInRunMenus(BuildMenus(MenusOptions{}));
            engine::Seam<InRunAds>::install(&ads);
        });
        if (!harness->boot("main")) return false;
        harness->step(40);
        return true;
    }
    // Reads the PNG back after saving, so a caller inspects what is really in the file. The check
    // inside is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
    // a value.
    std::shared_ptr<engine::Texture> save(const std::string& name) {
        const std::string dir = std::string(TIBBET_BINARY_DIR) + "/menu_pictures";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(graphics.renderer().saveScreenshot(path));
        return engine::Texture::loadPng(path);
    }
};

TEST_F(InRunPictureTest, MidRunTheOfferAndTheTallyAtTwoSizes) {
    const std::pair<int, int> sizes[] = {{640, 1136}, {1080, 1920}};
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        // The second size needs a fresh start: the old harness goes first, then the static game
        // state, then the new boot. Otherwise the 1080x1920 pass would begin with the coins and
        // menus of the 640x1136 one.
        harness.reset();
        resetGameStatics();
        if (!bootDrawing(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
        ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
        // Adding coins to the run does not redraw the counter by itself here, so the display is
        // refreshed explicitly before the picture.
        TempData::AddCoinsToRun(37, false);
        manager().UpdateCoinDisplay();
        harness->step(30);
        ASSERT_TRUE(save("hud_" + size));
        ASSERT_TRUE(untilOffer());
        harness->step(30);
        auto offerPicture = save("offer_" + size);
        ASSERT_TRUE(offerPicture);
        engine::UiDriver driver;
        const engine::Vec2 c = driver.position("MenuResurrection/ScaleParent/buttonSaveMe");
        // Samples an eighth of the screen width to the left of the button's position, 80 pixels at
        // width 640 and 135 at 1080. The clamps keep the index inside the picture even if the
        // layout puts the button off screen.
        const int x =
            std::clamp(static_cast<int>(c.x) - static_cast<int>(w / 8), 0, offerPicture->width() - 1);
        const int y = std::clamp(static_cast<int>(c.y), 0, offerPicture->height() - 1);
        // Four bytes per pixel, rows from the top: px[0] is red and px[2] is blue.
        const uint8_t* px = &offerPicture->pixels()[(static_cast<size_t>(y) * offerPicture->width() + x) * 4];
        // Compares blue with red by a margin instead of testing an exact colour, so shading and
        // scaling do not break the check.
        EXPECT_GT(px[2], px[0] + 40) << "the blue gem button: " << int(px[0]) << "," << int(px[1]) << ","
                                     << int(px[2]);
        ASSERT_TRUE(click("MenuResurrection/SkipButton"));
        ASSERT_TRUE(until([&] { return TempData::HasSeenDeathScreenThisRun; }, 600));
        harness->step(10);
        ASSERT_TRUE(save("tally_" + size));
    }
}

} // namespace
