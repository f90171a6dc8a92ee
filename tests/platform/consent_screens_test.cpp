// The age gate and the consent form in a scene with the menus, driven through the UI driver with the
// recording ad network and the local server's region lookup.
#include "platform_fixture.h"
#include "region_server.h"

#include "platform/age_verification.h"
#include "platform/consent_form.h"
#include "platform/native_manager.h"
#include "platform/platform_screens.h"
#include "platform/zx_house_ad_manager.h"
#include "progression/rewarded_video_seam.h"

#include "menus/build_menus.h"
#include "menus/in_run/in_run_ads.h"
#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "track/run/advert_banner.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/input/key.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"

using engine::AdFormat;
using engine::AdRequest;
using engine::Prefs;

namespace {

class ConsentScreens : public PlatformTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.started()); }
    // Boots the menus and the platform's screens; `stored` runs first, on the fresh store.
    void BootMenus(const std::function<void()>& stored = {}) {
        engine::SceneManager::registerScene("platform_menus", [](engine::Scene&) {
            MenuScene menus = BuildMenus();
            BuildPlatformScreens(menus.screens, menus.manager,
                                 menus.topBar ? menus.topBar->gameObject() : nullptr);
        });
        engine::SceneManager::registerScene("platform_idle", [](engine::Scene&) {});
        Boot(engine::HarnessOptions{}, "platform_idle");
        m_server.Use();
        TempData::GameState = GameState::MainMenu;
        if (stored) stored();
        MakeAds();
        Fire(AdFormat::Banner, engine::AdEvent::loaded());
        ASSERT_TRUE(h().engine().loadSceneNow("platform_menus"));
        Step(3);
    }
    static AgeVerificationManager* Gate() { return engine::findObjectOfType<AgeVerificationManager>(true); }
    static ZXConsentForm* Form() { return engine::findObjectOfType<ZXConsentForm>(true); }
    bool GateOpen() { return m_ui.active("AgeVerificationManager/mainPanel"); }
    bool FormOpen() { return m_ui.active("ZXConsentForm/Panel"); }
    void ChooseAge(int age) {
        Gate()->ageSlider->setValue(static_cast<float>(age));
        Step();
        auto r = m_ui.click("AgeVerificationManager/mainPanel/Window/continueBtn");
        ASSERT_TRUE(r) << r.message;
        Step();
    }
    void AnswerNetwork() {
        net().completeInitialization();
        Step(3);
    }
    std::string LastExtra(AdFormat f, const char* extra) {
        const auto loads = Calls("load", f);
        return loads.empty() ? std::string() : loads.back().request.get(extra);
    }
    bool AnyPersonalisedRequest() {
        for (const auto& c : net().calls())
            if (c.what == "load" && c.request.get(AdRequest::NonPersonalised) == "0") return true;
        return false;
    }
    bool StepUntilAnswered() {
        return StepUntilReal([this] { Step(); }, [] { return ZXConsentRegion::downloadedEEALocation; });
    }

    RegionServer m_server;
    engine::UiDriver m_ui;
};

TEST_F(ConsentScreens, FirstStartAsksTheAgeAndTheBackKeyCannotLeave) {
    m_server.Delay(60'000); // the lookup stays unanswered
    BootMenus();
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(m_ui.active("AgeVerificationManager/mainPanel/Window/continueBtn"));
    Gate()->OnBackButtonPressed();
    EXPECT_TRUE(GateOpen());
    Gate()->ageSlider->setValue(65);
    Step();
    EXPECT_EQ(m_ui.text("AgeVerificationManager/mainPanel/Window/ageText"), "65+");
    EXPECT_TRUE(m_ui.active("AgeVerificationManager/mainPanel/Window/continueBtn"));
    EXPECT_FALSE(FormOpen());
}

TEST_F(ConsentScreens, AChildIsStoredAsAChildAndNeverAsked) {
    BootMenus();
    ASSERT_TRUE(GateOpen());
    ChooseAge(8);
    EXPECT_FALSE(GateOpen());
    EXPECT_EQ(Prefs::getInt(privacy::PLAYER_AGE, -1), 8);
    EXPECT_EQ(Prefs::getInt(privacy::AGE_SET, -1), 1);
    EXPECT_EQ(Prefs::getInt(privacy::HAS_PICKED_CONSENT, -1), 1);
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 0);
    AnswerNetwork();
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        EXPECT_EQ(LastExtra(f, AdRequest::MaxAdContentRating), "PG");
        EXPECT_EQ(LastExtra(f, AdRequest::ChildDirectedTag), "8");
        EXPECT_EQ(LastExtra(f, AdRequest::NonPersonalised), "1");
    }
    ASSERT_TRUE(StepUntilAnswered()); // the device is in the EEA (the server's default answer)
    StepSeconds(3);
    EXPECT_FALSE(FormOpen());
    NMenuManager::Manager->DisplayConsentForm(); // the options' button, were it shown
    Step();
    EXPECT_FALSE(FormOpen());
    EXPECT_FALSE(Form()->IsShowing()); // nothing holds the options' close
    Form()->YesOnClick();              // a forced Yes
    AnswerNetwork();
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 0);
    EXPECT_FALSE(AnyPersonalisedRequest());
}

