#include "progression/daily_word.h"

#include "foundation/editor_debug.h"
#include "foundation/save_data.h"
#include "progression/daily_word_hooks.h"
#include "progression/mission.h"
#include "progression/wallet.h"

#include "engine/core/random.h"
#include "engine/core/static_state.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <string>

using engine::Clock;
using engine::DateTime;
using engine::Prefs;

namespace {

constexpr std::array<std::string_view, 101> WORDS{
    "gem",    "sea",    "wet",    "ice",    "cod",    "eel",    "fun",    "ray",    "jet",    "fish",
    "swim",   "dash",   "race",   "fast",   "surf",   "ramp",   "jump",   "dive",   "city",   "park",
    "cold",   "life",   "ship",   "bass",   "crab",   "clam",   "kelp",   "orca",   "boat",   "cart",
    "play",   "pets",   "wave",   "road",   "ride",   "cave",   "rail",   "reef",   "seal",   "over",
    "snail",  "keep",   "flip",   "spin",   "ring",   "tail",   "bags",   "rush",   "water",  "coins",
    "boost",  "shark",  "score",  "board",  "quick",  "crash",  "super",  "award",  "prize",  "coral",
    "algae",  "conch",  "slide",  "ocean",  "bonus",  "speed",  "oyster", "power",  "scales", "squid",
    "whale",  "disco",  "magic",  "stand",  "worms",  "swing",  "under",  "point",  "crazy",  "sweet",
    "laugh",  "break",  "quest",  "dream",  "dance",  "dress",  "title",  "waves",  "magnet", "turtle",
    "pirate", "spring", "cactus", "sponge", "shrimp", "salmon", "urchin", "walrus", "island", "dolphin",
    "harpoon"};

constexpr int SECONDS_PER_DAY = 86400;
// The day check runs once more than this many whole seconds have passed since the last one.
constexpr int64_t CHECK_INTERVAL_SECONDS = 10;
// A streak whose first day lies further back than this cannot still be running.
constexpr int LONGEST_STREAK_SPAN = 9;

int64_t secondsBetween(const DateTime& from, const DateTime& to) {
    return to.toEpochSeconds() - from.toEpochSeconds();
}

// Whole local dates apart: midnight to midnight, so the hour of either moment does not count.
int64_t datesBetween(const DateTime& from, const DateTime& to) {
    return (to.date().toEpochSeconds() - from.date().toEpochSeconds()) / SECONDS_PER_DAY;
}

bool sameDate(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// A stored date and time; missing reads as now, unreadable text (a changed date format, a damaged store) too,
// with a warning naming the key.
DateTime storedDate(const char* key) {
    const DateTime now = Clock::now();
    if (!Prefs::hasKey(key)) return now;
    const std::string text = Prefs::getString(key, "");
    DateTime parsed;
    if (DateTime::parse(text, parsed)) return parsed;
    EditorDebug::LogWarning("DailyTaskManager: \"{0}\" holds \"{1}\", which is no date; read as now", key,
                            text);
    return now;
}

size_t longestWord() {
    size_t n = 0;
    for (std::string_view w : WORDS)
        n = std::max(n, w.size());
    return n;
}

bool letterOfTheList(char c) {
    for (std::string_view w : WORDS)
        if (w.find(c) != std::string_view::npos) return true;
    return false;
}

} // namespace

std::span<const std::string_view> DailyWord::Words() {
    return WORDS;
}

void DailyWord::ResetStatics() {
    SpawningLetters = true;
}

void DailyWord::registerStatics() {
    engine::StaticState::add("DailyWord", &DailyWord::ResetStatics);
}

int DailyWord::ReturningGift(int days) {
    if (days < 5) return 0;
    if (days <= 12) return days * 250 - 500;
    return 3000;
}

void DailyWord::TakeMegaBox() {
    const int boxes = SaveData::UnopenedMegaBoxes();
    if (boxes > 0) SaveData::SetUnopenedMegaBoxes(boxes - 1);
}

bool DailyWord::IsPlainWord(std::string_view word) {
    if (word.empty() || word.size() > longestWord()) return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return c >= 'a' && c <= 'z' && letterOfTheList(c); });
}

