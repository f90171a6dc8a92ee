// The daily word panel: the word and its collected letters, the come-back sign, every reachable state of
// the five day tabs, the countdown to midnight and the mega gift box.
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/daily_task_panel.h"
#include "progression_ui/menu_missions.h"

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"

#include "tests/progression_ui/progression_screens.h"

namespace {

class DailyPanel : public ProgressionScreens {
protected:
    DailyTaskPanel* panel() { return menus().m_MenuMissions->getComponentInChildren<DailyTaskPanel>(true); }
    void openDaily() {
        openMissions();
        click("MenuMissions//DailyTask");
    }
    std::string label(int day) { return text("MenuMissions//Day" + std::to_string(day) + "/TabDayLabel"); }
    bool grey(int day) { return active("MenuMissions//DayTab" + std::to_string(day) + "/back"); }
};

TEST_F(DailyPanel, TheWordShowsItsCollectedLettersInUpperCaseShiftedByItsLength) {
    launch();
    DailyWord& w = DailyTaskManager::Manager->word();
    w.m_CurrentWord = "shark";
    w.m_WordLetterIndex = 2;
    openDaily();
    EXPECT_EQ(text("MenuMissions//wordBack"), "SHARK");
    EXPECT_EQ(text("MenuMissions//LettersLabel"), "SH");
    EXPECT_NEAR(panel()->wordBack->transform()->localPosition().x, 1580 - 150 * 5, 1e-3f);
    EXPECT_NEAR(panel()->LettersLabel->transform()->localPosition().x, 1580 - 150 * 5, 1e-3f);
    EXPECT_TRUE(active("MenuMissions//lettersHold"));
    EXPECT_FALSE(active("MenuMissions//tommorow"));

    // Today's word done: the letters are held and the come-back sign shows instead.
    while (DailyWord::SpawningLetters)
        DailyTaskManager::Manager->AwardLetter();
    panel()->UpdateLetters();
    EXPECT_FALSE(active("MenuMissions//lettersHold"));
    EXPECT_TRUE(active("MenuMissions//tommorow"));
}

TEST_F(DailyPanel, TheDayTabsFollowTheStreak) {
    launch();
    openDaily();
    struct Case {
        int c, s;
        const char* heading;
        const char* prize; // empty: hidden
        int picture;
        const char* labels[5];
        int greys; // day tabs 1..greys grey
        bool rewardShown;
    };
    const Case cases[] = {
        {0, 0, "WIN:", "500", 1, {"TODAY", "DAY 2", "DAY 3", "DAY 4", "DAY 5"}, 0, true},
        {1, 0, "WIN:", "750", 2, {"TODAY", "DAY 2", "DAY 3", "DAY 4", "DAY 5"}, 1, true},
        {1, 1, "WIN:", "750", 2, {"DAY 1", "TODAY", "DAY 3", "DAY 4", "DAY 5"}, 1, true},
        {2, 1, "WIN:", "1050", 3, {"DAY 1", "TODAY", "DAY 3", "DAY 4", "DAY 5"}, 2, true},
        {2, 2, "WIN:", "1050", 3, {"DAY 1", "DAY 2", "TODAY", "DAY 4", "DAY 5"}, 2, true},
        {3, 2, "WIN:", "1500", 4, {"DAY 1", "DAY 2", "TODAY", "DAY 4", "DAY 5"}, 3, true},
        {3, 3, "WIN:", "1500", 4, {"DAY 1", "DAY 2", "DAY 3", "TODAY", "DAY 5"}, 3, true},
        {4, 3, "WIN:", "", 5, {"DAY 1", "DAY 2", "DAY 3", "TODAY", "DAY 5"}, 4, true},
        {4, 4, "COME BACK AND WIN:", "", 5, {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "TODAY"}, 4, true},
        {5, 4, "COME BACK AND WIN:", "", 5, {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "TODAY"}, 4, false},
    };
    DailyWord& w = DailyTaskManager::Manager->word();
    for (const Case& k : cases) {
        w.CurrentDay = k.c;
        w.DaysSinceStarting = k.s;
        panel()->UpdateTabs();
        const std::string at = "c=" + std::to_string(k.c) + " s=" + std::to_string(k.s);
        EXPECT_EQ(text("MenuMissions//rewardHold/RewardTitleText"), k.heading) << at;
        EXPECT_EQ(active("MenuMissions//rewardHold/prizeText"), *k.prize != 0) << at;
        if (*k.prize) {
            EXPECT_EQ(text("MenuMissions//rewardHold/prizeText"), k.prize) << at;
        }
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(ui->find("MenuMissions//Reward" + std::to_string(n))->activeSelf(),
                      n == k.picture)
                << at << " picture " << n; // its own flag: the reward area itself may be hidden
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(label(n), k.labels[n - 1]) << at << " day " << n;
        for (int n = 1; n <= k.greys; ++n)
            EXPECT_TRUE(grey(n)) << at << " day tab " << n;
        for (int n = k.greys + 2; n <= 4; ++n) // the tab after the last grey one may be kept from before
            EXPECT_FALSE(grey(n)) << at << " day tab " << n;
        EXPECT_EQ(active("MenuMissions//rewardHold"), k.rewardShown) << at;
    }
}

TEST_F(DailyPanel, TheCountdownReadsTheTimeToMidnightOncePerSecond) {
    now = engine::DateTime{2026, 3, 10, 16, 54, 51, 0};
    launch();
    openDaily();
    EXPECT_EQ(text("MenuMissions//TimeRemainingLabel"), "07:05:09");
    engine::Clock::setFake(engine::DateTime{2026, 3, 10, 23, 59, 59, 0});
    harness->step(1);
    EXPECT_EQ(text("MenuMissions//TimeRemainingLabel"), "00:00:01");
}

TEST_F(DailyPanel, TheMegaBoxIsSpentOnlyWithItsPrizeAndTheBodyComesBack) {
    launch();
    SaveData::SetUnopenedMegaBoxes(2);
    openDaily();
    EXPECT_TRUE(active("MenuMissions//GiftBGAvailable"));
    EXPECT_FALSE(active("MenuMissions//GiftBGLocked"));
    EXPECT_EQ(text("MenuMissions//megaBoxText"), "2");

    // Without a gift box screen the tap opens nothing: the body stays and the box is not spent.
    menus().m_MenuGiftBox = nullptr;
    click("MenuMissions//GiftBGAvailable");
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 2);
    EXPECT_TRUE(active("MenuMissions/mainPanel"));

    // With one: the body hides while the box is up; opening does not spend it, paying the prize does.
    class Box final : public IMenuGiftBox {
    public:
        std::string type, prev;
        void SetType(const std::string& t) override { type = t; }
        void SetPreviousMenu(const std::string& p) override { prev = p; }
    };
    engine::GameObject* go = engine::GameObject::create("MenuGiftBox");
    Box* box = go->addComponent<Box>();
    box->Panel = go;
    menus().m_MenuGiftBox = box;
    click("MenuMissions//GiftBGAvailable");
    EXPECT_EQ(box->type, "Mega");
    EXPECT_EQ(box->prev, "daily");
    EXPECT_FALSE(active("MenuMissions/mainPanel"));
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 2);
    DailyWord::TakeMegaBox(); // the box's prize paid at the tap
    EXPECT_EQ(SaveData::UnopenedMegaBoxes(), 1);
    // Continue: the box closes and names the missions screen, which is already beneath it.
    menus().PopMenu(false);
    menus().DisplayMissionsMenu();
    harness->step(2);
    EXPECT_TRUE(active("MenuMissions/mainPanel"));
}

} // namespace
