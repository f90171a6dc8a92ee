// The HUD during a run: drop-downs, the consumable buttons while the runner dies, the tutorial's prompts
// and arrow through a whole tutorial, and labels written only when their value changes.
#include "tests/menus/in_run/flow/in_run_fixture.h"

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch.h"
#include "engine/ui/label.h"

#include <cmath>
#include <vector>

namespace {

// The switch from the first drop-down to the second is pinned between two frame counts, one just
// before it and one just after.
TEST_F(InRunTest, ADropDownWithoutADescriptionShowsItsTitleAndQueuedOnesFollowEachOther) {
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
    manager().SendNotification("you got a gift box!", "");
    // Sent while the first is still waiting or showing, so it has to queue. The count checked
    // below is 1 because the drop-down on screen is no longer part of the queue.
    manager().SendNotification("Mission Complete", "Collect 100 coins");
    harness->step(2);
    EXPECT_EQ(text("MenuPlay/NotificationObject/NotificationDescription"), "you got a gift box!");
    EXPECT_EQ(hud().QueuedNotifications(), 1u);
    // 3.6 * 60 is 216 and 3 are taken off, so 213 frames pass here. With the 2 above that makes
    // 215, when the first drop-down must still be up; the 4 frames further on reach 219, when the
    // second must have replaced it.
    harness->step(static_cast<int>(3.6 * 60) - 3);
    EXPECT_EQ(text("MenuPlay/NotificationObject/NotificationDescription"), "you got a gift box!");
    harness->step(4);
    EXPECT_EQ(text("MenuPlay/NotificationObject/NotificationDescription"), "Collect 100 coins");
}

TEST_F(InRunTest, TheHeadStartAndTheRocketDoNothingOnceTheRunnerIsDown) {
    ASSERT_TRUE(boot());
    SaveData::SetSuperBoost(3);
    SaveData::SetDeathRocket(2);
    ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
    harness->step(5);
    // Two presses inside the debounce spend one head start.
    hud().SuperBoostButtonOnClick();
    // Pressed again with no frame stepped in between. The stock goes from 3 to 2, not to 1, and
    // the level stops at 1.
    hud().SuperBoostButtonOnClick();
    EXPECT_EQ(SaveData::SuperBoost(), 2);
    EXPECT_EQ(TempData::SuperBoostLevel, 1);
    // The boost has to be over before the runner's death is tested; otherwise a refused press
    // could be put down to a boost still in progress.
    ASSERT_TRUE(until([] { return !TempData::IsSuperBoosting && TempData::SuperBoostTime <= 0; }, 60 * 30));
    // No input is sent, so the run goes on untouched until the runner dies. The pointer is tested
    // first because there may be no player yet.
    ASSERT_TRUE(until([] {
        return GamePlayer::m_GamePlayer && GamePlayer::m_GamePlayer->currentPlayerState == PlayerState::Dead;
    }));
    // Read after the death, so the checks compare with what is left at that moment and not with
    // the amounts set at the start.
    const int boosts = SaveData::SuperBoost(), rockets = SaveData::DeathRocket();
    hud().SuperBoostButtonOnClick();
    hud().DeathRocketButtonOnClick();
    EXPECT_EQ(SaveData::SuperBoost(), boosts) << "a press during the death animation spends nothing";
    EXPECT_EQ(SaveData::DeathRocket(), rockets);
    EXPECT_FALSE(TempData::ShouldDeathRocket);
}

TEST_F(InRunTest, AWholeTutorialPromptsEachSwipeAndTheArrowTurnsWithThePrompt) {
    fixtureLevel = false;
    tutorialDone = false;
    ASSERT_TRUE(boot());
    ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
    // One distinct state of the prompt as a player would see it: its words, whether the arrow is
    // visible and the arrow's z angle in degrees.
    struct Seen {
        std::string text;
        bool arrow;
        float angle;
    };
    std::vector<Seen> seen;
    engine::UiDriver ui;
    // The limit of 7200 frames keeps a tutorial that gets stuck from hanging the test; the last
    // check tells the two endings apart.
    for (int f = 0; f < 60 * 120 && !TempData::ShowEndTutorial; ++f) {
        harness->step(1);
        engine::GameObject* tut = ui.find("MenuPlay/tutorial");
        engine::GameObject* arrow = ui.find("MenuPlay/tutArrow");
        // Frames without a visible panel record nothing and send no gesture either.
        if (!tut || !arrow || !tut->activeSelf()) continue;
        const std::string t = ui.text("MenuPlay/tutorial/tutorialText");
        const float angle = arrow->transform()->localEulerAngles().z;
        // A new entry is made only on a change. The angle counts only while the arrow is visible
        // and has turned by more than 1 degree, so a hidden arrow that moves adds nothing.
        if (seen.empty() || seen.back().text != t || seen.back().arrow != arrow->activeSelf() ||
            (arrow->activeSelf() && std::fabs(seen.back().angle - angle) > 1)) {
            seen.push_back({t, arrow->activeSelf(), angle});
        }
        // Answer the prompt the way it asks, again now and then until the tutorial lets the runner on.
        if (f % 20 == 0) {
            // The current frame has already been stepped, so the gesture is set for the next one.
            const int64_t at = harness->frame() + 1;
            const engine::Vec2 screen = harness->screenSize();
            // The gesture comes from the words of the prompt: "Swipe Left To Move!" holds "Left"
            // and gets a left swipe. A prompt with none of these words, such as "Collect Coins!",
            // gets no input.
            if (t.find("Left") != std::string::npos)
                harness->input().swipe(at, engine::SwipeGesture::Left, screen);
            if (t.find("Right") != std::string::npos)
                harness->input().swipe(at, engine::SwipeGesture::Right, screen);
            if (t.find("Up") != std::string::npos)
                harness->input().swipe(at, engine::SwipeGesture::Up, screen);
            if (t.find("Down") != std::string::npos)
                harness->input().swipe(at, engine::SwipeGesture::Down, screen);
            if (t.find("Double Tap") != std::string::npos) harness->input().doubleTap(at, screen);
        }
    }
    // Gives the first entry whose text matches exactly, or null if that prompt never appeared. The
    // pointer stays valid because nothing is added to seen after the loop.
    auto find = [&](const std::string& t) -> const Seen* {
        for (const Seen& s : seen)
            if (s.text == t) return &s;
        return nullptr;
    };
    const Seen* left = find("Swipe Left To Move!");
    const Seen* right = find("Swipe Right!");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->arrow);
    // Half a turn can be read back as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(left->angle), 180, 1);
    EXPECT_TRUE(right->arrow) << "the arrow turns with the prompt";
    EXPECT_NEAR(right->angle, 0, 1);
    EXPECT_NE(find("Swipe Up To\nJump!"), nullptr);
    // Joins the whole sequence for the failure message, for example "Swipe Right! [arrow] | ".
    std::string all;
    for (const Seen& s : seen)
        all += s.text + (s.arrow ? " [arrow]" : "") + " | ";
    EXPECT_NE(find("Swipe Down To Dive!"), nullptr)
        << all << " state " << static_cast<int>(TempData::GameState);
    const Seen* coins = find("Collect Coins!");
    // This prompt is not required to appear; only its arrow is checked when it does.
    if (coins) {
        EXPECT_FALSE(coins->arrow) << "a prompt without an arrow hides it";
    }
    EXPECT_TRUE(TempData::ShowEndTutorial) << "the tutorial was played to its end";
}

} // namespace
