// The desktop test adverts over the whole game at default settings: drawn whole and opaque, and never over
// a button. The bottom buttons are clicked through the UI driver's real hit test with the banner up, the
// missions screen's bottom bar stands above the banner, and the interstitial over the first death screen
// hides it.
#include "tests/app/whole_game.h"

#include "menus/menu_manager.h"
#include "progression_ui/menu_missions.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/widget.h"
#include "tests/support/offscreen_picture.h"

#include <functional>

namespace {

using engine::Vec2;

NMenuManager& menus() {
    return *NMenuManager::Manager;
}

// The banner strip's top edge on screen, in pixels (0 while it does not show).
float bannerTop(WholeGame& game) {
    if (!game.ui().active("AdOverlay/Banner")) return 0.0f;
    return game.ui().widget("AdOverlay/Banner")->screenRect().max().y;
}

TEST(AdvertScreens, TheBottomButtonsTakeClicksWithTheBannerShowing) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* button;
        const char* opens; // active after the click
    };
    const Case cases[] = {
        {"main menu Shop", [] {}, "MenuMain2//Shop", "MenuShop"},
        {"main menu Spin", [] {}, "MenuMain2//SpinWheel", "MenuWheelSpin"},
        {"shop Back", [] { menus().DisplayShopMenu(); }, "MenuShop//Back", "MenuMain2//playBtn"},
        {"shop prize list", [] { menus().DisplayShopMenu(); }, "MenuShop//PrizeViewBtn", "MenuPrizes"},
        {"shop gift box", [] { menus().DisplayShopMenu(); }, "MenuShop//PrizeBuyBtn", "MenuGiftBox"},
        {"shop Free", [] { menus().DisplayShopMenu(); }, "MenuShop//freeCoinsBtn", "MenuFreeCoinGem"},
        {"wheel Home", [] { menus().DisplaySpinWheel(); }, "MenuWheelSpin//HomeBtn", "MenuMain2//playBtn"},
        {"missions Back", [] { menus().DisplayMissionsMenu(); }, "MenuMissions//Back", "MenuMain2//playBtn"},
        {"character page Back", [] { menus().DisplayCharacterSelect(); }, "MenuCharacterSelect//BackButton",
         "MenuMain2//playBtn"},
    };
    for (const auto& [w, h] : {std::pair{640, 1136}, std::pair{1080, 1920}}) {
        WholeGame game(w, h, false);
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.toMainMenu());
        SaveData::SetCoins(5000); // the gift box is bought, so its screen opens
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            menus().ClearToMainMenu();
            game.seconds(1);
            c.open();
            game.seconds(1);
            ASSERT_FALSE(game.ui().active(c.opens) && std::string_view(c.opens) != "MenuMain2//playBtn");
            const bool banner = game.ui().active("AdOverlay/Banner");
            if (std::string_view(c.name) != "character page Back") {
                EXPECT_TRUE(banner) << "the test banner shows";
            }
            // Wholly clear of the banner, not only its centre.
            const engine::UiRect r = game.ui().widget(c.button)->screenRect();
            EXPECT_GE(r.min.y, bannerTop(game) - 0.5f) << c.button;
            const engine::UiResult click = game.click(c.button);
            ASSERT_TRUE(click) << click.message;
            game.seconds(1);
            EXPECT_TRUE(game.ui().active(c.opens)) << c.opens;
        }
    }
}

