/*
 * Draws the daily word, the five-day reward row, the mega box button and the countdown to
 * midnight. UpdateLetters and UpdateTabs read DailyWord::Manager and SaveData afresh and set the
 * widgets from them, keeping no copy of the progress. The frame update touches only the countdown,
 * so a change in the word, the day or the box count shows only after one of those two runs.
 * GiftClick hands over to the menu manager to open a box.
 */
#include "progression_ui/daily_task_panel.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/save_data.h"
#include "progression/daily_word.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cctype>
#include <cstdio>
#include <string>

using engine::Vec3;

namespace {

// A reference with no live object is skipped, here and in the two label helpers, so callers can
// set widgets without checking each one first.
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}
// Equal text is not set again, so repeated refreshes leave an unchanged label alone.
void setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}
void showLabel(const engine::Ref<engine::Label>& label, bool on) {
    if (engine::Label* l = label.get()) l->gameObject()->setActive(on);
}
std::string dayName(int n) {
    return "DAY " + std::to_string(n);
}

} // namespace

void DailyTaskPanel::RewardTab::SetAsTodayIncomplete() {
    setText(TabDayLabel, "TODAY");
}
void DailyTaskPanel::RewardTab::SetAsIncomplete(std::string_view day) {
    if (TabDayLabel) setText(TabDayLabel, day);
}
void DailyTaskPanel::RewardTab::SetAsComplete(std::string_view day) {
    setText(TabDayLabel, day);
}
void DailyTaskPanel::DayTab::GreyOut() {
    show(back, true);
}
void DailyTaskPanel::DayTab::UnGreyOut() {
    show(back, false);
}

// Takes a day from 1 to 5 and does not check it; reward(n) has the same rule. dayTab(n) covers
// only days 1 to 4 and gives null for day 5.
DailyTaskPanel::RewardTab& DailyTaskPanel::tab(int n) {
    RewardTab* tabs[] = {&Day1, &Day2, &Day3, &Day4, &Day5};
    return *tabs[n - 1];
}
DailyTaskPanel::DayTab* DailyTaskPanel::dayTab(int n) {
    DayTab* tabs[] = {&DayTab1, &DayTab2, &DayTab3, &DayTab4};
    return n >= 1 && n <= 4 ? tabs[n - 1] : nullptr;
}
DailyTaskPanel::RewardImage& DailyTaskPanel::reward(int n) {
    RewardImage* r[] = {&Reward1, &Reward2, &Reward3, &Reward4, &Reward5};
    return *r[n - 1];
}

void DailyTaskPanel::Start() {
    if (engine::Button* gift = GiftBGAvailable.get())
        m_giftClick = gift->onClick.connect([this] { GiftClick(); });
}

// The argument is ignored, so the tabs are redrawn both when focus is gained and when it is lost.
// The pause handler works the same way.
void DailyTaskPanel::OnApplicationFocus(bool) {
    UpdateTabs();
}
void DailyTaskPanel::OnApplicationPause(bool) {
    UpdateTabs();
}

void DailyTaskPanel::UpdateLetters() {
    // Set on each call as the starting point; ConstructWord shifts a copy of it, so the offset
    // does not build up from one refresh to the next.
    originalWordPos = Vec3(1580, -162, 0);
    if (DailyWord::SpawningLetters) {
        showLabel(LettersLabel, true);
        show(lettersHold, true);
        show(tommorow, false);
        ConstructWord();
    } else {
        showLabel(LettersLabel, false);
        show(lettersHold, false);
        show(tommorow, true);
    }
}

void DailyTaskPanel::ConstructWord() {
    const DailyWord* word = DailyWord::Manager;
    std::string upper = word ? word->m_CurrentWord : std::string();
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Vec3 pos = originalWordPos;
    // Each letter moves the word 150 to the left: five letters put x at 1580 - 750 = 830.
    for (size_t i = 0; i < upper.size(); ++i)
        pos.x -= 150;
    if (LettersLabel) LettersLabel->transform()->setLocalPosition(pos);
    if (wordBack) wordBack->transform()->setLocalPosition(pos);
    setText(wordBack, upper);
    // A negative index counts as 0 before the cast, which would otherwise turn it into a huge
    // size. With the word "house" and an index of 2, wordBack shows "HOUSE" and LettersLabel shows
    // "HO" at the same position.
    const size_t collected = word ? static_cast<size_t>(std::max(0, word->m_WordLetterIndex)) : 0;
    setText(LettersLabel, upper.substr(0, std::min(collected, upper.size())));
}