void DailyWord::Initialise() {
    const DateTime now = Clock::now();
    TimeOfLastCheck = storedDate("TimeOfLastCheck");
    NotificationsTimeHolder = TimeOfLastCheck;
    const int64_t away = secondsBetween(NotificationsTimeHolder, now) / SECONDS_PER_DAY;
    const int days = static_cast<int>(std::clamp<int64_t>(away, -1, 1000000));
    EditorDebug::Log("DailyTaskManager: last check {0}, now {1}, {2} days",
                     NotificationsTimeHolder.toString(), now.toString(), days);
    const int gift = ReturningGift(days);

    m_WordLetterIndex = Prefs::getInt("NumLetters", 0);
    m_CurrentWord = Prefs::getString("CurrentWord", "");
    CurrentDay = Prefs::getInt("CurrentDay", 0);
    DateOfStartingTaskStreak = storedDate("StartingDate");
    // The stored values index the rewards and the word: anything out of range is brought back into it, and a
    // word the letters cannot show is drawn again by the first check.
    if (CurrentDay < 0 || CurrentDay > static_cast<int>(Rewards.size())) {
        EditorDebug::LogWarning("DailyTaskManager: stored day {0} is out of range", CurrentDay);
        CurrentDay = std::clamp(CurrentDay, 0, static_cast<int>(Rewards.size()));
    }
    if (!m_CurrentWord.empty() && !IsPlainWord(m_CurrentWord)) {
        EditorDebug::LogWarning(
            "DailyTaskManager: stored word \"{0}\" is not a word of the list; drawing another",
            m_CurrentWord);
        m_CurrentWord.clear();
    }
    const int lastIndex = m_CurrentWord.empty() ? 0 : static_cast<int>(m_CurrentWord.size()) - 1;
    if (m_WordLetterIndex < 0 || m_WordLetterIndex > lastIndex) {
        EditorDebug::LogWarning("DailyTaskManager: stored letter count {0} is out of range",
                                m_WordLetterIndex);
        m_WordLetterIndex = std::clamp(m_WordLetterIndex, 0, lastIndex);
    }

    CheckForWordReset();
    CheckForStreakReset();

    if (gift > 0) {
        // Paid with the stamp that says it was paid, in one save: a quit or a kill after this neither loses
        // the coins nor pays them again at the next launch.
        DailyWordHooks::seam().ShowMessageBox(
            "DOLPHIN'S REWARD!", "You have been awarded " + std::to_string(gift) + " coins for returning!");
        // Its own event reports it, not the earn report.
        Wallet::Give({Currency::Coins, gift, {}, false}, [&] {
            engine::Analytics::instance().logEvent("notification_reward", {{"coins", std::to_string(gift)}});
            stampCheck();
            Save();
        });
    }
}

void DailyWord::CheckForWordReset() {
    if (m_CurrentWord.empty()) {
        ResetWord();
        return;
    }
    const DateTime now = Clock::now();
    const int64_t span = secondsBetween(TimeOfLastCheck, now);
    // A last check in the future means the clock was set back: check now rather than wait for it.
    if (span >= 0 && span <= CHECK_INTERVAL_SECONDS) return;
    if (!sameDate(now, TimeOfLastCheck)) {
        ResetWord();
        CheckForStreakReset();
    }
    stampCheck();
}

void DailyWord::stampCheck() {
    TimeOfLastCheck = Clock::now();
    Prefs::setString("TimeOfLastCheck", TimeOfLastCheck.toString());
}

void DailyWord::CheckForStreakReset() {
    const int64_t k = datesBetween(DateOfStartingTaskStreak, Clock::now());
    // A first day more than nine days back, or after today (the clock was set back), is no running streak.
    if (k < 0 || k > LONGEST_STREAK_SPAN) {
        restartStreak();
        return;
    }
    DaysSinceStarting = static_cast<int>(k);
    if (DaysSinceStarting > CurrentDay) {
        restartStreak();
    } else if (DaysSinceStarting < CurrentDay) {
        SpawningLetters = false;
    } else if (DaysSinceStarting >= static_cast<int>(Rewards.size())) {
        restartStreak();
    }
}

