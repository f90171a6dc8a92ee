// The death screen's full-screen house ad with the platform in the scene: on the fourth showing the
// screen shows the ads layer's renderer with the advert of the downloaded list, a press on the picture
// opens the advertised game's store page, and closing it lets the screen go on to its tally.
#include "platform_fixture.h"

#include "platform/house_ad_screens.h"
#include "platform/native_manager.h"
#include "platform/platform_screens.h"
#include "platform/zx_ad_renderer.h"
#include "platform/zx_house_ad_manager.h"

#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/menu_death.h"
#include "menus/menu_manager.h"
#include "menus/menu_top_bar.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/services/url_opener.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_driver.h"

namespace {

constexpr const char* PANEL = "MenuDeath/fullScreenHouseAd";
constexpr const char* RENDERER = "MenuDeath/fullScreenHouseAd/fullScreenHouseAdRenderer";

class DeathHouseAd : public PlatformTest {
protected:
    void SetUp() override {
        engine::SceneManager::registerScene("platform_death", [](engine::Scene&) {
            MenuScene menus = BuildMenus();
            BuildInRunMenus(menus);
            BuildPlatformScreens(menus.screens, menus.manager,
                                 menus.topBar ? menus.topBar->gameObject() : nullptr);
        });
        engine::SceneManager::registerScene("platform_idle", [](engine::Scene&) {});
        Boot(engine::HarnessOptions{}, "platform_idle");
        TempData::GameState = GameState::MainMenu;
        SaveData::SetTotalRuns(10); // past the rate prompt's fourth run
        // The age gate and the consent form answered before.
        engine::Prefs::setInt("PlayerAge", 30);
        engine::Prefs::setInt("AgeSet", 1);
        engine::Prefs::setInt("hasPickedConsent", 1);
        ASSERT_TRUE(h().engine().loadSceneNow("platform_death"));
        Step(3);
    }
    static NMenuManager& Menus() { return *NMenuManager::Manager; }
    static MenuDeath& Death() { return *static_cast<MenuDeath*>(Menus().m_MenuDeath.get()); }
    static ZXAdRenderer* Renderer() {
        engine::GameObject* go = Death().fullScreenHouseAdRenderer.get();
        return go ? go->getComponent<ZXAdRenderer>() : nullptr;
    }
    // The list as a download leaves it: one full-screen advert with its picture.
    static HouseAdPtr Downloaded() {
        auto* houseAds = PluginInterface::HouseAdInstance();
        auto ad = std::make_shared<ZXHouseAd>();
        ad->slotId = "main_full_b";
        ad->adURL = "com.example.reefdash";
        ad->active = true;
        ad->image = house_ads::LoadImageFile(std::string(TIBBET_SOURCE_DIR) +
                                             "/tools/testserver/fixtures/images/ad_full.png");
        houseAds->m_AdvertList = {ad};
        houseAds->m_AdvertListExists = true;
        houseAds->m_AdSlotsExist = true; // a download has finished
        houseAds->downloaded = true;
        return ad;
    }
    // One end of a run: the death screen pushed, then taken off again unless `stay`.
    void ShowDeath(bool stay) {
        Menus().DisplayLevelEndMenu();
        Step(2);
        if (!stay) {
            Menus().PopMenu();
            Step(2);
        }
    }
    engine::UiDriver m_ui;
};

TEST_F(DeathHouseAd, TheFourthShowingShowsThePlatformsRendererAndClosingItGoesOn) {
    ASSERT_NE(Renderer(), nullptr) << "the platform puts its renderer into the death screen's panel";
    EXPECT_EQ(Renderer()->advertType, AdvertType::FullScreen);
    const HouseAdPtr ad = Downloaded();
    for (int showing = 1; showing <= 3; ++showing) {
        ShowDeath(false);
        EXPECT_FALSE(Renderer()->advert) << "no house ad on showing " << showing;
    }
    ShowDeath(true);
    ASSERT_TRUE(m_ui.active(RENDERER));
    EXPECT_EQ(Renderer()->advert, ad);
    ASSERT_NE(Renderer()->adImage.get(), nullptr);
    EXPECT_EQ(Renderer()->adImage->atlas(), ad->image);
    EXPECT_FALSE(Death().TallyStarted()) << "the tally waits for the advert";

    // The picture leads to the game's store page; the screen stays on the advert.
    auto r = m_ui.click(RENDERER);
    ASSERT_TRUE(r) << r.message;
    Step();
    ASSERT_FALSE(h().services().urls->opened().empty());
    EXPECT_NE(h().services().urls->opened().back().find("details?id=com.example.reefdash"), std::string::npos)
        << h().services().urls->opened().back();
    EXPECT_TRUE(m_ui.active(PANEL));

    r = m_ui.click(std::string(PANEL) + "/closeAdBtn");
    ASSERT_TRUE(r) << r.message;
    Step();
    EXPECT_FALSE(m_ui.active(PANEL));
    EXPECT_TRUE(Death().TallyStarted());
}

TEST_F(DeathHouseAd, WithoutADownloadedListTheFourthShowingGoesStraightOn) {
    for (int showing = 1; showing <= 3; ++showing)
        ShowDeath(false);
    ShowDeath(true);
    EXPECT_FALSE(m_ui.active(PANEL));
    EXPECT_FALSE(Renderer()->advert);
    EXPECT_TRUE(Death().TallyStarted());
}

} // namespace
