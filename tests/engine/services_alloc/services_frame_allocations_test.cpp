#include "support/counting_allocator.h"

#include "engine/core/clock.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace
