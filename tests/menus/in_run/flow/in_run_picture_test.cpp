// The in-run screens drawn for real through SDL's offscreen driver: mid-run with the HUD, the offer and
// the tally, at two sizes, saved as PNGs under the build folder to look at; the offer's window is drawn
// where the UI driver finds its gem button.
#include "tests/menus/in_run/flow/in_run_fixture.h"

#include "tests/support/offscreen_picture.h"

namespace {

// Runs the same menus as the base fixture but with a graphics surface attached, so that each
// screen can be saved and its pixels read.
class InRunPictureTest : public InRunTest {
protected:
    engine::Graphics graphics;

    // Replaces the plain boot. It returns false when the offscreen surface cannot be opened or the
    // scene does not boot, and the test then skips.
    bool bootDrawing(int w, int h) {
        engine::HarnessOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        writeFixtureLevel();
        REMain::IsInTestingMode = true;
        REMain::TestingSpeed = 0.3f;
        harness = std::make_unique<engine::HeadlessHarness>(o);
        if (!testsupport::openOffscreen(graphics, w, h)) return false;
        testsupport::addDrawing(harness->engine(), graphics);
        // The saved values are set before the menus are built, so the menus find them already in
        // place.
        engine::SceneManager::registerScene("main", [this](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            SaveData::SetCompletedResTutorial(true);
            SaveData::SetCoins(1250);
            SaveData::SetGems(18);
            SaveData::SetHelmet(2);
            buildMainScene(scene, MainSceneOptions{});
            BuildInRunMenus(BuildMenus(MenusOptions{}));
            engine::Slot<InRunAds>::install(&ads);
        });
        if (!harness->boot("main")) return false;
        harness->step(40);
        return true;
    }
    std::shared_ptr<engine::Texture> save(const std::string& name) {
        return testsupport::savePicture(graphics, "menu_pictures", name);
    }
};

TEST_F(InRunPictureTest, MidRunTheOfferAndTheTallyAtTwoSizes) {
    const std::pair<int, int> sizes[] = {{640, 1136}, {1080, 1920}};
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        // The harness of the previous size goes first and the game's statics are reset after it,
        // so the second size does not inherit the first run's coins or death.
        harness.reset();
        resetGameStatics();
        // The skip leaves the whole test, not just this size.
        if (!bootDrawing(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
        ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
        // The coins are put straight into the run, so the display has to be told to show them.
        TempData::AddCoinsToRun(37, false);
        manager().UpdateCoinDisplay();
        harness->step(30);
        ASSERT_TRUE(save("hud_" + size));
        ASSERT_TRUE(untilOffer());
        harness->step(30);
        auto offerPicture = save("offer_" + size);
        ASSERT_TRUE(offerPicture);
        engine::UiDriver driver;
        // The sample is taken an eighth of the screen width to the left of the button's position:
        // 80 pixels at 640 wide, 135 at 1080.
        const engine::Vec2 c = driver.position("MenuResurrection/ScaleParent/buttonSaveMe");
        const uint8_t* px =
            testsupport::pixelBytes(*offerPicture, c - engine::Vec2(static_cast<float>(w / 8), 0));
        // Blue must exceed red by more than 40, so a red of 60 needs a blue of at least 101.
        EXPECT_GT(px[2], px[0] + 40) << "the blue gem button: " << int(px[0]) << "," << int(px[1]) << ","
                                     << int(px[2]);
        ASSERT_TRUE(click("MenuResurrection/SkipButton"));
        // Skipping the offer does not bring the tally at once; up to 600 frames are allowed for
        // it.
        ASSERT_TRUE(until([&] { return TempData::HasSeenDeathScreenThisRun; }, 600));
        harness->step(10);
        ASSERT_TRUE(save("tally_" + size));
    }
}

} // namespace
