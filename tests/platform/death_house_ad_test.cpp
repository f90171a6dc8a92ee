// The death screen with the platform in the scene. The full-screen house ad: on the fourth showing the
// screen shows the ads layer's renderer with the advert of the downloaded list, a press on the picture
// opens the advertised game's store page, and closing it lets the screen go on to its tally. The rate
// prompt of the fourth lifetime run, which the house ad and the tally wait for. The one notice of a
// coin video, which the back key closes.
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

#include "tests/support/privacy_answered.h"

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
        answerAgeGateAndConsent();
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
    void PressBack() {
        h().input().back(h().frame() + 1);
        Step(3);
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

TEST_F(DeathHouseAd, TheFourthRunsRatePromptHoldsTheScreenUntilItIsClosedAndTheHouseAdWaitsForIt) {
    enum class Close { BackKey, CloseButton, Confirm };
    struct Case {
        bool houseAd;
        Close close;
    };
    const Case cases[] = {
        {false, Close::BackKey}, {true, Close::BackKey}, {true, Close::CloseButton}, {false, Close::Confirm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.close) * 10 + c.houseAd);
        SetUp(); // a fresh scene: the fourth showing since it loaded
        SaveData::SetTotalRuns(0);
        PluginInterface::NativeInstance()->hasRated = false;
        if (c.houseAd) Downloaded();
        for (int showing = 1; showing <= 3; ++showing) {
            ShowDeath(false);
            EXPECT_FALSE(m_ui.active("Rate1")) << "showing " << showing;
        }
        ShowDeath(true);
        ASSERT_TRUE(m_ui.active("Rate1")) << "Enjoying Tibbet Run? on the fourth run";
        EXPECT_EQ(m_ui.text("Rate1//Title"), "Enjoying Tibbet Run?");
        EXPECT_FALSE(m_ui.active(PANEL)) << "no house ad over the prompt";
        EXPECT_FALSE(Death().TallyStarted()) << "the tally waits for the prompt";
        Step(60);
        EXPECT_TRUE(m_ui.active("Rate1"));
        EXPECT_FALSE(Death().TallyStarted());

        switch (c.close) {
        case Close::BackKey:
            PressBack();
            break;
        case Close::CloseButton:
            ASSERT_TRUE(m_ui.click("Rate1//exitBtn").ok);
            Step(2);
            break;
        case Close::Confirm:
            ASSERT_TRUE(m_ui.click("Rate1//Stars3Btn").ok);
            Step(1);
            ASSERT_TRUE(m_ui.click("Rate1//ConfirmBtn").ok);
            Step(2);
            break;
        }
        EXPECT_FALSE(m_ui.active("Rate1"));
        EXPECT_EQ(Menus().PeekMenu(), &Death()) << "closing the prompt stays on the death screen";
        EXPECT_FALSE(m_ui.active(PANEL));
        EXPECT_TRUE(Death().TallyStarted());
        TearDown();
    }
    SetUp(); // for the fixture's own TearDown
}

TEST_F(DeathHouseAd, TheBackKeyClosesTheCoinVideosNoticeFirstAndThenGoesHome) {
    constexpr const char* BOX = "VideoRewardHelper/videoWatchedObject";
    MakeAds();
    ShowDeath(true); // the first showing: no interstitial ready, straight to the tally
    ASSERT_TRUE(Death().TallyStarted());
    EXPECT_EQ(Death().videoWatchedObject.get(), m_ui.find(BOX)) << "one notice: the reward flow's box";
    EXPECT_FALSE(m_ui.find("MenuDeath/videoWatchedObject"));
    Fire(engine::AdFormat::Rewarded, engine::AdEvent::loaded());
    const int coins = SaveData::Coins();
    ASSERT_TRUE(m_ui.click("MenuDeath//freeCoinsButton").ok);
    Step(2);
    auto video = net().latest(engine::AdFormat::Rewarded);
    ASSERT_TRUE(video);
    net().fire(*video, engine::AdEvent::rewardEarned(1, "reward"), 3);
    net().fire(*video, engine::AdEvent::closed());
    Step(120);
    EXPECT_EQ(SaveData::Coins(), coins + 1000);
    ASSERT_TRUE(m_ui.active(BOX));
    EXPECT_EQ(m_ui.text(std::string(BOX) + "/backPanel/rewardText"), "You earned 1000 Coins");

    PressBack();
    EXPECT_FALSE(m_ui.active(BOX));
    EXPECT_EQ(Menus().PeekMenu(), &Death()) << "the first back closes the notice only";
    PressBack();
    EXPECT_EQ(Menus().PeekMenu(), Menus().m_MenuMain2.get());
}

} // namespace