// Rebuilds the reward row from two numbers: c, the word's CurrentDay, and s, its
// DaysSinceStarting. Days up to c are handled by the first loop and the later ones by the second.
// With c = 1 and s = 0, day 1 reads "TODAY" and is greyed, reward 2 is shown with "750", and days
// 2 to 5 keep their day names. Without a word both numbers are 0, which draws the row as on the
// first day.
void DailyTaskPanel::UpdateTabs() {
    const DailyWord* word = DailyWord::Manager;
    const int c = word ? word->CurrentDay : 0;
    const int s = word ? word->DaysSinceStarting : 0;
    for (int n = 1; n <= 5; ++n)
        show(reward(n).parent, false);
    showLabel(prizeText, true);
    show(rewardHold, true);
    setText(RewardTitleText, "WIN:");
    setText(prizeText, "500");

    bool allDone = false;
    // Each pass overrides the one before, so the last day decides the reward and the prize: for c
    // = 2, day 1 turns reward 2 on, then day 2 turns it off, turns reward 3 on and leaves "1050".
    for (int n = 1; n <= c && n <= 5; ++n) {
        if (n <= 4) {
            if (n >= 2) show(reward(n).parent, false);
            show(reward(n + 1).parent, true);
            setText(RewardTitleText, "COME BACK AND WIN:");
            if (n == 1) setText(prizeText, "750");
            if (n == 2) setText(prizeText, "1050");
            if (n == 3) setText(prizeText, "1500");
            if (n == 4) showLabel(prizeText, false);
            if (s == n - 1)
                tab(n).SetAsTodayIncomplete();
            else
                tab(n).SetAsIncomplete(dayName(n));
            // The null check is not needed here, since n is between 1 and 4 in this branch.
            dayTab(n)->GreyOut();
        } else {
            if (s == 4) {
                // Day 5 is reached and is also today, so the whole reward area is hidden; on a
                // later day it stays visible.
                tab(5).SetAsTodayIncomplete();
                show(rewardHold, false);
            } else {
                tab(5).SetAsIncomplete("DAY 5");
            }
            allDone = true;
        }
    }
    if (!allDone) {
        for (int k = c + 1; k <= 5; ++k) {
            if (k == 1) {
                setText(RewardTitleText, "WIN:");
                tab(1).SetAsTodayIncomplete();
                show(reward(1).parent, true);
                dayTab(1)->UnGreyOut();
            } else if (s == k - 1) {
                tab(k).SetAsTodayIncomplete();
                // Reward 5 needs no call here: to reach k = 5, c must be at most 4, and for c = 4
                // the first loop has already shown it.
                if (k <= 4) show(reward(k).parent, true);
            } else {
                setText(RewardTitleText, "WIN:");
                tab(k).SetAsIncomplete(dayName(k));
                if (DayTab* d = dayTab(k)) d->UnGreyOut();
            }
        }
    }

    const int boxes = SaveData::UnopenedMegaBoxes();
    if (boxes >= 1) {
        show(GiftBGLocked, false);
        setText(megaBoxText, std::to_string(boxes));
        if (GiftBGAvailable) GiftBGAvailable->gameObject()->setActive(true);
    } else {
        show(GiftBGLocked, true);
        if (GiftBGAvailable) GiftBGAvailable->gameObject()->setActive(false);
    }
}

void DailyTaskPanel::GiftClick() {
    // The checks come before the panel is hidden, so a click that cannot open a box leaves the
    // screen as it was.
    if (SaveData::UnopenedMegaBoxes() <= 0) return;
    NMenuManager* manager = NMenuManager::Manager;
    // Without a gift box to show, the body stays: nothing would bring it back.
    if (!manager || !manager->m_MenuGiftBox) return;
    show(MissionsMainPanel, false);
    // The count goes down when the box pays its prize (DailyWord::TakeMegaBox), in the save of that prize.
    manager->PushGiftBoxMenu(true, "Mega", "daily");
}

void DailyTaskPanel::Update() {
    const engine::DateTime now = engine::Clock::now();
    // Runs from 86400 at midnight down to 1, so the label starts a day at "24:00:00". A value of
    // 3725 gives "01:02:05".
    const int64_t left = now.date().addDays(1).toEpochSeconds() - now.toEpochSeconds();
    const int seconds = static_cast<int>(left % 60);
    // Skips the formatting on frames where the seconds digit pair has not changed. Only that pair
    // is compared, so after a jump of exactly one minute the label catches up at the next second.
    if (seconds == m_PreviousSecond) return;
    m_PreviousSecond = seconds;
    std::snprintf(m_countdown, sizeof m_countdown, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                  static_cast<int>(left % 3600 / 60), seconds);
    setText(TimeRemainingLabel, m_countdown);
}
