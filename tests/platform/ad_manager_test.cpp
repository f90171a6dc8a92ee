// The ad manager and the banner and interstitial wrappers over the recording ad network: the privacy
// extras of every request, making the ads again, the banner's show and hide, and the interstitial's
// retries and the step it owes the show that asked for it.
#include "platform_fixture.h"

#include "engine/core/time.h"

using engine::AdEvent;
using engine::AdFormat;
using engine::AdRequest;
using engine::Prefs;

namespace {

constexpr AdFormat FORMATS[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};

class AdManagerTest : public PlatformTest {};

TEST_F(AdManagerTest, RequestsCarryThePrivacySettingsOfTheirMoment) {
    Manager* ads = PluginInterface::AdsInstance();
    EXPECT_EQ(ads, PluginInterface::AdsInstance());
    EXPECT_EQ(ads->gameObject()->name(), "GoogleAdManager");
    ads->Create();
    // Nothing is made before the network answers.
    EXPECT_EQ(Count("load", AdFormat::Banner), 0u);
    net().completeInitialization();
    Step(2);
    EXPECT_TRUE(Manager::AdsCreated);
    for (AdFormat f : FORMATS) {
        const auto loads = Calls("load", f);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].request.get(AdRequest::NonPersonalised), "1");
        EXPECT_EQ(loads[0].request.get(AdRequest::MaxAdContentRating), "G");
        EXPECT_EQ(loads[0].request.get(AdRequest::ChildDirectedTag), "0");
    }

    // The rating is computed at Create; the other extras are read when each request is built.
    Prefs::setInt(privacy::PLAYER_AGE, 9);
    ads->Create();
    Prefs::setInt(privacy::PERSONALISED_ADS_ALLOWED, 1); // the player's own Yes
    Prefs::setInt(privacy::HAS_PICKED_CONSENT, 1);
    net().completeInitialization();
    Step(2);
    for (AdFormat f : FORMATS) {
        const auto loads = Calls("load", f);
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[1].request.get(AdRequest::MaxAdContentRating), "PG");
        EXPECT_EQ(loads[1].request.get(AdRequest::ChildDirectedTag), "9");
        EXPECT_EQ(loads[1].request.get(AdRequest::NonPersonalised), "0");
    }
    EXPECT_TRUE(
        m_log.contains("GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = PG | CHILD DIRECTED "
                       "TREATMENT = True | CONSENT = True | NPA = 0 | AGE = 9"));
}

TEST_F(AdManagerTest, MakingTheAdsAgainReleasesTheOldOnes) {
    Manager* ads = MakeAds();
    Fire(AdFormat::Banner, AdEvent::loaded());
    ads->Banner().Show(engine::AdPosition::Bottom);
    ASSERT_TRUE(ads->Banner().isShowing);
    std::vector<std::shared_ptr<engine::Ad>> old;
    for (AdFormat f : FORMATS)
        old.push_back(net().latest(f));

    ads->Create();
    net().completeInitialization();
    Step(2);
    for (size_t i = 0; i < old.size(); ++i) {
        EXPECT_TRUE(old[i]->isDestroyed()) << i;
        EXPECT_NE(net().latest(FORMATS[i]), old[i]) << i;
    }
    // The new banner is hidden, and says so: the next screen can show it once it has loaded.
    EXPECT_FALSE(ads->Banner().isShowing);
    EXPECT_FALSE(ads->Banner().bannerLoaded);
    Fire(AdFormat::Banner, AdEvent::loaded());
    ads->Banner().Show(engine::AdPosition::Bottom);
    EXPECT_TRUE(ads->Banner().isShowing);
    EXPECT_TRUE(net().latest(AdFormat::Banner)->isShowing());
}

TEST_F(AdManagerTest, BannerShowsOnlyOnceLoadedAndOnceAtATime) {
    Manager* ads = PluginInterface::AdsInstance();
    ads->Banner().Hide(); // before anything exists: nothing happens
    ads = MakeAds();
    ads->Banner().Show(engine::AdPosition::Bottom);
    EXPECT_FALSE(ads->Banner().isShowing);
    Fire(AdFormat::Banner, AdEvent::loaded());
    ads->Banner().Show(engine::AdPosition::Bottom);
    ads->Banner().Show(engine::AdPosition::Bottom);
    EXPECT_TRUE(ads->Banner().isShowing);
    EXPECT_EQ(Count("show", AdFormat::Banner), 1u);
    ads->Banner().Hide();
    EXPECT_FALSE(ads->Banner().isShowing);
    ads->Banner().Show(engine::AdPosition::Bottom);
    EXPECT_EQ(Count("show", AdFormat::Banner), 2u);
    Fire(AdFormat::Banner, AdEvent::failedToLoad(engine::ad_error::NoFill, "no fill"));
    EXPECT_FALSE(ads->Banner().bannerLoaded);
}

