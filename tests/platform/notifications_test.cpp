// Local reminders: what is scheduled when the game goes away, in local and UTC time, and cancelled when it
// returns.
#include "platform_fixture.h"

#include "platform/notifications_manager.h"

#include "engine/prefs/prefs.h"
#include "engine/services/settings.h"

#include "tests/support/scoped_time_zone.h"

using Reminders = ZXPlugins::NotificationsManager;

// Fixes the local time and reads back what the manager hands to the recording notification
// service. The tests pause or resume the manager directly and compare fire times in UTC.
class NotificationsTest : public PlatformTest {
protected:
    // The base SetUp is not called, since it would only boot an engine with the default clock that
    // this Boot replaces.
    void SetUp() override {
        // Monday 15:00 local, two hours ahead of UTC.
        Boot(engine::HarnessOptions{.now = {2026, 6, 15, 15, 0, 0, 0}});
        // The offset is set after Boot, whose options give a time but no zone. From here 15:00
        // local is 13:00 UTC.
        engine::Clock::setFake({2026, 6, 15, 15, 0, 0, 0}, 2 * 3600);
    }
    engine::RecordingLocalNotifications& rec() { return *h().services().notifications; }
    Reminders* Manager() { return Reminders::Instance(); }
    // Keyed by channel, so two reminders on one channel would collapse into the later one. Tests
    // that look for duplicates must count rec().scheduled() itself.
    std::map<std::string, engine::DateTime> Scheduled() {
        std::map<std::string, engine::DateTime> out;
        for (const auto& n : rec().scheduled())
            out[n.channel] = n.fireTimeUtc;
        return out;
    }
};

TEST_F(NotificationsTest, GoingAwayOnAMondaySchedulesTheThreeRemindersInUtc) {
    Reminders* m = Manager();
    // Channels are registered when the manager is made, before anything is scheduled. There are
    // four although this Monday needs only three reminders.
    ASSERT_EQ(rec().channels().size(), 4u);
    m->OnApplicationPause(true);
    const auto s = Scheduled();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s.at("ThreeDaily"), (engine::DateTime{2026, 6, 18, 8, 0, 0, 0})); // Thursday 10:00 local
    EXPECT_EQ(s.at("Weekly"), (engine::DateTime{2026, 6, 22, 8, 0, 0, 0}));     // next Monday 10:00
    EXPECT_EQ(s.at("Monthly"), (engine::DateTime{2026, 7, 15, 8, 0, 0, 0}));    // thirty days on
    // The ids are kept twice, in the static list and in the preferences, so that a later start can
    // still cancel reminders this one left behind.
    EXPECT_EQ(Reminders::NotificationIDS().Count(), 3u);
    EXPECT_NE(engine::Prefs::getString("ZXNotificationIDs"), "[]");
    for (const auto& n : rec().scheduled()) {
        EXPECT_EQ(n.colour, "4A8AFF");
        EXPECT_EQ(n.style, 2);
        EXPECT_FALSE(n.title.empty());
    }

    // Away twice without coming back: still one of each.
    m->OnApplicationPause(true);
    // The raw list is counted here, because the map from Scheduled() would hide a second reminder
    // on the same channel.
    EXPECT_EQ(rec().scheduled().size(), 3u);
    EXPECT_EQ(Reminders::NotificationIDS().Count(), 3u);

    // One arrives while the game runs; then the game returns and every reminder goes.
    ASSERT_TRUE(rec().deliver(rec().scheduled().front().id));
    EXPECT_TRUE(m_log.contains("Notification Received Callback"));
    m->OnApplicationPause(false);
    EXPECT_TRUE(rec().scheduled().empty());
    EXPECT_EQ(Reminders::NotificationIDS().Count(), 0u);
    EXPECT_EQ(engine::Prefs::getString("ZXNotificationIDs"), "[]");
    // cancelAll has to be the last call, so nothing is scheduled again after the game has
    // returned.
    EXPECT_EQ(rec().calls().back().what, "cancelAll");
}

TEST_F(NotificationsTest, RemindersOverAClockChangeFireAtTenOnTheLocalClock) {
    struct Case {
        engine::DateTime goingAway; // a Monday, 15:00 local
        // These are UTC times. Ten o'clock in London is 10:00 UTC in winter and 09:00 UTC in
        // summer, so the offset must be that of the day the reminder fires, not of the day the
        // game was left.
        engine::DateTime threeDaily, weekly, monthly;
    };
    const std::vector<Case> cases = {
        // Clocks go forward on Sunday 28 March: the week and the month later are summer time (UTC+1).
        {{2027, 3, 22, 15, 0, 0, 0},
         {2027, 3, 25, 10, 0, 0, 0},
         {2027, 3, 29, 9, 0, 0, 0},
         {2027, 4, 21, 9, 0, 0, 0}},
        // Clocks go back on Sunday 31 October: the three days are still summer time, the rest winter.
        {{2027, 10, 25, 15, 0, 0, 0},
         {2027, 10, 28, 9, 0, 0, 0},
         {2027, 11, 1, 10, 0, 0, 0},
         {2027, 11, 24, 10, 0, 0, 0}},
    };
    // A machine without the zone data would give wrong times for reasons outside the game, so the
    // test is skipped there and not failed.
    if (!ScopedTimeZone::available("Europe/London"))
        GTEST_SKIP() << "no tzdata for Europe/London in /usr/share/zoneinfo: daylight saving untested";
    ScopedTimeZone tz("Europe/London");
    for (const Case& c : cases) {
        Boot(engine::HarnessOptions{.now = c.goingAway});
        // The fixed offset used in SetUp would be the same before and after the change of clocks.
        // This call takes the offset from the zone set above.
        engine::Clock::setFakeInLocalZone(c.goingAway);
        Manager()->OnApplicationPause(true);
        const auto s = Scheduled();
        ASSERT_EQ(s.size(), 3u) << c.goingAway.toString();
        EXPECT_EQ(s.at("ThreeDaily").toString(), c.threeDaily.toString());
        EXPECT_EQ(s.at("Weekly").toString(), c.weekly.toString());
        EXPECT_EQ(s.at("Monthly").toString(), c.monthly.toString());
    }
}

