// The HUD's pure decisions: gauge, shield blink, power-bar order, tutorial prompts and focus rules.
#include "menus/in_run/hud_rules.h"
#include "menus/in_run/run_focus.h"

#include <gtest/gtest.h>

namespace {

// With a sprint price of 200 a segment is worth 20 coins: 19 gives 0, 20 gives 1 and 179 gives 8.
// Coins alone stop at segment 9, even at 250; segment 10 is kept for the enabled sprint, whatever
// the coins.
TEST(HudRules, CoinSprintGaugeLightsOneSegmentByTenths) {
    struct Case {
        bool enabled;
        int coins;
        int segment;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{false, 19, 0}, Case{false, 20, 1}, Case{false, 179, 8},
                          Case{false, 180, 9}, Case{false, 199, 9}, Case{false, 250, 9}, Case{true, 0, 10}})
        EXPECT_EQ(hud::CoinSprintSegment(c.enabled, c.coins, 200), c.segment) << c.coins;
    // A price of zero has no tenths, so the answer is segment 0 and no division takes place.
    EXPECT_EQ(hud::CoinSprintSegment(false, 5, 0), 0) << "no sprint value divides nothing";
}

// Only the fraction of the second matters: .1 and .6 hide the icon, .3 and .8 show it. Exactly 0
// is shown, although it would fall in the first quarter.
TEST(HudRules, ShieldIconBlinksInTheFirstAndThirdQuarterOfEachSecond) {
    EXPECT_FALSE(hud::ShieldIconShown(2.1f));
    EXPECT_TRUE(hud::ShieldIconShown(2.3f));
    EXPECT_FALSE(hud::ShieldIconShown(2.6f));
    EXPECT_TRUE(hud::ShieldIconShown(2.8f));
    EXPECT_TRUE(hud::ShieldIconShown(0.0f));
}

TEST(HudRules, PowerBarsGoLargestShareFirstAndTheShieldDoesNotCountAsSeveral) {
    using PT = PowerBar::PowerType;
    std::array<hud::PowerBarSlot, 5> s{
        {{PT::Magnet, 0.8f}, {PT::DoubleJump, 0.3f}, {PT::Shield, 0.0f}, {PT::X2, 0.0f}, {PT::Coin, 0.0f}}};
    // 0.8 comes before 0.3 and the empty bars go last. Which kind holds the last place is not
    // checked, since three bars tie at zero.
    auto o = hud::OrderPowerBars(s);
    EXPECT_EQ(o[0].kind, PT::Magnet);
    EXPECT_EQ(o[1].kind, PT::DoubleJump);
    EXPECT_FLOAT_EQ(o[4].fraction, 0.0f);
    EXPECT_TRUE(hud::SeveralPowerUps(s));
    // Now the magnet is at 0.8 and the shield at 0.9. Two bars are running, but the shield is left
    // out of the count and only one remains.
    s[1].fraction = 0;
    s[2].fraction = 0.9f;
    EXPECT_FALSE(hud::SeveralPowerUps(s)) << "magnet and shield are one power-up for the mission";
}

