/*
 * Tests how the desktop notification service keeps its schedule and how the Android bridge answers
 * on the desktop. The schedule tests build a service from a JSON path in a temporary folder and a
 * fake sink, drive it at fixed times, then look at the file, the log and the list of sent entries.
 * A second service opened on the same path plays the part of the next run. The bridge tests put
 * recording backends behind the static notification and address calls, so the fixture installs
 * them before a test and takes them out after it.
 */
#include "engine/services/notifications.h"

#include "tests/support/temp_folder.h"

#include "engine/core/log.h"
#include "engine/services/android_bridge.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

using namespace engine;

namespace {

// A notification service that takes what it is given, or is not there.
class FakeSink final : public NotificationSink {
public:
    explicit FakeSink(bool up, std::vector<LocalNotification>* sent) : m_up(up), m_sent(sent) {}
    bool available() override { return m_up; }
    bool send(const LocalNotification& n) override {
        m_sent->push_back(n);
        return true;
    }

private:
    bool m_up;
    // Not owned. The test declares the list before the service, so it outlives the sink that
    // points to it.
    std::vector<LocalNotification>* m_sent;
};

// A fixed noon that the tests pass to update, so no delivery hangs on the real clock.
const DateTime kNow{2026, 6, 15, 12, 0, 0, 0};

// Builds an entry due inSeconds after kNow. An id of 0 asks schedule to pick one. The quotes in
// the text send the entry through JSON escaping.
LocalNotification reminder(int id, int64_t inSeconds, std::string title = "Come back") {
    LocalNotification n;
    n.id = id;
    n.fireTimeUtc = kNow.addSeconds(inSeconds);
    n.title = std::move(title);
    n.text = "Coins are waiting \"now\"";
    n.channel = "Daily";
    return n;
}

TEST(DesktopNotificationsTest, TheScheduleLivesInTheFileAcrossRuns) {
    TempFolder dir;
    std::string path = dir.file("notifications.json");
    std::vector<LocalNotification> sent;
    {
        DesktopLocalNotifications n(path, std::make_unique<FakeSink>(true, &sent));
        EXPECT_EQ(n.schedule(reminder(5, 3600)), 5);
        int picked = n.schedule(reminder(0, 7200, "Picked"));
        EXPECT_NE(picked, 5);
        n.schedule(reminder(9, 60));
        n.cancel(9);
        EXPECT_EQ(n.scheduled().size(), 2u);
    }
    DesktopLocalNotifications again(path, std::make_unique<FakeSink>(true, &sent));
    ASSERT_EQ(again.scheduled().size(), 2u);
    EXPECT_EQ(again.scheduled()[0], reminder(5, 3600));
    again.cancelAll();
    // The service before it is still alive here, so the empty result shows that cancelAll writes
    // the file at once and does not leave it to the destructor.
    DesktopLocalNotifications third(path, std::make_unique<FakeSink>(true, &sent));
    EXPECT_TRUE(third.scheduled().empty());
}

// Entry 1 is due at 10 seconds and entry 2 at 100. The update at 0 delivers nothing, the one at
// exactly 10 delivers entry 1, and the one at 11 must not deliver it again.
TEST(DesktopNotificationsTest, DueEntriesAreDeliveredOnceAndLeaveTheSchedule) {
    TempFolder dir;
    std::vector<LocalNotification> sent;
    DesktopLocalNotifications n(dir.file("notifications.json"), std::make_unique<FakeSink>(true, &sent));
    n.schedule(reminder(1, 10));
    n.schedule(reminder(2, 100));
    std::vector<int> received;
    ScopedConnection c = n.onReceived.connect([&](const LocalNotification& r) { received.push_back(r.id); });
    n.update(kNow);
    EXPECT_TRUE(sent.empty());
    n.update(kNow.addSeconds(10));
    n.update(kNow.addSeconds(11));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 1);
    EXPECT_EQ(received, std::vector<int>{1});
    EXPECT_EQ(n.scheduled().size(), 1u);
}

// The entry is due from the first update on, but the sink is unavailable. It has to survive all
// 200 updates, with one warning in total rather than one per update.
TEST(DesktopNotificationsTest, WithoutAServiceEntriesStayInTheFileAndOneLineSaysSo) {
    TempFolder dir;
    std::string path = dir.file("notifications.json");
    std::vector<LocalNotification> sent;
    DesktopLocalNotifications n(path, std::make_unique<FakeSink>(false, &sent));
    n.schedule(reminder(1, 0));
    LogCapture log;
    for (int i = 0; i < 200; ++i)
        n.update(kNow.addSeconds(i));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(n.scheduled().size(), 1u);
    EXPECT_NE(TempFolder::read(path).find("Come back"), std::string::npos);
}

