#include "support/counting_allocator.h"

#include "engine/core/clock.h"
#include "engine/services/analytics.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/services.h"
#include "engine/services/settings.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace engine;

namespace {

class AbsentSink final : public NotificationSink {
public:
    bool available() override { return false; }
    bool send(const LocalNotification&) override { return false; }
};

// The services' share of a steady frame: nothing pending, or a reminder due later.
TEST(ServicesFrameAllocations, AQuietFrameAllocatesNothing) {
    Clock::setFake({2026, 6, 15, 12, 0, 0, 0});
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-alloc-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    AdNetwork::setBackend(std::make_unique<DesktopAdNetwork>());
    UrlOpener::setBackend(std::make_unique<DesktopUrlOpener>("xdg-open", true));
    auto notes = std::make_unique<DesktopLocalNotifications>((dir / "n.json").string(),
                                                             std::make_unique<AbsentSink>());
    DesktopLocalNotifications* n = notes.get();
    LocalNotifications::setBackend(std::move(notes));
    auto banner = AdNetwork::instance().createAd(AdFormat::Banner, "b");
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 10; ++i)
            Services::update(1.0f / 60.0f);
        long before = counting::allocations.load();
        for (int i = 0; i < 300; ++i)
            Services::update(1.0f / 60.0f);
        EXPECT_EQ(counting::allocations.load() - before, 0) << "pass " << pass;
        LocalNotification later;
        later.id = 1;
        later.fireTimeUtc = Clock::utcNow().addDays(3);
        n->schedule(later);
    }
    banner.reset();
    Services::uninstall();
    Clock::clearFake();
    std::filesystem::remove_all(dir);
}

// A service asking for its host in play (a lookup retried every minute) finds no setting without
// allocating: the variable's name is built on the stack.
TEST(ServicesFrameAllocations, LookingUpAnUnsetSettingAllocatesNothing) {
    (void)Settings::has(settings::Offline); // the settings' first use makes their tables
    const long before = counting::allocations.load();
    const bool found = Settings::has(settings::RegionHost) || Settings::has(settings::MoreGamesHost);
    const std::string host = Settings::getString(settings::RegionHost);
    EXPECT_EQ(counting::allocations.load() - before, 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(host.empty());
}

// Sees each report: which event object it came in and whether it held what was asked.
class WatchingAnalytics final : public Analytics {
public:
    const AnalyticsEvent* last = nullptr;
    std::array<const AnalyticsEvent*, 16> seen{};
    size_t count = 0;

protected:
    void record(const AnalyticsEvent& event) override {
        last = &event;
        if (count < seen.size()) seen[count] = &event;
        ++count;
    }
};

// The service writes every report into the one event it keeps: once each kind has been made, reports of
// any kind and any number of parameters (within the ones made before) allocate nothing.
TEST(ServicesFrameAllocations, AReportReusesTheServicesEvent) {
    WatchingAnalytics a;
    a.spendVirtualCurrency("coins", "rainbow_shield", "500");
    a.logEvent("award_complete", {{"award", "Mission 12"}});
    a.setCurrentScreen("Play", "MenuPlay");
    a.earnVirtualCurrency("gems", "3");
    a.count = 0;
    const AnalyticsEvent award = {AnalyticsKind::Event, "award_complete", {{"award", "Mission 61"}}};
    const long before = counting::allocations.load();
    a.logEvent("award_complete", {{"award", "Mission 61"}});
    const bool awardHeld = *a.last == award;
    a.setCurrentScreen("Death", "MenuDeath");
    const bool screenHeld =
        a.last->kind == AnalyticsKind::Screen && a.last->text("screen_class") == "MenuDeath";
    a.logEvent("tutorial_begin");
    const bool emptied = a.last->params.empty() && a.last->name == "tutorial_begin";
    a.spendVirtualCurrency("gems", "resurrection", "2");
    const bool spendHeld = a.last->params.size() == 3 && a.last->text("item_name") == "resurrection";
    a.logEvent("new_highscore", {{"highscore", 12345}, {"note", "x"}});
    const bool numberHeld = a.last->number("highscore") == 12345 && a.last->text("note") == "x";
    EXPECT_EQ(counting::allocations.load() - before, 0);
    EXPECT_TRUE(awardHeld && screenHeld && emptied && spendHeld && numberHeld);
    ASSERT_EQ(a.count, 5u);
    EXPECT_TRUE(std::all_of(a.seen.begin(), a.seen.begin() + 5,
                            [&](const AnalyticsEvent* e) { return e == a.last; }));
}

// The game's backend writes a report's line without allocating once its first line is out, and the lines
// are the encoder's.
TEST(ServicesFrameAllocations, TheDesktopFileTakesAReportWithoutAllocating) {
    Clock::setFake({2026, 6, 15, 12, 0, 0, 0});
    TempFolder folder;
    const std::string path = folder.file("analytics.jsonl");
    {
        DesktopAnalytics a(path);
        a.logEvent("award_complete", {{"award", "Mission 1"}});
        const long before = counting::allocations.load();
        for (int i = 0; i < 20; ++i) {
            a.logEvent("award_complete", {{"award", "Mission 2"}, {"times", i}});
            a.setCurrentScreen("Play", "MenuPlay");
        }
        EXPECT_EQ(counting::allocations.load() - before, 0);
    }
    std::istringstream lines(TempFolder::read(path));
    std::string line;
    int n = 0;
    const AnalyticsEvent screen = {
        AnalyticsKind::Screen, "screen_view", {{"screen_name", "Play"}, {"screen_class", "MenuPlay"}}};
    for (std::getline(lines, line); std::getline(lines, line); ++n) {
        if (n % 2 == 1) {
            EXPECT_EQ(line, DesktopAnalytics::encode(screen, "2026-06-15 12:00:00"));
            continue;
        }
        const AnalyticsEvent award = {
            AnalyticsKind::Event, "award_complete", {{"award", "Mission 2"}, {"times", n / 2}}};
        EXPECT_EQ(line, DesktopAnalytics::encode(award, "2026-06-15 12:00:00"));
    }
    EXPECT_EQ(n, 40);
    Clock::clearFake();
}

} // namespace
