// The daily word's rules on a fake clock and a store that survives restarts: the word and its letters, the
// five-day streak and its rewards, the returning gift, the day check, and stored values gone wrong.
#include "foundation/save_data.h"
#include "progression/daily_word.h"
#include "progression/daily_word_hooks.h"
#include "progression/mission.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/slot.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using engine::Clock;
using engine::DateTime;
using engine::Prefs;

namespace {

// Each call becomes one entry of title and text joined by a bar, so a single string comparison
// checks both. Letter notices carry no text and are just counted. The lists are not cleared by a
// relaunch, so a test that restarts the game sees the sum of all its launches unless it clears
// them itself.
struct RecordingHooks : DailyWordHooks {
    std::vector<std::string> boxes, notices;
    int letterNotices = 0;
    void ShowMessageBox(std::string_view title, std::string_view message) override {
        boxes.push_back(std::string(title) + "|" + std::string(message));
    }
    void SendLetterNotification() override { ++letterNotices; }
    void SendNotification(std::string_view title, std::string_view text) override {
        notices.push_back(std::string(title) + "|" + std::string(text));
    }
};

// Each test gets its own store file, fake clock and recorded hooks, and drives the game through
// launch(), kill() and quit(). Those replace the word object, so a test must go through the member
// after a restart and not keep an old pointer to it.
class DailyWordTest : public ::testing::Test {
protected:
    std::string path;
    RecordingHooks hooks;
    // Borrowed: the analytics backend owns the recorder, and the pointer is good until TearDown
    // replaces that backend.
    engine::RecordingAnalytics* analytics = nullptr;
    std::unique_ptr<DailyWord> word;