TEST(DesktopNotificationsTest, NoSessionBusMeansTheDbusSinkIsUnavailable) {
    const char* keepBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* keepRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copies the values now, since the pointers from getenv may not stay valid after setenv or
    // unsetenv. Later the pointers only tell whether a variable was set.
    std::string bus = keepBus ? keepBus : "", runtime = keepRuntime ? keepRuntime : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime", 1);
    auto sink = makeDbusNotificationSink();
    EXPECT_FALSE(sink->available());
    if (keepBus) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    if (keepRuntime)
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(DesktopNotificationsTest, ADamagedFileIsKeptUntilTheNextWrite) {
    TempFolder dir;
    std::string path = dir.write("notifications.json", "{ not json");
    std::vector<LocalNotification> sent;
    // The capture starts before the service is built, because the file is read in the constructor.
    LogCapture log;
    DesktopLocalNotifications n(path, std::make_unique<FakeSink>(true, &sent));
    EXPECT_TRUE(n.scheduled().empty());
    EXPECT_EQ(TempFolder::read(path), "{ not json");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

TEST(DesktopNotificationsTest, AWrongEntryIsSkippedWithOneLineAndKeptInTheFile) {
    const std::string good =
        R"({"id":5,"fireTimeUtc":"2026-06-15 13:00:00","title":"Come back","text":"t","channel":"Daily"})";
    // Each entry spoils one thing: a field, the id, or the entry being an object at all.
    // 2147483648 is one more than a 32-bit int holds, and 18446744073709551615 is the largest
    // unsigned 64-bit number, which plain narrowing would turn into -1.
    const char* wrong[] = {
        R"({"id":"seven","fireTimeUtc":"2026-06-15 13:00:00"})",
        R"({"id":7,"fireTimeUtc":"2026-06-15 13:00:00","title":5})",
        R"({"id":7,"fireTimeUtc":12})",
        R"({"id":7,"fireTimeUtc":"99999999999-01-01 00:00:00"})",
        R"({"id":7,"fireTimeUtc":"2026-06-15 13:00:00","style":"big"})",
        R"({"id":2147483648,"fireTimeUtc":"2026-06-15 13:00:00"})",
        R"({"id":18446744073709551615,"fireTimeUtc":"2026-06-15 13:00:00"})",
        R"({"id":-3,"fireTimeUtc":"2026-06-15 13:00:00"})",
        R"({"id":1e20,"fireTimeUtc":"2026-06-15 13:00:00"})",
        R"({"fireTimeUtc":"2026-06-15 13:00:00"})",
        R"("a text")",
    };
    for (const char* entry : wrong) {
        SCOPED_TRACE(entry);
        TempFolder dir;
        // The wrong entry stands in front of the good one, so reading must carry on past it to
        // find id 5.
        std::string path =
            dir.write("notifications.json", std::string(R"({"scheduled":[)") + entry + "," + good + "]}");
        std::vector<LocalNotification> sent;
        LogCapture log;
        auto n = std::make_unique<DesktopLocalNotifications>(path, std::make_unique<FakeSink>(true, &sent));
        ASSERT_EQ(n->scheduled().size(), 1u);
        EXPECT_EQ(n->scheduled()[0].id, 5);
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
        // The game cancels everything at start and schedules on leaving: the entry it could not read stays.
        n->cancelAll();
        n->schedule(reminder(0, 60));
        const nlohmann::json file = nlohmann::json::parse(TempFolder::read(path));
        const auto& list = file.at("scheduled");
        EXPECT_EQ(list.size(), 2u);
        EXPECT_NE(std::find(list.begin(), list.end(), nlohmann::json::parse(entry)), list.end())
            << file.dump();
        // The new service has read the file before the assignment destroys the old one, so it sees
        // what cancelAll and schedule wrote themselves.
        n = std::make_unique<DesktopLocalNotifications>(path, std::make_unique<FakeSink>(true, &sent));
        EXPECT_EQ(n->scheduled().size(), 1u) << "the new reminder, and the kept entry skipped again";
    }
}

TEST(DesktopNotificationsTest, TheLargestIdIsReadAndANewIdIsStillFree) {
    TempFolder dir;
    std::string path = dir.write("notifications.json",
                                 R"({"scheduled":[{"id":2147483647,"fireTimeUtc":"2026-06-15 13:00:00"}]})");
    std::vector<LocalNotification> sent;
    DesktopLocalNotifications n(path, std::make_unique<FakeSink>(true, &sent));
    ASSERT_EQ(n.scheduled().size(), 1u);
    // The largest int is taken, so picking the highest id plus one would overflow.
    const int picked = n.schedule(reminder(0, 60));
    EXPECT_GT(picked, 0);
    EXPECT_NE(picked, 2147483647);
}

TEST(DesktopNotificationsTest, OnlyARegularFileIsRead) {
    TempFolder dir;
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait without
    // end.
    ASSERT_EQ(::mkfifo(dir.file("fifo.json").c_str(), 0600), 0);
    // Valid JSON followed by as many spaces as the limit has bytes, which makes it 16 bytes too
    // long. Size alone is the reason to refuse it.
    const std::string big = dir.write(
        "big.json", R"({"scheduled":[]})" + std::string(DesktopLocalNotifications::MAX_FILE_BYTES, ' '));
    for (const std::string& path : {dir.file("fifo.json"), big}) {
        SCOPED_TRACE(path);
        std::vector<LocalNotification> sent;
        LogCapture log;
        DesktopLocalNotifications n(path, std::make_unique<FakeSink>(true, &sent)); // a FIFO hung here
        EXPECT_TRUE(n.scheduled().empty());
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    }
}

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto n = std::make_unique<RecordingLocalNotifications>();
        // Taken before the move, which leaves n empty. The backend slot owns the object from then
        // on, so the pointer must not be used once TearDown has replaced it.
        m_notes = n.get();
        LocalNotifications::setBackend(std::move(n));
        auto u = std::make_unique<RecordingUrlOpener>();
        m_urls = u.get();
        UrlOpener::setBackend(std::move(u));
    }
    void TearDown() override {
        LocalNotifications::setBackend(nullptr);
        UrlOpener::setBackend(nullptr);
        Settings::reset();
    }
    RecordingLocalNotifications* m_notes = nullptr;
    RecordingUrlOpener* m_urls = nullptr;
};

