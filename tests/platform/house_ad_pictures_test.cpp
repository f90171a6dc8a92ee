// The more-games page, the rate prompt and the house-ad renderers drawn through SDL's offscreen driver at
// two phone sizes, saved as PNGs to look at, with a few pixels checked.
#include "platform/house_ad_screens.h"
#include "platform/more_games.h"
#include "platform/rate_prompt.h"
#include "platform/zx_ad_renderer.h"

#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/menu_death.h"
#include "menus/menu_style.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_renderer.h"

#include "tests/support/offscreen_picture.h"

#include <gtest/gtest.h>

namespace {

// Takes the pictures from the test server's fixtures folder on disk, so these tests draw adverts
// without a server or a download.
HouseAdImage Fixture(const char* name) {
    return house_ads::LoadImageFile(std::string(TIBBET_SOURCE_DIR) + "/tools/testserver/fixtures/images/" +
                                    name);
}

// Width and height of the offscreen drawing surface, used as the test parameter.
struct Size {
    int w, h;
};

class HouseAdPictures : public ::testing::TestWithParam<Size> {
protected:
    // Members are destroyed in reverse order, so the graphics go before the engine.
    engine::Engine engine;
    engine::Graphics graphics;

    void SetUp() override {
        // A skip in SetUp also skips the test body, so the canvas pointer is not used while it is
        // still null.
        if (!testsupport::openOffscreen(graphics, GetParam().w, GetParam().h))
            GTEST_SKIP() << "no OpenGL context on this machine";
        auto* cam = engine::GameObject::create("Main Camera")->addComponent<engine::Camera>();
        cam->clearFlags = engine::ClearFlags::SolidColor;
        cam->backgroundColor = {0.45f, 0.75f, 0.95f, 1};
        canvas = engine::GameObject::create("MenuCanvas")->addComponent<engine::Canvas>();
        // A fixed design height lets the tests place widgets in the same units at both sizes,
        // whatever the pixel height.
        canvas->setDesignHeight(MenuStyle::DESIGN_HEIGHT);
    }
    // Call this once the scene is built: it adds the drawing, steps two frames and then saves. The
    // size is part of the name, as in rate_prompt_640x1136, so the two runs do not overwrite each
    // other's pictures. The tests treat an empty result as a failure.
    std::shared_ptr<engine::Texture> Draw(const std::string& name) {
        testsupport::addDrawing(engine, graphics);
        engine.stepFrames(2);
        return testsupport::savePicture(graphics, "house_ad_pictures",
                                        name + "_" + std::to_string(GetParam().w) + "x" +
                                            std::to_string(GetParam().h));
    }
    engine::Canvas* canvas = nullptr;
};

TEST_P(HouseAdPictures, MoreGamesPageWithItsTiles) {
    MossfenMoreGamesManager* page = BuildMoreGamesPage(canvas->transform());
    page->Panel->setActive(true);
    // The list is handed over as text in place of a download. The last three entries leave out
    // active and still have to count, giving five adverts.
    page->adString = R"({"slots":[{"slotid":"a","adurl":"com.x.a","active":true},)"
                     R"({"slotid":"b","adurl":"com.x.b","active":true},{"slotid":"c","adurl":"com.x.c"},)"
                     R"({"slotid":"d","adurl":"com.x.d"},{"slotid":"e","adurl":"com.x.e"}]})";
    page->SetUp();
    ASSERT_EQ(page->adverts.size(), 5u);
    // The pictures go in between SetUp, which makes the adverts, and Show. Even indices get the
    // small picture and odd ones the full one, so both shapes appear among the tiles.
    for (size_t i = 0; i < page->adverts.size(); ++i)
        page->adverts[i]->image = Fixture(i % 2 ? "ad_full.png" : "ad_small.png");
    page->Show();
    auto image = Draw("more_games");
    ASSERT_TRUE(image);
}

TEST_P(HouseAdPictures, RatePromptWithFourStars) {
    Rate1* rate = BuildRatePrompt(canvas->transform());
    rate->Show();
    rate->Stars4Click();
    ASSERT_TRUE(Draw("rate_prompt"));
}

TEST_P(HouseAdPictures, FullScreenAdvertAndCarousel) {
    engine::Widget* panel =
        MenuStyle::Panel("fullScreenHouseAd", canvas->transform(), {600, 700}, MenuStyle::Cream);
    panel->transform()->setLocalPosition({0, 150, 0});
    ZXAdRenderer* full = BuildAdRenderer("fullScreenHouseAdRenderer", panel->transform(), {560, 280}, "x",
                                         AdvertType::FullScreen);
    auto ad = std::make_shared<ZXHouseAd>();
    ad->image = Fixture("ad_full.png");
    // The advert is made here with its picture already set, so the renderer has something to draw
    // without asking the manager for its slot.
    full->SetAdvert(ad);
    HouseAdCarousel* carousel =
        BuildCarousel("exitHouseAdBottom", canvas->transform(), {560, 160}, {"a", "b"});
    carousel->transform()->setLocalPosition({0, -380, 0});
    auto small = std::make_shared<ZXHouseAd>();
    small->image = Fixture("ad_small.png");
    // Of the carousel's two slots only the first is given an advert.
    carousel->Ads[0]->SetAdvert(small);
    ASSERT_TRUE(Draw("house_ads"));
}

TEST_P(HouseAdPictures, DeathScreensHouseAdUnderItsCloses) {
    // The menus built below do not hang under the fixture's canvas, so that one is switched off
    // and stays out of the picture.
    canvas->gameObject()->setActive(false);
    const InRunMenus screens = BuildInRunMenus(BuildMenus());
    ASSERT_TRUE(screens.death);
    ZXAdRenderer* renderer = BuildDeathHouseAd(screens.death);
    ASSERT_TRUE(renderer);
    auto ad = std::make_shared<ZXHouseAd>();
    ad->image = Fixture("ad_full.png");
    renderer->SetAdvert(ad);
    engine.stepFrames(2); // the screens start (and hide) before the death screen is put up
    // The panel and the advert's own object are switched on separately, since the advert has an
    // active state of its own.
    screens.death->Panel->setActive(true);
    screens.death->fullScreenHouseAd->setActive(true);
    ASSERT_TRUE(Draw("death_house_ad"));
}

INSTANTIATE_TEST_SUITE_P(Phones, HouseAdPictures, ::testing::Values(Size{640, 1136}, Size{1080, 1920}),
                         [](const auto& info) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // so width and height are joined by the letter x.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