    // Clock, seed, hooks, analytics and store must all be in place before launch(), because
    // Initialise reads the date and the stored values, draws a word and can already show a gift
    // box.
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time from opening one
        // another's file.
        path = (std::filesystem::temp_directory_path() /
                ("daily_word_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        // A file left by an earlier run that ended early would otherwise make the fresh-store
        // expectations fail.
        std::filesystem::remove(path);
        engine::Random::seed(7);
        // Tuesday 10 March 2026, 09:00. The dates written out in the tests below are counted from
        // this day.
        Clock::setFake(DateTime{2026, 3, 10, 9, 0, 0, 0});
        engine::Slot<DailyWordHooks>::install(&hooks);
        auto rec = std::make_unique<engine::RecordingAnalytics>();
        // The raw pointer has to be taken before the move hands the recorder over.
        analytics = rec.get();
        engine::Analytics::setBackend(std::move(rec));
        Prefs::openSqlite(path);
        launch();
    }
    void TearDown() override {
        // The word goes first, while its hooks, store and clock still exist. The store then leaves
        // the file before the file is removed, and the statics are cleared last so the next test
        // starts from nothing.
        word.reset();
        engine::Slot<DailyWordHooks>::reset();
        engine::Analytics::setBackend(nullptr);
        Prefs::useMemory();
        std::filesystem::remove(path);
        Clock::clearFake();
        DailyWord::ResetStatics();
        Mission::ResetStatics();
        SaveData::ResetCaches();
    }
    // The game starting on the store as it stands in the file.
    void launch() {
        // The caches are dropped first, so that what follows reads the store and not values held
        // from the previous launch. The missions are loaded before the word is built, and the
        // word's statics are cleared just before its constructor and Initialise run.
        SaveData::ResetCaches();
        Mission::ResetStatics();
        Mission::LoadAll();
        Mission::UpdateCurrentMissionSet();
        DailyWord::ResetStatics();
        word = std::make_unique<DailyWord>();
        word->Initialise();
    }
    // The process dies: whatever was not flushed is lost.
    void kill() {
        // Switching to the memory store lets go of the open file without a save, and reopening it
        // shows what had really reached it. The clock, the hooks and the recorded events carry on
        // across the restart.
        Prefs::useMemory();
        Prefs::openSqlite(path);
        launch();
    }
    // A clean quit: the store is flushed first.
    void quit() {
        // Coins are handed to the store before the store is flushed; in the other order they would
        // miss the flush.
        SaveData::SaveCoins();
        Prefs::save();
        kill();
    }
    static void advance(int64_t seconds) { Clock::advanceFake(seconds); }
    static void setNow(const DateTime& t) { Clock::setFake(t); }
    // Plays the frame loop's check for a while, past the 11-second interval.
    void checkAfter(int64_t seconds) {
        // With 11 or more seconds the check is due; tests pass a smaller number to show that it is
        // not.
        advance(seconds);
        word->CheckForWordReset();
    }
    // Picks up every letter of today's word.
    DailyWord::Award collectWord() {
        // The result is that of the last pickup, WordComplete when the word was finished here. If
        // no letters are flowing the loop is skipped and Ignored comes back. The letter test in
        // the loop also ends it should the word run out while the flag is still set.
        DailyWord::Award last = DailyWord::Award::Ignored;
        while (DailyWord::SpawningLetters && word->NextLetter() != 0)
            last = word->AwardLetter();
        return last;
    }
    // The next morning at nine, with the frame loop's check.
    void nextMorning() {
        // date() drops the time of day, so 10 March 09:00 becomes 11 March 00:00 and then 09:00,
        // whatever hour the test had reached. The jump is far beyond the 11 seconds, so the check
        // is due.
        DateTime t = Clock::now().addDays(1).date();
        t.hour = 9;
        setNow(t);
        word->CheckForWordReset();
    }
    // Counts over the whole test, relaunches included.
    int events(std::string_view name) const {
        int n = 0;
        for (const auto& e : analytics->events())
            n += e.name == name;
        return n;
    }
};

bool inList(const std::string& w) {
    for (std::string_view s : DailyWord::Words())
        if (s == w) return true;
    return false;
}

TEST_F(DailyWordTest, AFreshStoreDrawsAWordWithLettersFlowingAndPaysNoGift) {
    EXPECT_EQ(DailyWord::Words().size(), 101u);
    EXPECT_TRUE(inList(word->m_CurrentWord)) << word->m_CurrentWord;
    EXPECT_EQ(word->m_WordLetterIndex, 0);
    EXPECT_EQ(word->CurrentDay, 0);
    EXPECT_EQ(word->DaysSinceStarting, 0);
    EXPECT_TRUE(DailyWord::SpawningLetters);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(word->NextLetter(), word->m_CurrentWord[0]);
    EXPECT_EQ(word->GetCurrentProgress(), "");
}

TEST_F(DailyWordTest, LettersCountOneByOneAndTheLastPaysTheDayOnceAcrossAKill) {
    const std::string w = word->m_CurrentWord;
    // The first letter is taken by hand so that its own result and notice can be seen before
    // collectWord() takes the rest.
    ASSERT_EQ(word->AwardLetter(), DailyWord::Award::Letter);
    EXPECT_EQ(word->GetCurrentProgress(), w.substr(0, 1));
    EXPECT_EQ(hooks.letterNotices, 1);
    EXPECT_EQ(collectWord(), DailyWord::Award::WordComplete);
    // The last letter sends the completion notice in place of a letter notice, so a five-letter
    // word gives four letter notices and one completion.
    EXPECT_EQ(hooks.letterNotices, static_cast<int>(w.size()) - 1);
    EXPECT_EQ(hooks.notices, (std::vector<std::string>{"Daily Task Complete|500 coin reward!"}));
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_FALSE(DailyWord::SpawningLetters);
    EXPECT_EQ(word->CurrentDay, 1);
    EXPECT_EQ(word->AwardLetter(), DailyWord::Award::Ignored); // nothing left to count
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_EQ(analytics->events().back().name, "daily_word");
    EXPECT_EQ(analytics->events().back().text("completed"), "Day_1");

    // Killed at once: the coins and the finished day were stored with the last letter.
    kill();
    // No save is called between the last letter and kill(), so these values can come only from
    // what the pickup itself stored.
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_EQ(word->CurrentDay, 1);
    EXPECT_FALSE(DailyWord::SpawningLetters); // the next word waits for tomorrow
    EXPECT_TRUE(inList(word->m_CurrentWord));
    EXPECT_EQ(word->AwardLetter(), DailyWord::Award::Letter) << "a held word still counts a stray pickup";
}

TEST_F(DailyWordTest, FiveDaysInARowPayTheStreakThenAMegaBoxAndTheSixthDayStartsAgain) {
    // Coins for each day of the streak. The running total goes 500, 1250, 2300, 3800 and stays at
    // 3800 on the fifth day, whose reward is the box.
    const std::vector<int> paid{500, 750, 1050, 1500, 0};
    int coins = 0;
    for (int day = 0; day < 5; ++day) {
        // The first day's word was already drawn by the launch in SetUp.
        if (day > 0) nextMorning();
        ASSERT_TRUE(DailyWord::SpawningLetters) << "day " << day;
        EXPECT_EQ(word->DaysSinceStarting, day);
        ASSERT_EQ(collectWord(), DailyWord::Award::WordComplete);
        coins += paid[static_cast<size_t>(day)];
        EXPECT_EQ(SaveData::Coins(), coins) << "day " << day;
        quit(); // and a restart the same day between each
        // The finished day must survive the restart, and relaunching on the same date must not
        // start the letters again.
        EXPECT_EQ(word->CurrentDay, day + 1);
        EXPECT_FALSE(DailyWord::SpawningLetters);
    }
    EXPECT_EQ(hooks.notices.size(), 4u) << "the fifth day has no drop-down";
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 1);
    EXPECT_EQ(analytics->events().back().text("completed"), "Day_5");
    // The box is also reported as a currency spend of 750 on a gift_box, although the coin total
    // did not move.
    bool spent = false;
    for (const auto& e : analytics->events())
        spent |= e.kind == engine::AnalyticsKind::SpendCurrency && e.text("item_name") == "gift_box" &&
                 e.text("value") == "750";
    EXPECT_TRUE(spent);