TEST_F(AndroidBridgeTest, DesktopTableAnswersAndRefuses) {
    ScopedSetting own(settings::PackageId, "com.tibbetrun.game");
    // The blank after the comma is not part of the second name. Names match whole, so com.other,
    // the start of both, is not installed.
    ScopedSetting others(settings::AndroidInstalledPackages, "com.other.one, com.other.two");
    ScopedSetting sdk(settings::AndroidSdkInt, "23");
    RecordingAndroidBridge bridge;
    EXPECT_TRUE(bridge.isPackageInstalled("com.tibbetrun.game"));
    EXPECT_TRUE(bridge.isPackageInstalled("com.other.two"));
    EXPECT_FALSE(bridge.isPackageInstalled("com.other"));
    EXPECT_EQ(bridge.sdkInt(), 23);

    BridgeResult r = bridge.call("com.nobody.Class", "method");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no class"), std::string::npos);
    r = bridge.call(android_bridge::PluginClass, "noSuchMethod");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no method"), std::string::npos);
    EXPECT_FALSE(bridge.call(android_bridge::PluginClass, "startNotification", {BridgeValue{int64_t{1}}}).ok);

    // The five-argument form takes id, title, text, delay in seconds and channel, and answers with
    // the id.
    r = bridge.call(android_bridge::PluginClass, "startNotification",
                    {BridgeValue{int64_t{7}}, BridgeValue{std::string("Title")},
                     BridgeValue{std::string("Text")}, BridgeValue{int64_t{3600}},
                     BridgeValue{std::string("Daily")}});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.asInt(), 7);
    ASSERT_EQ(m_notes->scheduled().size(), 1u);
    EXPECT_EQ(m_notes->scheduled()[0].channel, "Daily");
    // The game's own form names the local fire time in seconds since 1970.
    const DateTime fire = Clock::now().addSeconds(7200);
    r = bridge.call(android_bridge::PluginClass, "startNotification",
                    {BridgeValue{int64_t{8}}, BridgeValue{std::to_string(fire.toEpochSeconds())},
                     BridgeValue{std::string("Title")}, BridgeValue{std::string("Text")}});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(m_notes->scheduled().size(), 2u);
    // The argument is a local time and the entry is kept in UTC, so the offset comes off: two
    // hours east of UTC, 7200 seconds are subtracted.
    EXPECT_EQ(m_notes->scheduled()[1].fireTimeUtc.toEpochSeconds(),
              fire.toEpochSeconds() - Clock::utcOffsetSeconds());

    EXPECT_TRUE(
        bridge.call(android_bridge::PluginClass, "openStoreToApp", {BridgeValue{std::string("com.a.b")}}).ok);
    ASSERT_EQ(m_urls->opened().size(), 1u);
    EXPECT_NE(m_urls->opened()[0].find("?id=com.a.b"), std::string::npos);
    // Queries and refused calls are recorded too: three package checks, one sdkInt, three refused
    // calls and three that succeeded.
    EXPECT_EQ(bridge.calls().size(), 10u);
}

TEST(NullAndroidBridgeTest, EveryCallIsAnErrorAndNoPackageIsInstalled) {
    NullAndroidBridge bridge;
    EXPECT_FALSE(bridge.call(android_bridge::PluginClass, "openStoreToApp").ok);
    EXPECT_FALSE(bridge.isPackageInstalled("com.tibbetrun.game"));
}

} // namespace
