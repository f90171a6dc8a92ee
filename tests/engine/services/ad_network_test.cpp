/*
 * Exercises two ad networks behind one interface: a recording one, whose events the test posts
 * itself with fire(), and a desktop one, which acts out loading, showing and rewards from
 * settings. Events come out as frames are pumped, so the tests call an ad, pump, and then compare
 * what an EventLog has gathered. Backend, settings and reachability are global, and the fixture
 * resets them after each test. The last two tests put the desktop network into a running scene,
 * where the harness's steps drive it and a UiDriver presses its buttons.
 */
#include "engine/services/ad_network.h"
#include "engine/services/desktop_ad_network.h"

#include "engine/net/reachability.h"
#include "engine/services/settings.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_driver.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

// Sixty pumps make one second of the network's time, so a delay of 0.1 s is about 6 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Every event of one ad as "name@frame", in order.
struct EventLog {
    std::vector<std::string> events;
    // The handlers point back at this log; as scoped connections they end with it, so an ad that
    // lives longer does not call into a dead one.
    std::vector<ScopedConnection> connections;
    void watch(Ad& ad, const AdNetwork& net) {
        // Captures the log's address and a reference to the network: after watch() the log must
        // not be moved, and the network must outlive it.
        auto add = [this, &net](std::string what) {
            events.push_back(what + "@" + std::to_string(net.frame()));
        };
        connections.emplace_back(ad.onLoaded.connect([add] { add("loaded"); }));
        connections.emplace_back(
            ad.onFailedToLoad.connect([add](const AdEvent& e) { add("failed:" + std::to_string(e.code)); }));
        connections.emplace_back(ad.onOpening.connect([add] { add("opening"); }));
        connections.emplace_back(ad.onClosed.connect([add] { add("closed"); }));
        connections.emplace_back(ad.onLeavingApplication.connect([add] { add("leaving"); }));
        connections.emplace_back(ad.onFailedToShow.connect([add](const AdEvent&) { add("failed-to-show"); }));
        connections.emplace_back(ad.onRewardEarned.connect([add](const AdEvent&) { add("reward"); }));
    }
    // The names alone.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.substr(0, e.find('@')));
        return out;
    }
    // The frame of the first event with this name, or -1 if there was none. The name ends at the
    // first '@', so "failed:3@8" is asked for as "failed:3" and gives 8.
    int frameOf(const std::string& name) const {
        for (const auto& e : events)
            if (e.substr(0, e.find('@')) == name) return std::stoi(e.substr(e.find('@') + 1));
        return -1;
    }
};

void pump(AdNetwork& net, int frames) {
    for (int i = 0; i < frames; ++i)
        net.pump(kFrame);
}

class AdNetworkTest : public ::testing::Test {
protected:
    void TearDown() override {
        AdNetwork::setBackend(nullptr);
        Settings::reset();
        Reachability::reset();
    }
};