TEST_F(ConsentScreens, AnAdultWaitsForTheRegionBeforeAnythingIsPersonalised) {
    struct Case {
        const char* reply;
        bool formOpens;
    };
    const Case cases[] = {
        {R"({"is_request_in_eea_or_unknown":false})", false},
        {R"({"is_request_in_eea_or_unknown":true})", true},
        {"{}", true},
    };
    for (const Case& c : cases) {
        m_server.Answer(c.reply);
        m_server.Delay(800);
        BootMenus();
        ASSERT_TRUE(GateOpen()) << c.reply;
        ChooseAge(20);
        EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 0) << c.reply;
        AnswerNetwork();
        EXPECT_FALSE(AnyPersonalisedRequest()) << c.reply;
        EXPECT_FALSE(FormOpen()) << c.reply;
        ASSERT_TRUE(StepUntilAnswered()) << c.reply;
        AnswerNetwork();
        Step(3);
        EXPECT_EQ(FormOpen(), c.formOpens) << c.reply;
        EXPECT_EQ(AnyPersonalisedRequest(), !c.formOpens) << c.reply;
        if (!c.formOpens) {
            EXPECT_EQ(LastExtra(AdFormat::Rewarded, AdRequest::NonPersonalised), "0");
        }
        m_server.ClearFaults();
    }
}

TEST_F(ConsentScreens, TheFormsAnswersAndItsPages) {
    m_server.Answer(R"({"is_request_in_eea_or_unknown":true})");
    BootMenus([] {
        Prefs::setInt(privacy::PLAYER_AGE, 30);
        Prefs::setInt(privacy::AGE_SET, 1);
        Prefs::setInt(privacy::HAS_PICKED_CONSENT, 0);
    });
    EXPECT_FALSE(GateOpen());
    ASSERT_TRUE(StepUntilAnswered());
    Step(2);
    ASSERT_TRUE(FormOpen());
    auto managed = m_ui.click("ZXConsentForm/Panel/Window/Screen1/ManagePrefsButton");
    ASSERT_TRUE(managed) << managed.message;
    Step();
    EXPECT_FALSE(m_ui.active("ZXConsentForm/Panel/Window/Screen1"));
    EXPECT_TRUE(m_ui.reachable("ZXConsentForm/Panel/Window/PreferencesPage/YesPrefsButton"));
    NMenuManager::Manager->HideConsentForm();
    NMenuManager::Manager->DisplayConsentForm();
    Step();
    EXPECT_TRUE(m_ui.active("ZXConsentForm/Panel/Window/Screen1")); // always reopens on its first page

    ASSERT_TRUE(m_ui.click("ZXConsentForm/Panel/Window/Screen1/NoButton"));
    Step();
    EXPECT_FALSE(FormOpen());
    EXPECT_EQ(Prefs::getInt(privacy::HAS_PICKED_CONSENT, -1), 1);
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 0);
    AnswerNetwork();
    EXPECT_EQ(LastExtra(AdFormat::Banner, AdRequest::NonPersonalised), "1");

    NMenuManager::Manager->DisplayConsentForm(); // the options' consent button
    Step();
    ASSERT_TRUE(m_ui.click("ZXConsentForm/Panel/Window/Screen1/YesButton"));
    AnswerNetwork();
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 1);
    EXPECT_EQ(LastExtra(AdFormat::Banner, AdRequest::NonPersonalised), "0");
}

} // namespace