TEST_F(NotificationsTest, MutedNothingIsScheduled) {
    // The stored 0 is tried as well, to show that the value of the setting decides and not its
    // presence.
    for (const auto& [stored, schedules] : std::vector<std::pair<int, bool>>{{1, false}, {0, true}}) {
        Boot(engine::HarnessOptions{.now = {2026, 6, 15, 15, 0, 0, 0}});
        // Stored after Boot and before the manager is first made, so it counts whether the manager
        // reads it when made or when paused.
        engine::Prefs::setInt("ZXNotificationMute", stored);
        Manager()->OnApplicationPause(true);
        EXPECT_EQ(!rec().scheduled().empty(), schedules) << stored;
    }
}

TEST_F(NotificationsTest, TheDailyReminderThatHasPassedGoesToTomorrow) {
    Reminders* m = Manager();
    // The loaded list takes the place of the default texts, which is why only one reminder is left
    // below. Type 9 matches no known kind and is passed over without stopping the rest.
    m->LoadNotificationsFrom(R"({"Items":[{"header":"Daily","message":"Spin!","type":0},)"
                             R"({"header":"Odd","message":"never","type":9}]})");
    m->OnApplicationPause(true);
    const auto s = Scheduled();
    ASSERT_EQ(s.size(), 1u);
    // At 15:00 today's 00:05 is long past, so the reminder moves to 16 June 00:05 local. Two hours
    // less makes 15 June 22:05 UTC.
    EXPECT_EQ(s.at("Daily"), (engine::DateTime{2026, 6, 15, 22, 5, 0, 0})); // 00:05 local on Tuesday
}

TEST_F(NotificationsTest, StartingCancelsWhatWasLeftAndChannelsAreNotRegisteredTwice) {
    // One channel exists before the manager starts. It may add only the missing three, giving four
    // and not five.
    engine::LocalNotifications::instance().registerChannel({"Weekly", "Weekly", "Weekly", 4});
    Reminders::NotificationIDS().Add(41);
    // Leaves id 41 as an earlier run would have: in the stored list, with no manager made yet.
    Reminders::SaveNotificationIDS();
    Manager();
    EXPECT_EQ(rec().channels().size(), 4u);
    bool cancelled41 = false;
    // The whole call log is searched, since the order of this cancel among the other start-up
    // calls does not matter.
    for (const auto& c : rec().calls())
        cancelled41 = cancelled41 || (c.what == "cancel" && c.notification.id == 41);
    EXPECT_TRUE(cancelled41);
}

TEST(NotificationTexts, EmojiWordsAreCutOnOldPhones) {
    // The cut runs from the emoji to the next space and leaves both spaces around it. In the next
    // case the exclamation mark is joined to the emoji and goes with it.
    EXPECT_EQ(Reminders::StripEmoji("Spin now \xF0\x9F\x8E\x81 for gems"), "Spin now  for gems");
    EXPECT_EQ(Reminders::StripEmoji("Go\xF0\x9F\x8E\x89!"), "Go");
    EXPECT_EQ(Reminders::StripEmoji("Hello friend"), "Hello friend");
}

TEST_F(NotificationsTest, OnOldPhonesTheTextsLoseTheirEmoji) {
    for (const auto& [level, allowed] :
         std::vector<std::pair<std::string, bool>>{{"22", false}, {"23", true}}) {
        Boot(engine::HarnessOptions{.now = {2026, 6, 15, 15, 0, 0, 0}});
        // The level must be set before the manager is made, and it lasts for one pass of the loop.
        engine::ScopedSetting sdk(engine::settings::AndroidSdkInt, level);
        Reminders* m = Manager();
        EXPECT_EQ(m->allowEmojis, allowed) << level;
        m->LoadNotificationsFrom(
            R"({"Items":[{"header":"Hello \ud83d\ude00 friend","message":"Hi","type":1}]})");
        EXPECT_EQ(m->notificationDictionary[1][0].header,
                  allowed ? "Hello \xF0\x9F\x98\x80 friend" : "Hello  friend")
            << level;
    }
}