TEST_F(AdNetworkTest, EventsArriveInALaterFrameNeverInsideTheCall) {
    RecordingAdNetwork net;
    int initialised = 0;
    net.initialize([&] { ++initialised; });
    net.completeInitialization();
    // completeInitialization() only queues the callback; it runs in the pump further down.
    EXPECT_EQ(initialised, 0);
    auto ad = net.createAd(AdFormat::Rewarded, "unit-r");
    EventLog log;
    log.watch(*ad, net);
    AdRequest req;
    req.extra(AdRequest::NonPersonalised, "1").extra(AdRequest::MaxAdContentRating, "G");
    req.testDevices = {"dev1"};
    ad->load(req);
    net.fire(*ad, AdEvent::loaded());
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(ad->isLoaded());
    net.pump(kFrame);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(log.names(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
    // Index 2 is the load, after initialize and create.
    EXPECT_EQ(net.calls()[2].request, req) << "the request is recorded with its extras";
    EXPECT_EQ(net.callNames(),
              (std::vector<std::string>{"initialize", "create rewarded unit-r", "load rewarded unit-r"}));
    // An event a handler posts waits for the next frame; a destroyed ad hears nothing more.
    ScopedConnection again = ad->onOpening.connect([&] { net.fire(*ad, AdEvent::closed()); });
    net.fire(*ad, AdEvent::opening());
    net.pump(kFrame);
    EXPECT_EQ(log.names().back(), "opening");
    net.pump(kFrame);
    EXPECT_EQ(log.names().back(), "closed");
    // Queued while the ad is alive but not yet delivered: destroy() has to drop it, so the last
    // name stays "closed".
    net.fire(*ad, AdEvent::rewardEarned(1, "coins"));
    ad->destroy();
    net.pump(kFrame);
    EXPECT_EQ(log.names().back(), "closed");
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdNetworkTest, ABannerShowsOnlyOnceLoadedAndReportsItsSize) {
    ScopedSetting height(settings::AdBannerHeight, "90");
    ScopedSetting delay(settings::AdLoadDelay, "0");
    DesktopAdNetwork net;
    auto banner = net.createAd(AdFormat::Banner, "unit-b");
    // Asking before the load puts nothing on the screen, so the banner has to be shown again once
    // it is there.
    banner->show();
    EXPECT_FALSE(banner->isShowing());
    banner->load({});
    // Even with a delay of 0 the load is answered during a pump, not inside load().
    pump(net, 2);
    banner->show();
    EXPECT_TRUE(banner->isShowing());
    EXPECT_EQ(banner->heightPixels(), 90.0f);
    banner->hide();
    EXPECT_FALSE(banner->isShowing());
}

// One rewarded ad through load, show and close for each setting of the desktop network. Showing an ad
// that has not loaded fails to show, as the real network's does.
TEST_F(AdNetworkTest, DesktopRewardedEventOrderForEachKnob) {
    struct Case {
        const char* name;
        std::map<std::string_view, std::string> settings;
        bool offline;
        std::vector<std::string> events;
        int rewardAfterClose; // frames from closed to reward; -1: no check
    };
    // Each row changes only what it names; otherwise the load takes 0.1 s, the reward is due at 1
    // s and the advert closes at 2 s. So the plain row rewards before the close, while closing at
    // 0.5 s comes before the reward is due and forfeits it. The reward frames of 3 put it that
    // many frames after the close instead. In the rows that never load, it is the show() that
    // fails.
    const Case cases[] = {
        {"reward before the close", {}, false, {"loaded", "opening", "reward", "closed"}, -1},
        {"reward three frames after the close",
         {{settings::AdRewardFrames, "3"}},
         false,
         {"loaded", "opening", "closed", "reward"},
         3},
        {"no reward",
         {{settings::AdRewardedOutcome, "noreward"}},
         false,
         {"loaded", "opening", "closed"},
         -1},
        {"fails to show",
         {{settings::AdRewardedOutcome, "failshow"}},
         false,
         {"loaded", "failed-to-show"},
         -1},
        {"closed early forfeits",
         {{settings::AdAutoClose, "0.5"}},
         false,
         {"loaded", "opening", "closed"},
         -1},
        {"no fill", {{settings::AdFill, "nofill"}}, false, {"failed:3", "failed-to-show"}, -1},
        {"error code",
         {{settings::AdFill, "error"}, {settings::AdErrorCode, "7"}},
         false,
         {"failed:7", "failed-to-show"},
         -1},
        {"offline", {}, true, {"failed:2", "failed-to-show"}, -1},
        {"never answers", {{settings::AdLoadDelay, "-1"}}, false, {"failed-to-show"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: clear the last row's values, set the common ones, then let the row
        // overwrite them, as "closed early forfeits" does with the closing time.
        Settings::reset();
        Settings::setTestValue(settings::AdLoadDelay, std::string("0.1"));
        Settings::setTestValue(settings::AdRewardedSeconds, std::string("1"));
        Settings::setTestValue(settings::AdAutoClose, std::string("2"));
        for (const auto& [k, v] : c.settings)
            Settings::setTestValue(k, v);
        // The override says whether the net is reachable, hence the negation. It is set in each
        // round, so the offline row does not affect the one after it.
        Reachability::setTestOverride(!c.offline);
        DesktopAdNetwork net;
        auto ad = net.createAd(AdFormat::Rewarded, "unit-r");
        EventLog log;
        log.watch(*ad, net);
        ad->load({});
        // 30 frames are 0.5 s, well past the load delay; the 200 after show() are about 3.3 s,
        // past the close at 2 s and a reward three frames later.
        pump(net, 30);
        ad->show();
        pump(net, 200);
        EXPECT_EQ(log.names(), c.events);
        if (c.rewardAfterClose >= 0) {
            EXPECT_EQ(log.frameOf("reward") - log.frameOf("closed"), c.rewardAfterClose);
        }
        // Holds for the adverts that failed to show as well: none may stay counted as open.
        EXPECT_EQ(net.showingFullScreen(), 0);
    }
}

TEST_F(AdNetworkTest, DesktopStartUpDelayAndAnSdkThatNeverAnswers) {
    for (const char* delay : {"0.5", "-1"}) {
        ScopedSetting s(settings::AdInitDelay, delay);
        DesktopAdNetwork net;
        int done = 0;
        net.initialize([&] { ++done; });
        // 20 frames are a third of a second, short of the 0.5 s delay. The 600 after them add ten
        // seconds, by which time only the delay of -1, which stands for no answer, may still be
        // waiting.
        pump(net, 20);
        EXPECT_EQ(done, 0) << delay;
        pump(net, 600);
        EXPECT_EQ(done, std::string(delay) == "-1" ? 0 : 1) << delay;
    }
}

// The desktop network in a running (empty) scene, answering loads at once.
struct DesktopAdsOnScreen {
    HeadlessHarness harness;
    ScopedSetting delay{settings::AdLoadDelay, "0"};
    // The tests fetch the network from AdNetwork::instance() and never pump it themselves;
    // stepping the harness does that.
    DesktopAdsOnScreen() {
        SceneManager::registerScene("ad-test", [](Scene&) {});
        harness.boot("ad-test");
        AdNetwork::setBackend(std::make_unique<DesktopAdNetwork>());
    }
};

// The advert is a real screen: the player (or a script) closes it with its close button.
TEST_F(AdNetworkTest, DesktopInterstitialIsAPanelClosedByItsButton) {
    DesktopAdsOnScreen screen;
    AdNetwork& net = AdNetwork::instance();
    HeadlessHarness& h = screen.harness;
    auto ad = net.createAd(AdFormat::Interstitial, "unit-i");
    EventLog log;
    log.watch(*ad, net);
    ad->load({});
    // Lets the load be answered first, since show() on an ad that is not loaded would only report
    // a failure.
    h.step(3);
    ad->show();
    h.step(2);
    UiDriver ui;
    EXPECT_TRUE(ui.active("AdOverlay/Advert"));
    EXPECT_EQ(ui.text("AdOverlay/Advert/Heading"), "ADVERTISEMENT");
    // The click goes through the overlay's own button, so "closed" below comes from the panel and
    // not from a call on the ad.
    UiResult r = ui.click("AdOverlay/Advert/CloseButton");
    EXPECT_TRUE(r) << r.message;
    h.step(2);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ui.active("AdOverlay/Advert"));
    ad.reset();
}

TEST_F(AdNetworkTest, DesktopBannerIsABottomStripAndATapLeavesTheApp) {
    ScopedSetting height(settings::AdBannerHeight, "120");
    DesktopAdsOnScreen screen;
    AdNetwork& net = AdNetwork::instance();
    HeadlessHarness& h = screen.harness;
    auto banner = net.createAd(AdFormat::Banner, "unit-b");
    EventLog log;
    log.watch(*banner, net);
    banner->load({});
    h.step(2);
    banner->show();
    UiDriver ui;
    // No step lies between show() and this check: the strip appears within the call, and hide() at
    // the end takes it away just as directly.
    ASSERT_TRUE(ui.active("AdOverlay/Banner"));
    Vec2 centre = ui.position("AdOverlay/Banner");
    // Screen y is counted from the bottom, so a strip 120 high has its centre at 60.
    EXPECT_NEAR(centre.y, 60.0f, 1.0f) << "a strip of its height along the bottom";
    EXPECT_TRUE(ui.click("AdOverlay/Banner"));
    h.step(2);
    // A tap reports "opening" and then "leaving"; no "closed" has come by this point.
    EXPECT_EQ(log.names(), (std::vector<std::string>{"loaded", "opening", "leaving"}));
    banner->hide();
    EXPECT_FALSE(ui.active("AdOverlay/Banner"));
    banner.reset();
}

} // namespace
