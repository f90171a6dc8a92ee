// DailyWord: the rules of the daily word: the word of the day, the letters collected, the five-day streak
// and its rewards, the returning gift, and their saved state. It reads the date from engine::Clock only, so
// tests drive it with a fake clock.
//
// The game scene's DailyTaskManager (progression_ui) owns one, checks it every frame and places its next
// letter on the track; `Manager` points at it while it lives, for the HUD, the pause menu and the panel.
// Days are whole local dates (year included); every coin it pays is stored when paid, in one save with the
// state that says it was paid.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/slot.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

class DailyWord {
public:
    static constexpr std::array<int, 5> Rewards{500, 750, 1050, 1500, 0};
    static std::span<const std::string_view> Words(); // the 101 words, in order
    // Letters of the current word may be placed on the track (true at launch).
    static inline bool SpawningLetters = true;
    // The scene's daily word, none outside the game scene.
    static constexpr engine::SlotRef<DailyWord> Manager{};
    // Back to launch: letters allowed. Registered with the static-state registry.
    static void ResetStatics();
    static void registerStatics();

    // The coins for returning after `days` whole days away: nothing under 5.
    static int ReturningGift(int days);
    // A stored word the letters and textures can show: lower-case letters of the list, at most as long as
    // the list's longest word.
    static bool IsPlainWord(std::string_view word);

    // The gift box calls this when it pays the prize of a mega box opened from the daily word panel, before
    // its own save: the box is spent with its prize, never when it merely opens. Never below 0.
    static void TakeMegaBox();

    // What happened to a picked-up letter.
    enum class Award { Ignored, Letter, WordComplete };

    // The state, under the names the screens read.
    std::string m_CurrentWord;
    int m_WordLetterIndex = 0;
    int DaysSinceStarting = 0;
    int CurrentDay = 0;
    engine::DateTime DateOfMostRecentTaskComplete;
    engine::DateTime DateOfStartingTaskStreak;
    bool m_WordDirty = true;
    engine::DateTime TimeOfLastCheck;
    engine::DateTime NotificationsTimeHolder;

    // When the game scene starts: the stored state, the returning gift, the first checks.
    void Initialise();
    // Every frame: a new word once the word is done, a new day about every 11 seconds.
    void CheckForWordReset();
    void CheckForStreakReset();
    void ResetWord();
    // "CurrentWord", "CurrentDay", "NumLetters", "StartingDate"; the store is not flushed.
    void Save() const;
    // The runner picked up the letter on the track (the caller has taken the model away).
    Award AwardLetter();

    // The letters collected so far, lower case, as stored.
    std::string_view GetCurrentProgress() const;
    // The next letter to place, or 0 when there is none.
    char NextLetter() const;
    int GetCurrentDayIntoStreak() const { return DaysSinceStarting; }
    int GetDaysCompleted() const { return CurrentDay; }
    const std::string& GetCurrentWord() const { return m_CurrentWord; }
    int GetNumLettersCollected() const { return m_WordLetterIndex; }
    static bool WordAvailable() { return SpawningLetters; }
    bool LettersCollectedSinceLastCheck();

private:
    void restartStreak();
    void stampCheck();
};