    // After the fifth day the streak wraps: day and start return to 0 and the payment to 500, for
    // a total of 4300.
    nextMorning();
    EXPECT_EQ(word->CurrentDay, 0);
    EXPECT_EQ(word->DaysSinceStarting, 0);
    EXPECT_TRUE(DailyWord::SpawningLetters);
    EXPECT_EQ(collectWord(), DailyWord::Award::WordComplete);
    EXPECT_EQ(SaveData::Coins(), coins + 500);
}

TEST_F(DailyWordTest, MidnightDrawsANewWordAndAMissedDayRestartsTheStreak) {
    ASSERT_EQ(collectWord(), DailyWord::Award::WordComplete);
    // Still the same date, so this check stamps the time and leaves the finished word held.
    setNow(DateTime{2026, 3, 10, 23, 59, 55, 0});
    word->CheckForWordReset();
    EXPECT_FALSE(DailyWord::SpawningLetters);
    const std::string held = word->m_CurrentWord;
    checkAfter(11); // 00:00:06 on day 2
    EXPECT_TRUE(DailyWord::SpawningLetters);
    EXPECT_EQ(word->DaysSinceStarting, 1);
    EXPECT_EQ(word->CurrentDay, 1);

    // Day 2's word left unfinished: after the next midnight the streak restarts with a new word.
    word->AwardLetter();
    // One letter was taken, so the word is begun but not done. Eleven seconds from 23:59:58 is
    // 00:00:09 on 12 March.
    setNow(DateTime{2026, 3, 11, 23, 59, 58, 0});
    word->CheckForWordReset();
    checkAfter(11);
    // CurrentDay was 1 from the first finished word. It falls to 0 and the start date moves to 12
    // March, the day of the new word.
    EXPECT_EQ(word->CurrentDay, 0);
    EXPECT_EQ(word->DaysSinceStarting, 0);
    EXPECT_EQ(word->m_WordLetterIndex, 0);
    EXPECT_TRUE(DailyWord::SpawningLetters);
    EXPECT_EQ(word->DateOfStartingTaskStreak.date(), (DateTime{2026, 3, 12, 0, 0, 0, 0}));
}

TEST_F(DailyWordTest, TheDayCheckRunsOnlyAfterElevenSeconds) {
    const std::string first = word->m_CurrentWord;
    setNow(DateTime{2026, 3, 10, 23, 59, 55, 0});
    word->CheckForWordReset(); // stamps 23:59:55
    // Midnight has passed, but the interval since the stamp is 10 seconds, so the old stamp must
    // stay.
    setNow(DateTime{2026, 3, 11, 0, 0, 5, 0});
    word->CheckForWordReset(); // 10 s: not yet
    EXPECT_EQ(word->TimeOfLastCheck, (DateTime{2026, 3, 10, 23, 59, 55, 0}));
    // One more second makes exactly 11, which is enough: the bound is inclusive.
    checkAfter(1);
    EXPECT_EQ(word->TimeOfLastCheck, (DateTime{2026, 3, 11, 0, 0, 6, 0}));
    EXPECT_EQ(Prefs::getString("TimeOfLastCheck"), "2026-03-11 00:00:06");
}

TEST_F(DailyWordTest, AClockSetBackOrADaylightSavingChangeRunsTheCheckAgain) {
    // The clock set back a day after a check: the check runs at once and stamps the new time.
    setNow(DateTime{2026, 3, 9, 9, 0, 30, 0});
    word->CheckForWordReset();
    EXPECT_EQ(word->TimeOfLastCheck, (DateTime{2026, 3, 9, 9, 0, 30, 0}));
    checkAfter(5);
    EXPECT_EQ(word->TimeOfLastCheck, (DateTime{2026, 3, 9, 9, 0, 30, 0})) << "and waits its 11 s again";

    // Autumn: 02:59:50 falls back to 02:00 the same night; same date, so no new word.
    setNow(DateTime{2026, 10, 25, 2, 59, 50, 0});
    word->CheckForWordReset();
    const std::string w = word->m_CurrentWord;
    setNow(DateTime{2026, 10, 25, 2, 0, 0, 0});
    word->CheckForWordReset();
    EXPECT_EQ(word->m_CurrentWord, w);
    EXPECT_EQ(word->TimeOfLastCheck, (DateTime{2026, 10, 25, 2, 0, 0, 0}));
    // Spring: 01:59:59 jumps to 03:00:00; an hour passed on the same date.
    setNow(DateTime{2027, 3, 28, 1, 59, 59, 0});
    word->CheckForWordReset();
    const std::string w2 = word->m_CurrentWord;
    setNow(DateTime{2027, 3, 28, 3, 0, 0, 0});
    word->CheckForWordReset();
    EXPECT_EQ(word->m_CurrentWord, w2);
}

TEST_F(DailyWordTest, TheSameDateAYearLaterIsANewDay) {
    const std::string w = word->m_CurrentWord;
    // A letter is taken so that an index of 0 afterwards proves a reset. Comparing just day and
    // month, or the day of the year, would see no change here.
    word->AwardLetter();
    setNow(DateTime{2027, 3, 10, 9, 0, 0, 0});
    word->CheckForWordReset();
    EXPECT_EQ(word->m_WordLetterIndex, 0);
    EXPECT_EQ(word->DateOfStartingTaskStreak.year, 2027);
}

TEST_F(DailyWordTest, AStreakStartedMoreThanNineDaysBackRestarts) {
    collectWord();
    collectWord();
    Prefs::setInt("CurrentDay", 2);
    Prefs::setString("StartingDate", "2026-02-26 09:00:00"); // 12 days back
    // The last check is one minute before the launch, which rules out a returning gift and leaves
    // the old start date as the thing under test.
    Prefs::setString("TimeOfLastCheck", "2026-03-10 08:59:00");
    // Without this flush kill() would throw the edited values away.
    Prefs::save();
    kill();
    EXPECT_EQ(word->CurrentDay, 0);
    EXPECT_TRUE(DailyWord::SpawningLetters);
    EXPECT_EQ(word->DateOfStartingTaskStreak.date(), (DateTime{2026, 3, 10, 0, 0, 0, 0}));
}

TEST_F(DailyWordTest, TheReturningGiftFollowsItsTableOncePerAbsence) {
    struct Case {
        int daysAway;
        int gift;
    };
    int coins = 0;
    // The cases sit at the table's edges: the last day without a gift, the first with one, the
    // last below the top amount, the top, and far past it. They run on one store and one advancing
    // clock, so coins add up to 0, 750, 3250, 6250 and 9250.
    for (Case c : {Case{4, 0}, Case{5, 750}, Case{12, 2500}, Case{13, 3000}, Case{40, 3000}}) {
        hooks.boxes.clear();
        checkAfter(11); // the frame loop's check stamps the time
        // The absence is measured from the stored check time, so the stamp must be flushed before
        // the clock moves.
        quit();
        advance(int64_t{c.daysAway} * 86400);
        kill(); // launched again after the absence
        coins += c.gift;
        EXPECT_EQ(SaveData::Coins(), coins) << c.daysAway;
        if (c.gift == 0) {
            EXPECT_TRUE(hooks.boxes.empty());
            continue;
        }
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0], "DOLPHIN'S REWARD!|You have been awarded " + std::to_string(c.gift) +
                                      " coins for returning!");
        kill(); // killed at once and launched again: paid once, and kept
        EXPECT_EQ(SaveData::Coins(), coins) << c.daysAway;
        EXPECT_EQ(hooks.boxes.size(), 1u);
    }
    // Four of the five absences pay, and the extra relaunch after each payment adds no event.
    EXPECT_EQ(events("notification_reward"), 4);
}