TEST(HudRules, EveryTutorialPromptSetsOrHidesTheArrow) {
    using A = hud::TutorialPrompt::Arrow;
    struct Case {
        const char* tile;
        const char* text;
        A arrow;
        // Degrees with the arrow pointing right at 0, up at 90, left at 180 and down at 270.
        float angle;
    };
    // The last row is a tile name with no prompt of its own: it must give an empty text and a
    // hidden arrow, so that an earlier prompt's arrow does not linger.
    for (const Case& c : {Case{"Tutorial Introduction", "Lets Race!", A::Hide, 0},
                          Case{"Tutorial Swipe Left", "Swipe Left To Move!", A::Show, 180},
                          Case{"Tutorial Swipe Right", "Swipe Right!", A::Show, 0},
                          Case{"Tutorial Jumping", "Swipe Up To\nJump!", A::Show, 90},
                          Case{"Tutorial Jumping 2", "Swipe Up!", A::Show, 90},
                          Case{"Tutorial Swipe Left 2", "Swipe Left!", A::Show, 180},
                          Case{"Tutorial Sliding", "Swipe Down To Dive!", A::Show, 270},
                          Case{"Tutorial Sliding 2", "Swipe Down!", A::Show, 270},
                          Case{"Tutorial Coins", "Collect Coins!", A::Hide, 0},
                          Case{"Tutorial Invincibility", "Double Tap For Rainbow Shield!", A::Hide, 0},
                          Case{"Tutorial End", "Great! Let's Keep Racing!", A::Hide, 0},
                          Case{"Tutorial Whatever", "", A::Hide, 0}}) {
        hud::TutorialPrompt p = hud::PromptForTutorialTile(c.tile);
        EXPECT_EQ(p.text, c.text) << c.tile;
        EXPECT_EQ(p.arrow, c.arrow) << c.tile;
        // The angle has no meaning for a hidden arrow, so the 0 in those rows is not compared.
        if (p.arrow == A::Show) {
            EXPECT_FLOAT_EQ(p.angle, c.angle) << c.tile;
        }
    }
    // The waiting time belongs to the tile and not to the gesture's direction alone, so it is
    // checked by tile name.
    EXPECT_FLOAT_EQ(hud::PromptForTutorialTile("Tutorial Jumping").minPlayerTimer, 0.25f);
    EXPECT_FLOAT_EQ(hud::PromptForTutorialTile("Tutorial Sliding 2").minPlayerTimer, 0.2f);
    EXPECT_TRUE(hud::PromptForTutorialTile("Tutorial Coins").showStamina);
    EXPECT_TRUE(hud::PromptForTutorialTile("Tutorial Invincibility").showTapHint);
    // Hiding the panel is a separate answer from having no text: the free-move tile asks for it,
    // while the unknown name below does not.
    EXPECT_TRUE(hud::PromptForTutorialTile("Tutorial FreeMove fill 3").hidePanel);
    EXPECT_FALSE(hud::PromptForTutorialTile("Tutorial Odd").hidePanel);
}

TEST(RunFocus, PauseMenuAndCountdownKeepTheRunPausedAndOneLossPausesOnce) {
    using run_focus::Action;
    using run_focus::OnFocus;
    // The flags are given by position. Each state below switches on what its variable name says,
    // and OnFocus gets false for focus lost and true for focus regained.
    run_focus::State playing{true, false, false, false, false};
    EXPECT_EQ(OnFocus(false, playing), Action::OpenPauseMenu);
    run_focus::State pausedByLoss{true, true, false, false, false};
    EXPECT_EQ(OnFocus(false, pausedByLoss), Action::None) << "two losses, one pause menu";
    // With no menu or countdown in the way, regained focus lifts the pause that the loss caused.
    EXPECT_EQ(OnFocus(true, pausedByLoss), Action::ClearPause);
    run_focus::State underMenu{false, true, true, false, false};
    EXPECT_EQ(OnFocus(true, underMenu), Action::None) << "focus back under the pause menu keeps the pause";
    EXPECT_EQ(OnFocus(false, underMenu), Action::None);
    run_focus::State countdown{false, true, false, true, false};
    // Losing focus in the countdown goes back to the pause, so the run cannot resume unseen;
    // regaining it lets the countdown carry on.
    EXPECT_EQ(OnFocus(false, countdown), Action::RestartPause);
    EXPECT_EQ(OnFocus(true, countdown), Action::None);
    // The fifth flag alone turns the loss into no action; the rest of the state equals the playing
    // one above, which opens the menu.
    run_focus::State offer{true, false, false, false, true};
    EXPECT_EQ(OnFocus(false, offer), Action::None);
    run_focus::State menus{false, false, false, false, false};
    EXPECT_EQ(OnFocus(false, menus), Action::None);
}

} // namespace