// The age gate is outside the menu stack: while it shows, the back key must not reach the main menu under
// it (its quit popup); once the gate is answered the key works again.
TEST_F(ConsentScreens, TheBackKeyDoesNotReachTheScreenUnderTheAgeGate) {
    m_server.Delay(60'000);
    BootMenus();
    ASSERT_TRUE(GateOpen());
    const auto back = [this] {
        h().input().keyPress(h().frame() + 1, engine::Key::Escape);
        Step(3);
    };
    back();
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(m_ui.active("MenuMain2/quitPopupGO"));
    ChooseAge(30);
    ASSERT_FALSE(GateOpen());
    Step(30);
    back();
    EXPECT_TRUE(m_ui.active("MenuMain2/quitPopupGO"));
}

// What the menus, the in-run screens and the run controller ask of the ads is answered by the ad manager's
// wrappers and the platform's managers while the game scene has its platform screens.
TEST_F(ConsentScreens, TheScreensAdsAnswersComeFromTheAdManagers) {
    BootMenus();
    ChooseAge(30);
    // The region's answer (from the server's thread, at any frame) recreates the ads with the consent it
    // allows: let it land, then answer the new banner's load.
    ASSERT_TRUE(StepUntilAnswered());
    Step(5);
    if (!PluginInterface::AdsInstance()->Banner().bannerLoaded)
        Fire(AdFormat::Banner, engine::AdEvent::loaded());
    Manager* ads = PluginInterface::AdsInstance();
    ASSERT_TRUE(engine::Slot<InRunAds>::installed());
    ASSERT_TRUE(engine::Slot<MenuPlatform>::installed());
    ASSERT_TRUE(engine::Slot<AdvertBanner>::installed());
    ASSERT_TRUE(engine::Slot<RewardedVideoSeam>::installed());

    // The banner: one for the menus, the in-run screens and the run controller's size.
    ads->Banner().Hide();
    Step(2);
    EXPECT_FALSE(MenuServices::BannerShowing());
    EXPECT_EQ(AdvertBanner::seam().BannerPixelHeight(), 0.0f);
    InRunAds::get().ShowBanner();
    Step(5);
    ASSERT_TRUE(ads->Banner().isShowing);
    EXPECT_TRUE(MenuServices::BannerShowing());
    EXPECT_TRUE(InRunAds::get().BannerShowing());
    EXPECT_EQ(AdvertBanner::seam().BannerPixelHeight(), ads->Banner().GetBannerHeight());
    MenuServices::HideBanner();
    EXPECT_FALSE(ads->Banner().isShowing);

    // Flags of the other managers.
    EXPECT_FALSE(InRunAds::get().HasRated());
    PluginInterface::NativeInstance()->hasRated = true;
    EXPECT_TRUE(InRunAds::get().HasRated());
    EXPECT_TRUE(MenuServices::HasRated());
    PluginInterface::HouseAdInstance()->downloaded = true;
    EXPECT_TRUE(InRunAds::get().HouseAdDownloaded());
    ZXConsentRegion::isInEEAOrUnknown = true;
    EXPECT_TRUE(MenuServices::IsInEEAOrUnknown());

    // The interstitial: a show that cannot start still hands its step back; one that starts, on close.
    int closed = 0;
    if (!InRunAds::get().InterstitialReady()) {
        InRunAds::get().ShowInterstitial([&] { ++closed; });
        EXPECT_EQ(closed, 1);
        closed = 0;
        Fire(AdFormat::Interstitial, engine::AdEvent::loaded());
    }
    ASSERT_TRUE(InRunAds::get().InterstitialReady());
    InRunAds::get().ShowInterstitial([&] { ++closed; });
    EXPECT_EQ(closed, 0);
    Fire(AdFormat::Interstitial, engine::AdEvent::closed());
    Step(10);
    EXPECT_EQ(closed, 1);

    // The rewarded video: the slot names the reward kind the offer reads back.
    if (!InRunAds::get().RewardedReady()) Fire(AdFormat::Rewarded, engine::AdEvent::loaded());
    ASSERT_TRUE(InRunAds::get().RewardedReady());
    int rewarded = 0, failed = 0;
    InRunAds::get().ShowRewarded(
        "double_coins", [&] { ++rewarded; }, [&] { ++failed; });
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::DoubleCoins);
    EXPECT_FALSE(InRunAds::get().LastVideoWasResurrection());
    auto video = net().latest(AdFormat::Rewarded);
    net().fire(*video, engine::AdEvent::rewardEarned(1, "coins"), 3);
    net().fire(*video, engine::AdEvent::closed());
    StepSeconds(2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    if (!InRunAds::get().RewardedReady()) Fire(AdFormat::Rewarded, engine::AdEvent::loaded());
    InRunAds::get().ShowRewarded(
        "resurrection", [&] { ++rewarded; }, [&] { ++failed; });
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::Resurrection);
    EXPECT_TRUE(InRunAds::get().LastVideoWasResurrection());

    // The prize screens' videos: the wheel's kind, paid once by the screen's own completion.
    StepSeconds(2);
    if (!engine::Slot<RewardedVideoSeam>::orDefault().IsReady())
        Fire(AdFormat::Rewarded, engine::AdEvent::loaded());
    ASSERT_TRUE(engine::Slot<RewardedVideoSeam>::orDefault().IsReady());
    int spins = 0, noSpin = 0;
    engine::Slot<RewardedVideoSeam>::orDefault().Show(
        VideoRewardKind::SpinWheel, [&] { ++spins; }, [&] { ++noSpin; });
    EXPECT_EQ(VideoRewardHelper::lastVideoRewardType, RewardType::SpinWheel);
    auto wheelVideo = net().latest(AdFormat::Rewarded);
    net().fire(*wheelVideo, engine::AdEvent::rewardEarned(1, "spin"), 3);
    net().fire(*wheelVideo, engine::AdEvent::closed());
    StepSeconds(2);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(noSpin, 0);

    // Gone with the scene: the menus fall back to no ads.
    ASSERT_TRUE(h().engine().loadSceneNow("platform_idle"));
    Step(2);
    EXPECT_FALSE(engine::Slot<InRunAds>::installed());
    EXPECT_FALSE(engine::Slot<MenuPlatform>::installed());
    EXPECT_FALSE(engine::Slot<AdvertBanner>::installed());
    EXPECT_FALSE(engine::Slot<RewardedVideoSeam>::installed());
}