TEST_F(DailyWordTest, StoredValuesOutOfRangeAreBroughtBack) {
    // expectDay is compared only when the stored word is kept; a replaced word is checked for a
    // letter index of 0 alone.
    struct Case {
        const char* word;
        int day, letters;
        bool keepsWord;
        int expectDay, expectLetters;
    };
    // A day of 9 comes back as 5 and -2 as 0. For a five-letter word 99 letters become 4, not 5,
    // so one letter is still left to pick up. Words of the wrong shape are replaced and their
    // letter count dropped.
    for (Case c :
         {Case{"shark", 9, 3, true, 5, 3}, Case{"shark", -2, 99, true, 0, 4},
          Case{"shark", 1, -5, true, 1, 0}, Case{"box", 0, 1, false, 0, 0}, Case{"SHARK", 0, 0, false, 0, 0},
          Case{"sh ark", 0, 0, false, 0, 0}, Case{"dolphinsharkwhale", 0, 2, false, 0, 0}}) {
        Prefs::setString("CurrentWord", c.word);
        Prefs::setInt("CurrentDay", c.day);
        Prefs::setInt("NumLetters", c.letters);
        // Start and last check lie on the launch day, so neither a day change nor a gift can
        // disturb the values being tested.
        Prefs::setString("StartingDate", "2026-03-10 08:00:00");
        Prefs::setString("TimeOfLastCheck", "2026-03-10 08:59:59");
        Prefs::save();
        // The capture must be open before kill(), since the warnings are logged while the relaunch
        // reads the store.
        engine::LogCapture log;
        kill();
        EXPECT_EQ(word->m_CurrentWord == c.word, c.keepsWord) << c.word;
        EXPECT_TRUE(inList(word->m_CurrentWord) || word->m_CurrentWord == c.word) << c.word;
        if (c.keepsWord) {
            EXPECT_EQ(word->CurrentDay, c.expectDay) << c.word << c.day;
            EXPECT_EQ(word->m_WordLetterIndex, c.expectLetters) << c.word << c.letters;
        } else {
            EXPECT_EQ(word->m_WordLetterIndex, 0);
        }
        EXPECT_GE(log.count(engine::LogLevel::Warning), 1u);
        // Whatever was stored, a pickup counts within the word.
        word->AwardLetter();
        EXPECT_LE(word->GetCurrentProgress().size(), word->m_CurrentWord.size());
    }
}

TEST_F(DailyWordTest, UnreadableStoredDatesReadAsNowWithOneWarningEach) {
    Prefs::setString("TimeOfLastCheck", "10/03/2026 9h");
    Prefs::setString("StartingDate", "");
    Prefs::save();
    engine::LogCapture log;
    kill();
    // One warning for each of the two keys. Reading both as the current time means no absence,
    // hence no gift box, and a streak that starts today.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("TimeOfLastCheck"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(word->DateOfStartingTaskStreak.date(), (DateTime{2026, 3, 10, 0, 0, 0, 0}));
}

} // namespace
