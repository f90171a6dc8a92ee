// The region lookup against the local test server: what each answer stores and that the ads are made
// again with it, a reply that does not parse counting as a failed lookup, and one lookup at a time with
// growing waits.
#include "platform_fixture.h"
#include "region_server.h"

#include "engine/core/game_object.h"

using engine::AdFormat;
using engine::AdRequest;
using engine::Prefs;

namespace {

struct LookupHost : engine::Component {};

class RegionTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(m_server.started());
        m_server.Use();
        m_host = engine::GameObject::create("ZXConsentForm")->addComponent<LookupHost>();
    }
    void StartPolling() { m_host->startRoutine(ZXConsentRegion::PeriodicallyTryGettingEEALocation(m_host)); }
    bool StepUntilAnswered(int maxMs = 10'000) {
        return StepUntilReal([this] { Step(); }, [] { return ZXConsentRegion::downloadedEEALocation; },
                             maxMs);
    }
    static void StoreAdult(int age) {
        Prefs::setInt(privacy::PLAYER_AGE, age);
        Prefs::setInt(privacy::AGE_SET, 1);
        Prefs::setInt(privacy::HAS_PICKED_CONSENT, 0);
        Prefs::setInt(privacy::PERSONALISED_ADS_ALLOWED, 0);
    }
    RegionServer m_server;
    engine::Component* m_host = nullptr;
};

TEST_F(RegionTest, AnswersStoreTheirSettingsAndMakeTheAdsAgain) {
    struct Case {
        const char* reply;
        bool eea;
        const char* npa;
    };
    const Case cases[] = {
        {R"({"is_request_in_eea_or_unknown":false})", false, "0"},
        {R"({"is_request_in_eea_or_unknown":true})", true, "1"},
        {"{}", true, "1"}, // no member: unknown, never "outside"
    };
    for (const Case& c : cases) {
        Boot(engine::HarnessOptions{});
        m_server.Use();
        m_host = engine::GameObject::create("ZXConsentForm")->addComponent<LookupHost>();
        StoreAdult(20);
        MakeAds();
        m_server.Answer(c.reply);
        const size_t bannerLoads = Count("load", AdFormat::Banner);
        StartPolling();
        ASSERT_TRUE(StepUntilAnswered()) << c.reply;
        Step(3);
        EXPECT_EQ(ZXConsentRegion::isInEEAOrUnknown, c.eea) << c.reply;
        EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), c.eea ? 0 : 1) << c.reply;
        // The banner and rewarded video are made again at once, the interstitial too.
        EXPECT_EQ(Count("load", AdFormat::Banner), bannerLoads + 1) << c.reply;
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            const auto loads = Calls("load", f);
            ASSERT_GE(loads.size(), 2u);
            EXPECT_EQ(loads.back().request.get(AdRequest::NonPersonalised), c.npa) << c.reply;
        }
        // The polling has ended: no further lookups.
        const int hits = m_server.Hits();
        StepSeconds(30);
        EXPECT_EQ(m_server.Hits(), hits);
        m_server.ResetHitsForNextCase();
    }
}

TEST_F(RegionTest, ARelaunchAfterAnOutsideAnswerRequestsNonPersonalisedAdsUntilThisLaunchsLookup) {
    // An earlier launch placed the player outside the EEA; this one finds the device in the EEA.
    StoreAdult(30);
    Prefs::setInt(privacy::PERSONALISED_ADS_ALLOWED, 1);
    m_server.Answer(R"({"is_request_in_eea_or_unknown":true})");
    m_server.Delay(500);
    MakeAds();
    StartPolling();
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        const auto loads = Calls("load", f);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.front().request.get(AdRequest::NonPersonalised), "1") << "before the lookup answers";
    }
    EXPECT_TRUE(m_log.contains("GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = MA | CHILD "
                               "DIRECTED TREATMENT = False | CONSENT = True | NPA = 1 | AGE = 30"));
    ASSERT_TRUE(StepUntilAnswered());
    Step(3);
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 0);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_EQ(Calls("load", f).back().request.get(AdRequest::NonPersonalised), "1");
}

TEST_F(RegionTest, UnreadableRepliesAreFailedLookupsRetriedEverLessOften) {
    StoreAdult(20);
    Prefs::setInt(privacy::PERSONALISED_ADS_ALLOWED, 1);
    m_server.Answer("<html>captive portal</html>");
    StartPolling();
    // About two minutes of game time: lookups at 0, 2, 6, 14, 30, 62, 122 s at most.
    for (int i = 0; i < 60 * 125; ++i) {
        Step();
        if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(ZXConsentRegion::downloadedEEALocation);
    EXPECT_GE(m_server.Hits(), 3);
    EXPECT_LE(m_server.Hits(), 8);
    EXPECT_GT(ZXConsentRegion::CurrentWait(), 30.0);
    EXPECT_LE(ZXConsentRegion::CurrentWait(), ZXConsentRegion::LONGEST_WAIT);
    EXPECT_EQ(Prefs::getInt(privacy::PERSONALISED_ADS_ALLOWED, -1), 1); // nothing changed
    m_server.Answer(R"({"is_request_in_eea_or_unknown":false})");
    EXPECT_TRUE(StepUntilAnswered(20'000));
}

TEST_F(RegionTest, OneLookupInFlightAtATime) {
    StoreAdult(20);
    m_server.Delay(1500);
    StartPolling();
    // Game time runs far ahead of the slow reply; the polling does not pile up lookups meanwhile.
    ASSERT_TRUE(StepUntilAnswered());
    EXPECT_EQ(m_server.Hits(), 1);
    EXPECT_EQ(ZXConsentRegion::lookupsStarted, 1);
}

TEST_F(RegionTest, OfflineNoLookupIsTried) {
    engine::Reachability::setTestOverride(false);
    StartPolling();
    StepSeconds(30);
    EXPECT_EQ(ZXConsentRegion::lookupsStarted, 0);
    engine::Reachability::setTestOverride(true);
    EXPECT_TRUE(StepUntilAnswered());
}

} // namespace
