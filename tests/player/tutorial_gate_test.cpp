// Tutorial gating: the swipes each tile name accepts, the steps they complete, the slow-down, and done
// steps that last for one run without touching the shared tile definitions.
#include "player/tutorial_gate.h"

#include "track/level/level_definitions.h"
#include "track/run/cell.h"

#include "foundation/temp_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Dir = Swipe::SwipeDirection;
using G = TutorialGate;

namespace {

// Each row is one call of Decide: the tile name, timer, completed flag and sprint time go in, the
// mask of allowed swipes and the step name come out. Rows on either side of a limit pin it down,
// as with jumping, which is still closed at 0.28 and open at 0.31.
TEST(TutorialGateTest, TileNamesTimerAndSprintDecideTheAllowedSwipes) {
    struct Case {
        const char* name;
        float timer;
        bool completed;
        float sprint;
        uint8_t allowed;
        const char* step; // nullptr: no event
    };
    const Case cases[] = {
        {"Tutorial Swipe Left", 0.1f, false, 0, G::LEFT, "Left"},
        {"Tutorial Slow Swipe Left 2", 0.1f, false, 0, G::LEFT, "Left2"},
        {"Tutorial Swipe Right", 0.5f, false, 0, G::RIGHT, "Right"},
        {"Tutorial Slow Sliding", 0.25f, false, 0, 0, nullptr}, // must exceed 0.25
        {"Tutorial Slow Sliding", 0.26f, false, 0, G::DOWN, "Slide"},
        {"Tut Sliding 2", 0.3f, false, 0, G::DOWN, "Slide2"},
        {"Tutorial Slow Jumping", 0.28f, false, 0, 0, nullptr},
        {"Tutorial Slow Jumping", 0.31f, false, 0, G::UP, "Jump"},
        {"Tutorial Jumping 2", 0.31f, false, 0, G::UP, "Jump2"},
        {"Tutorial FreeMove Jumping", 0.1f, false, 0, G::ALL, "FreeMove"}, // timer not met: falls through
        {"Tut FreeMove", 0, false, 0, G::ALL, "FreeMove"},
        {"Tutorial Invincibility", 0.5f, false, 0, 0, nullptr},
        {"Tutorial Introduction", 0.5f, false, 0, 0, nullptr},
        {"", 0.5f, false, 0, 0, nullptr},                             // no tile, or a done step
        {"Run Swipe Left", 0.5f, false, 0, 0, nullptr},               // not a tutorial name
        {"Tutorial Swipe Right", 0.5f, false, 2.0f, G::ALL, "Right"}, // a coin sprint opens every lane
        {"", 0.5f, false, 0.1f, G::ALL, nullptr},
        {"Tutorial Swipe Right", 0.5f, true, 0, G::ALL, nullptr}, // completed: no gating, no event
    };
    for (const Case& c : cases) {
        const auto d = G::Decide(c.name, c.timer, c.completed, c.sprint);
        EXPECT_EQ(d.allowed, c.allowed) << c.name << " at " << c.timer;
        // EXPECT_STREQ treats a null pointer as equal only to another null, so a nullptr row fails
        // if any step name is returned, even an empty one.
        EXPECT_STREQ(d.step, c.step) << c.name << " at " << c.timer;
    }
}

// Completing a step is stricter than allowing its swipe. Decide accepts "Tut Sliding 2" and opens
// DOWN, but a name starting with "Tut " does not complete here, and FreeMove allows all swipes
// without Up completing it.
TEST(TutorialGateTest, OnlyTheMatchingSwipeOnAFullTutorialNameCompletesAStep) {
    struct Case {
        const char* name;
        Dir swipe;
        bool completes;
    };
    const Case cases[] = {
        {"Tutorial Swipe Left", Dir::Left, true},
        {"Tutorial Swipe Left 2", Dir::Left, true},
        {"Tutorial Swipe Left", Dir::Right, false},
        {"Tutorial Swipe Right", Dir::Right, true},
        {"Tutorial Slow Sliding 2", Dir::Down, true},
        {"Tutorial Slow Jumping", Dir::Up, true},
        {"Tutorial Slow Jumping", Dir::Down, false},
        {"Tut Swipe Left", Dir::Left, false}, // "Tut" never empties
        {"Tutorial FreeMove", Dir::Up, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::CompletesStep(c.name, c.swipe), c.completes) << c.name;
    // The shield step has its own check because no swipe answers it: Decide allows none on
    // "Tutorial Invincibility". The full "Tutorial" prefix is needed here too.
    EXPECT_TRUE(G::IsShieldStep("Tutorial Invincibility"));
    EXPECT_FALSE(G::IsShieldStep("Tut Invincibility"));
}

// The third argument is the factor in force before the call. Early on a slow tile it is handed
// back, so 0.7 at 0.1 stays 0.7, while a tile that is not slow gives 1 even from 0. Jumping does
// not fall steadily from 1: it is 1.4 at 0.26 and reaches 0 by 0.36.
TEST(TutorialGateTest, SlowTilesBringTheRunnerToAStop) {
    struct Case {
        const char* name;
        float t, current, expected;
    };
    const Case cases[] = {
        {"Tutorial Slow Jumping", 0.2f, 1, 1},
        {"Tutorial Slow Jumping", 0.26f, 1, 1.4f},
        {"Tutorial Slow Jumping", 0.36f, 1, 0},
        {"Tutorial Slow Jumping", 0.37f, 1, 0},
        {"Tutorial Slow Sliding 2", 0.35f, 1, 0.5f},
        {"Tutorial Slow Sliding", 0.41f, 0.3f, 0},
        {"Tutorial Slow Swipe Left", 0.3f, 1, 0.5f},
        {"Tutorial Slow Swipe Left", 0.1f, 0.7f, 0.7f},
        {"Tutorial Swipe Left", 0.5f, 0, 1},
        {"", 0.5f, 0, 1}, // step done: full speed again
        {"Run", 0.5f, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(G::SlowDown(c.name, c.t, c.current), c.expected, 1e-5f) << c.name << " at " << c.t;
}

// Done steps and the current cell are static state that outlives a test. Clearing the steps on
// both sides keeps results independent of test order, and dropping the cell stops the next test
// from starting on this one's tile.
class TutorialProgressTest : public ::testing::Test {
protected:
    void SetUp() override { G::ResetForRun(); }
    void TearDown() override {
        G::ResetForRun();
        TempData::PlayerCurrentCell = nullptr;
    }
    // The tile is shared, not copied, so two cells can point at one definition. A null tile is
    // accepted and gives a cell without a definition.
    static stCell::Ptr cellWith(std::shared_ptr<ZXTile> tile) {
        auto cell =
            std::make_shared<stCell>(engine::Vec3(0, 0, 0), enCellDir::North, enCellType::Run, nullptr);
        cell->TileDefinition = std::move(tile);
        return cell;
    }
    static std::shared_ptr<ZXTile> tile(const char* name) {
        auto t = std::make_shared<ZXTile>();
        t->Name = name;
        return t;
    }
};

TEST_F(TutorialProgressTest, ADoneStepIsDoneOnEveryCellOfItsTileForThisRunOnly) {
    auto shared = tile("Tutorial Swipe Left");
    auto a = cellWith(shared), b = cellWith(shared);
    TempData::PlayerCurrentCell = a;
    EXPECT_EQ(G::CurrentStepName(), "Tutorial Swipe Left");
    // The mark is set through one cell and read through the other, so it must not be stored on the
    // cell alone.
    G::MarkDone(a.get());
    EXPECT_EQ(G::StepName(a.get()), "");
    EXPECT_EQ(G::StepName(b.get()), "");
    EXPECT_EQ(shared->Name, "Tutorial Swipe Left"); // the level data is left alone
    // A done step reads as an empty name, and Decide allows nothing for that: at 0.5 the mask
    // drops from LEFT to 0 until the reset below brings the name back.
    EXPECT_EQ(G::Decide(G::StepName(b.get()), 0.5f, false, 0).allowed, 0);

    G::ResetForRun();
    EXPECT_EQ(G::StepName(b.get()), "Tutorial Swipe Left");
    EXPECT_EQ(G::Decide(G::StepName(b.get()), 0.5f, false, 0).allowed, G::LEFT);
}

TEST_F(TutorialProgressTest, MissingTilesAndTutPrefixesAreNeverDone) {
    auto bare = cellWith(nullptr);
    EXPECT_EQ(G::StepName(bare.get()), "");
    EXPECT_EQ(G::StepName(nullptr), "");
    // Marking a cell without a tile, or no cell at all, must be harmless, because both already
    // read as an empty step name.
    G::MarkDone(bare.get());
    G::MarkDone(nullptr);
    TempData::PlayerCurrentCell = nullptr;
    EXPECT_EQ(G::CurrentStepName(), "");

    // Marking leaves a "Tut" name readable, in line with CompletesStep, which refuses the same
    // name for a left swipe.
    auto tut = cellWith(tile("Tut Swipe Left"));
    G::MarkDone(tut.get());
    EXPECT_EQ(G::StepName(tut.get()), "Tut Swipe Left");
}

} // namespace