TEST_F(AdManagerTest, InterstitialRetriesBackOffAndTellNoOneWhoDidNotAsk) {
    Manager* ads = MakeAds();
    int closeSteps = 0;
    // Every load fails: the retries come after 7 s, then ever longer, never more than the cap.
    const std::vector<double> gaps = RetryGaps(AdFormat::Interstitial, "load", 7, true);
    ASSERT_EQ(gaps.size(), 7u);
    EXPECT_NEAR(gaps[0], 7.0, 0.1);
    EXPECT_NEAR(gaps[1], 14.0, 0.1);
    for (size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], gaps[i - 1] - 0.1) << i;
        EXPECT_LE(gaps[i], Manager::MFInterstitial::RETRY_CAP + 0.1) << i;
    }
    EXPECT_FALSE(ads->Interstitial().IsWaitingToFinish());
    EXPECT_EQ(closeSteps, 0);

    // A show that asked for its step hears it once when the advert closes; a new one comes 2 s later.
    Fire(AdFormat::Interstitial, AdEvent::loaded());
    ASSERT_TRUE(ads->Interstitial().IsReady());
    auto shown = net().latest(AdFormat::Interstitial);
    ads->Interstitial().Show([&] { ++closeSteps; });
    EXPECT_TRUE(ads->Interstitial().IsWaitingToFinish());
    Fire(AdFormat::Interstitial, AdEvent::closed());
    EXPECT_EQ(closeSteps, 1);
    StepSeconds(1.9);
    EXPECT_EQ(net().latest(AdFormat::Interstitial), shown);
    StepSeconds(0.2);
    EXPECT_TRUE(shown->isDestroyed());
    EXPECT_NE(net().latest(AdFormat::Interstitial), shown);
    Fire(AdFormat::Interstitial, AdEvent::failedToLoad(engine::ad_error::NoFill, "no fill"));
    EXPECT_EQ(closeSteps, 1);
}

TEST_F(AdManagerTest, ALoadThatSucceedsStartsTheRetryWaitsOverAgain) {
    struct Case {
        AdFormat format;
        const char* attempt; // the network call each retry makes
        bool realTime;
    };
    for (const Case c :
         {Case{AdFormat::Interstitial, "load", true}, Case{AdFormat::Rewarded, "create", false}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Boot(engine::HarnessOptions{});
        MakeAds();
        const std::vector<double> growing = RetryGaps(c.format, c.attempt, 4, c.realTime);
        ASSERT_EQ(growing.size(), 4u);
        ASSERT_GT(growing[3], growing[0] * 4);
        // The attempt after the last failure loads.
        const size_t seen = Count(c.attempt, c.format);
        for (int i = 0; i < 60 * 300 && Count(c.attempt, c.format) == seen; ++i)
            Step();
        ASSERT_GT(Count(c.attempt, c.format), seen);
        Fire(c.format, AdEvent::loaded());
        // The next failure waits as long as the first one did, not longer than the last.
        const std::vector<double> again = RetryGaps(c.format, c.attempt, 2, c.realTime);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_NEAR(again[0], growing[0], 0.1);
        EXPECT_NEAR(again[1], growing[1], 0.1);
    }
}

TEST_F(AdManagerTest, OfflineInterstitialWaitsForTheNetwork) {
    MakeAds();
    engine::Reachability::setTestOverride(false);
    Fire(AdFormat::Interstitial, AdEvent::failedToLoad(engine::ad_error::Network, "offline"));
    const size_t loads = Count("load", AdFormat::Interstitial);
    StepSeconds(120);
    EXPECT_EQ(Count("load", AdFormat::Interstitial), loads);
    engine::Reachability::setTestOverride(true);
    StepSeconds(10.1); // the next reachability check
    StepSeconds(6.5);
    EXPECT_EQ(Count("load", AdFormat::Interstitial), loads);
    StepSeconds(1.0);
    EXPECT_EQ(Count("load", AdFormat::Interstitial), loads + 1);
}

} // namespace
