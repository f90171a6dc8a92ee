// The HUD's decisions that do not touch a widget: which coin-sprint segment lights, when the shield icon
// blinks off, which power bar shows which power-up, what the tutorial tile asks for, and the resume
// countdown's timeline. MenuPlay applies them to its widgets.
#pragma once

#include "player/power_bar.h"

#include "engine/core/math.h"

#include <array>
#include <string_view>

namespace hud {

// The coin-sprint gauge's one lit segment: 10 while the sprint runs, else the tenth of the fill (0..9).
int CoinSprintSegment(bool sprintEnabled, int coinSprint, int coinSprintValue);

// While the shield's cooldown runs the icon blinks: off in the first and third quarter of each second.
bool ShieldIconShown(float invincibilityCooldown);

struct PowerBarSlot {
    PowerBar::PowerType kind = PowerBar::PowerType::Magnet;
    float fraction = 0.0f;
};

// The share of each power-up's time left (0 when it is not running), in the order Magnet, DoubleJump,
// Shield, X2, Coin, read from the run state and the upgrade tables.
std::array<PowerBarSlot, 5> PowerFractions();

// Largest share first: entry 0 goes to the top bar.
std::array<PowerBarSlot, 5> OrderPowerBars(std::array<PowerBarSlot, 5> slots);

// More than one of DoubleJump, Magnet, X2 and Coin running (the shield does not count).
bool SeveralPowerUps(const std::array<PowerBarSlot, 5>& slots);

// What a tutorial tile's prompt asks of the HUD.
struct TutorialPrompt {
    enum class Arrow { Keep, Hide, Show };
    std::string_view text;     // empty: leave the text as it is
    float minPlayerTimer = -1; // the prompt hides until the runner is this far through the cell
    Arrow arrow = Arrow::Keep;
    float angle = 0;              // degrees about z
    engine::Vec3 offset{0, 0, 0}; // where the arrow slides from, in arrow lengths
    bool showStamina = false;
    bool showTapHint = false;
    bool hidePanel = false; // a filler tile: the prompt panel hides
};

// The prompt of a tile whose name starts with "Tutorial".
TutorialPrompt PromptForTutorialTile(std::string_view tileName);

// Resume countdown: "3" at 0, "2" at 0.7 s, "1" at 1.4 s; play resumes at 2.1 s.
inline constexpr float COUNTDOWN_STEP = 0.7f;
inline constexpr std::array<std::string_view, 3> COUNTDOWN_DIGITS{"3", "2", "1"};

// The head start can be taken only in the run's first 30 m.
inline constexpr int SUPER_BOOST_LAST_METRE = 30;
// The pause button appears once the run is 20 m long.
inline constexpr int PAUSE_FIRST_METRE = 20;
// Presses of the head-start button closer together than this count once.
inline constexpr double SUPER_BOOST_DEBOUNCE = 0.3;

} // namespace hud