void DailyWord::restartStreak() {
    CurrentDay = 0;
    DateOfStartingTaskStreak = Clock::now();
    ResetWord();
    CheckForStreakReset();
}

void DailyWord::ResetWord() {
    SaveData::SetShowingNewDailyMissionTag(true);
    m_CurrentWord =
        std::string(WORDS[static_cast<size_t>(engine::Random::range(0, static_cast<int>(WORDS.size())))]);
    m_WordLetterIndex = 0;
    SpawningLetters = true;
    CheckForStreakReset();
    Save();
}

void DailyWord::Save() const {
    Prefs::setString("CurrentWord", m_CurrentWord);
    Prefs::setInt("CurrentDay", CurrentDay);
    Prefs::setInt("NumLetters", m_WordLetterIndex);
    Prefs::setString("StartingDate", DateOfStartingTaskStreak.toString());
}

DailyWord::Award DailyWord::AwardLetter() {
    // A pickup with no letter left to count (the word is done or was never drawn) counts nothing.
    if (m_CurrentWord.empty() || m_WordLetterIndex < 0 ||
        m_WordLetterIndex >= static_cast<int>(m_CurrentWord.size()))
        return Award::Ignored;
    Mission::AddProgressToMissions(MissionType::CollectLetters, 1.0f);
    m_WordDirty = true;
    ++m_WordLetterIndex;
    if (m_WordLetterIndex < static_cast<int>(m_CurrentWord.size())) {
        DailyWordHooks::seam().SendLetterNotification();
        return Award::Letter;
    }

    Mission::AddProgressToMissions(MissionType::DailyTask, 1.0f);
    m_CurrentWord.clear();
    m_WordLetterIndex = 0;
    SpawningLetters = false;
    DateOfMostRecentTaskComplete = Clock::now();
    const int day = std::clamp(CurrentDay, 0, static_cast<int>(Rewards.size()) - 1);
    const int reward = Rewards[static_cast<size_t>(day)];
    // The reward and the day that says it was paid reach the file together; the daily word's own event
    // reports it, not the earn report.
    Wallet::Give({Currency::Coins, reward, {}, false, true}, [&] {
        EditorDebug::Log("Current Day = {0}", CurrentDay);
        if (CurrentDay < 4) {
            DailyWordHooks::seam().SendNotification("Daily Task Complete",
                                                    std::to_string(reward) + " coin reward!");
        } else {
            Mission::AddProgressToMissions(MissionType::BuyGiftBox, 1.0f);
            Mission::AddProgressToMissions(MissionType::SpendCoins,
                                           static_cast<float>(SaveData::GiftBoxCost));
            engine::Analytics::instance().spendVirtualCurrency("coins", "gift_box",
                                                               std::to_string(SaveData::GiftBoxCost));
            SaveData::SetUnopenedMegaBoxes(SaveData::UnopenedMegaBoxes() + 1);
        }
        ++CurrentDay;
        engine::Analytics::instance().logEvent("daily_word",
                                               {{"completed", "Day_" + std::to_string(CurrentDay)}});
        Save();
    });
    return Award::WordComplete;
}

std::string_view DailyWord::GetCurrentProgress() const {
    const size_t n =
        static_cast<size_t>(std::clamp(m_WordLetterIndex, 0, static_cast<int>(m_CurrentWord.size())));
    return std::string_view(m_CurrentWord).substr(0, n);
}

char DailyWord::NextLetter() const {
    if (m_WordLetterIndex < 0 || m_WordLetterIndex >= static_cast<int>(m_CurrentWord.size())) return 0;
    return m_CurrentWord[static_cast<size_t>(m_WordLetterIndex)];
}

bool DailyWord::LettersCollectedSinceLastCheck() {
    const bool dirty = m_WordDirty;
    m_WordDirty = false;
    return dirty;
}