TEST(AdvertScreens, TheMissionsBottomBarStandsAboveTheBannerAndStillSlides) {
    for (const bool adverts : {true, false}) {
        SCOPED_TRACE(adverts ? "with the test adverts" : "without adverts");
        WholeGame game(640, 1136, false, adverts ? "" : R"({"ads": false})");
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.toMainMenu());
        menus().DisplayMissionsMenu();
        auto* missions = engine::findObjectOfType<MenuMissions>(true);
        ASSERT_TRUE(missions);
        engine::Transform* bar = missions->bottomPanel->transform();
        const float rest = missions->origBottomPanelPos.y;
        game.step(3);
        // The slide-in runs from below.
        EXPECT_LT(bar->localPosition().y, rest - 100);
        game.seconds(1);
        const float lift = adverts ? missions->BannerLift() : 0.0f;
        if (adverts) {
            EXPECT_GT(lift, 90.0f);
        }
        EXPECT_NEAR(bar->localPosition().y, rest + lift, 0.01f);
        EXPECT_NEAR(missions->ButtonPanelEnd.y, rest + lift, 0.01f);
        const engine::UiRect back = game.ui().widget("MenuMissions//Back")->screenRect();
        EXPECT_GE(back.min.y, bannerTop(game) - 0.5f) << "Back is wholly above the banner";
        EXPECT_LE(back.max().y, 1136.0f);
        // The slide-out runs down from there.
        ASSERT_TRUE(game.click("MenuMissions//Back"));
        game.step(6);
        EXPECT_LT(bar->localPosition().y, rest + lift - 50);
        game.seconds(1);
        EXPECT_TRUE(game.ui().active("MenuMain2//playBtn"));
    }
}

// The interstitial's panel colour, as the desktop ad network draws it.
bool advertPanel(const uint8_t* p) {
    return std::abs(p[0] - 20) <= 4 && std::abs(p[1] - 26) <= 4 && std::abs(p[2] - 41) <= 4;
}

TEST(AdvertScreens, TheInterstitialOverTheFirstDeathScreenCoversIt) {
    WholeGame game(640, 1136, true);
    ASSERT_TRUE(game.started());
    if (!engine::Renderer::current() || engine::Renderer::current()->isNull())
        GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_TRUE(game.toMainMenu());
    ASSERT_TRUE(game.toDeathScreen());
    ASSERT_TRUE(game.untilActive("AdOverlay/Advert", 5)) << "the interstitial opens";
    game.seconds(3);
    ASSERT_TRUE(game.ui().active("AdOverlay/Advert"));
    auto picture = game.picture("interstitial_over_death_640x1136");
    ASSERT_TRUE(picture);
    int panel = 0, all = 0;
    for (int y = 0; y < picture->height(); y += 4)
        for (int x = 0; x < picture->width(); x += 4, ++all)
            panel += advertPanel(testsupport::pixelBytes(*picture, Vec2(x, y))) ? 1 : 0;
    EXPECT_GT(panel, all * 8 / 10) << "the advert's panel fills most of the screen";
    // Where the death screen's words and buttons are, only the advert is drawn.
    for (const char* path : {"MenuDeath//Totals", "MenuDeath//HomeButton", "MenuDeath//CharactersButton2",
                             "MenuDeath//DblCoinsBtn", "MenuDeath//freeCoinsButton"}) {
        engine::Widget* w = game.ui().widget(path);
        ASSERT_TRUE(w) << path;
        const engine::UiRect r = w->screenRect();
        int inside = 0, covered = 0;
        for (float y = r.min.y + 2; y < r.max().y - 2; y += 3)
            for (float x = r.min.x + 2; x < r.max().x - 2; x += 3, ++inside)
                covered += advertPanel(testsupport::pixelBytes(*picture, Vec2(x, y))) ? 1 : 0;
        EXPECT_GT(inside, 0) << path;
        EXPECT_GE(covered, inside * 97 / 100) << path << " shows through the advert";
    }
    // The advert's close button is what a click there reaches, and what is drawn there.
    const engine::UiResult close = game.ui().reachable("AdOverlay/Advert/CloseButton");
    EXPECT_TRUE(close) << close.message;
    const engine::UiResult play = game.ui().reachable("MenuDeath//PlayButton");
    EXPECT_FALSE(play);
    const uint8_t* red = testsupport::pixelBytes(
        *picture, game.ui().position("AdOverlay/Advert/CloseButton") + Vec2(-100, 30));
    EXPECT_GT(red[0], 180);
    EXPECT_LT(red[1], 90);
}

} // namespace
