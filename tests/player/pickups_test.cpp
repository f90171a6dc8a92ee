// Pickups and power-ups: the coin box, the magnet's pull, power-up pickups and their timers by upgrade
// level, the shield's request, blink and cooldown, and the coin sprint's thresholds and end.
#include "player/player_powerups.h"
#include "player/tutorial_gate.h"

#include "track/level/level_definitions.h"
#include "track/run/cell.h"
#include "track/run/coin_pool.h"

#include "progression/mission.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/services/analytics.h"

#include "support/game_statics.h"
#include "support/recording_runner_menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using engine::Vec3;

namespace {

// Tests the pickup and power-up rules directly, with no game scene or frame loop. SetUp resets the
// shared statics, installs recorders for menus and analytics, and makes one cell the runner's
// current cell. Each test puts coins or pickups in that cell, or sets the timers, then calls
// PlayerPickups or PlayerPowerups with a chosen position or time step. Results are read back from
// TempData, SaveData and the recorders, so the values one test leaves there must be cleared before
// the next.
class PickupsTest : public ::testing::Test {
protected:
    // Declared first so that it is destroyed last: the cell and the models below refer to objects
    // created while this engine exists.
    engine::Engine engine;
    stCell::Ptr cell;
    engine::RecordingAnalytics* analytics = nullptr;
    std::optional<RecordingRunnerMenus> menus;

    void SetUp() override {
        engine::Prefs::useMemory();
        resetGameStatics();
        menus.emplace(); // after the reset, which takes out whatever menus were installed
        auto rec = std::make_unique<engine::RecordingAnalytics>();
        // The raw pointer is taken before the move because the backend owns the recorder from then
        // on. It may be used only until TearDown replaces the backend.
        analytics = rec.get();
        engine::Analytics::setBackend(std::move(rec));
        engine::GameObject::create("Pool")->addComponent<PoolingManager>();
        cell = std::make_shared<stCell>(Vec3(0, 0, 0), enCellDir::North, enCellType::Run, nullptr);
        // UpdatePowerUpCollisions and RequestShield are given no cell, so the current one has to
        // be set here for them to find the pickups and the tutorial tile.
        TempData::PlayerCurrentCell = cell;
        TempData::GameState = GameState::Playing;
    }
    void TearDown() override {
        TempData::ResetToLaunch();
        engine::Analytics::setBackend(nullptr);
        TutorialGate::ResetForRun();
    }
    // Sets the coin's own Position as well as its transform, since the magnet must move both
    // together. The coin joins the fixture's cell, which tests pass to CheckCoins.
    Coin* coinAt(Vec3 pos, int value = 1) {
        Coin* c = engine::GameObject::create("Coin")->addComponent<Coin>();
        c->IsActive = true;
        c->Position = pos;
        c->MonetaryValue = value;
        c->transform()->setPosition(pos);
        cell->m_Coins.emplace_back(c);
        return c;
    }
    // The cell's entry gets a plain pointer to the wrapper while `models` owns it, so the wrapper
    // outlives the entry that a pickup removes.
    void powerUpAt(Vec3 pos, PowerUpType type) {
        auto* model = new ZXManagedObject(engine::GameObject::create("PowerUp"));
        models.emplace_back(model);
        model->transform()->setPosition(pos);
        cell->PowerUps.emplace_back(model, type);
    }
    int events(const char* name) const {
        int n = 0;
        for (const auto& e : analytics->events())
            n += e.name == name;
        return n;
    }
    std::vector<std::unique_ptr<ZXManagedObject>> models;
};

TEST_F(PickupsTest, CoinBoxIsOneUnitEachWayAndBelowOnlyInTheAir) {
    struct Case {
        Vec3 offset; // coin relative to the character
        bool inAir;
        bool taken;
    };
    // The limit is inclusive and applies to each axis separately: the coin at (1, 1) across is
    // about 1.41 away and still taken, while 1.05 on a single axis is too far. A coin 0.1 below
    // the character is taken only with inAir set.
    const Case cases[] = {
        {{0, 0.9f, 0}, false, true},    {{0, -0.1f, 0}, false, false}, {{0, -0.1f, 0}, true, true},
        {{1.0f, 0, 1.0f}, false, true}, {{1.05f, 0, 0}, false, false}, {{0, 0, -1.05f}, false, false},
        {{0, 1.05f, 0}, false, false},  {{0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        // A coin that was not taken stays in the list, so without this the next case would check
        // two coins and the emptiness test would fail.
        cell->m_Coins.clear();
        TempData::CoinsCollectedOnRun = 0;
        TempData::CoinHUDString.clear();
        const Vec3 p{0, 0.5f, 10};
        Coin* coin = coinAt(p + c.offset);
        PlayerPickups::CheckCoins(p, c.inAir, cell.get(), nullptr, nullptr, 1.0f / 60.0f);
        EXPECT_EQ(!coin->IsActive, c.taken) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_EQ(cell->m_Coins.empty(), c.taken);
        EXPECT_EQ(TempData::CoinHUDString, c.taken ? std::to_string(TempData::CoinsCollectedOnRun) : "");
    }
}

TEST_F(PickupsTest, CoinsScoreTenTimesTheMultiplierAndMissingCellsAreSkipped) {
    TempData::InnerScoreMultiplier = 3;
    const float before = TempData::ScoreThisRun;
    coinAt({0, 0.5f, 0});
    PlayerPickups::CheckCoins({0, 0.5f, 0}, false, cell.get(), nullptr, nullptr, 0.016f);
    // One coin gives 10 x 3 = 30, times the mission rank. Comparing the difference keeps the test
    // independent of the starting score.
    EXPECT_FLOAT_EQ(TempData::ScoreThisRun - before, 30.0f * static_cast<float>(Mission::CurrentRank));
    EXPECT_EQ(menus->CoinDisplayUpdates, 1);
    // The other calls already pass null for the two further cells; here the first is null too, and
    // the call must simply return.
    PlayerPickups::CheckCoins({0, 0, 0}, false, nullptr, nullptr, nullptr, 0.016f);
}

TEST_F(PickupsTest, MagnetPullsCoinsWithinTenUnitsAtTenUnitsASecond) {
    TempData::MagnetTimeRemaining = 5;
    Coin* near = coinAt({0, 0.5f, 8});
    Coin* far = coinAt({0, 0.5f, 10.5f});
    const Vec3 p{0, 0.5f, 0};
    // A tenth of a second at ten units a second moves the near coin from 8 to 7, still outside the
    // pickup box. The far one, at 10.5, is out of range and stays.
    PlayerPickups::CheckCoins(p, false, cell.get(), nullptr, nullptr, 0.1f);
    EXPECT_NEAR(near->Position.z, 7, 1e-4f);
    EXPECT_NEAR(near->transform()->position().z, 7, 1e-4f);
    EXPECT_FLOAT_EQ(far->Position.z, 10.5f);
    // With no magnet time left the same call must leave the coin at 7, which shows that the pull
    // depends on the timer.
    TempData::MagnetTimeRemaining = 0;
    PlayerPickups::CheckCoins(p, false, cell.get(), nullptr, nullptr, 0.1f);
    EXPECT_NEAR(near->Position.z, 7, 1e-4f);
}

TEST_F(PickupsTest, PowerUpsAreTakenStrictlyInsideTheirBoxAndTimedByUpgradeLevel) {
    SaveData::SetMagnet(2);
    SaveData::SetDoubleJump(3);
    SaveData::SetDoubleScore(0);
    SaveData::SetCoinMultiplier(11);
    struct Case {
        PowerUpType type;
        // Points at the static timer itself, so the loop reads the value as it stands after the
        // pickup.
        float* timer;
        float length;
    };
    const Case cases[] = {
        {PowerUpType::Magnet, &TempData::MagnetTimeRemaining, SaveData::MagnetLengths[2]},
        {PowerUpType::Sprint, &TempData::BoostTimeRemaining, SaveData::SprintLengths[3]},
        {PowerUpType::DoubleJump, &TempData::DoubleJumpTimeRemaining, SaveData::DoubleJumpLengths[3]},
        {PowerUpType::ScoreMultiplier, &TempData::ScoreMultiplierTimeRemaining,
         SaveData::ScoreMultiplierLengths[0]},
        {PowerUpType::CoinMultiplier, &TempData::CoinMultiplierTimeRemaining,
         SaveData::CoinMultiplierLengths[11]},
    };
    // One object serves all the cases, so the effects of earlier pickups remain and the checks
    // after the loop see all five together.
    PlayerPowerups powers;
    for (const Case& c : cases) {
        powerUpAt({0.5f, 0.3f, 5}, c.type); // exactly 0.5 across: not taken
        powers.UpdatePowerUpCollisions({0, 0.3f, 5});
        EXPECT_EQ(cell->PowerUps.size(), 1u);
        // Moving 0.1 towards the pickup leaves 0.4 across, inside the box. Unlike the coin box,
        // this one excludes its edge.
        powers.UpdatePowerUpCollisions({0.1f, 0.3f, 5});
        EXPECT_TRUE(cell->PowerUps.empty());
        EXPECT_FLOAT_EQ(*c.timer, c.length) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(powers.CanDoubleJump);
    EXPECT_EQ(TempData::CoinMultiplier, 2);
    EXPECT_EQ(TempData::InnerScoreMultiplier, 2);
    EXPECT_EQ(TempData::PowerupsCollected, 5);

    // A second magnet restarts the time at the full length; an Invincibility pickup starts no shield.
    TempData::MagnetTimeRemaining = 1;
    powerUpAt({0, 0.3f, 5}, PowerUpType::Magnet);
    powerUpAt({0, 0.3f, 5}, PowerUpType::Invincibility);
    // Both pickups lie in the box and are taken in this one call, so the count goes from 5 to 7
    // even though Invincibility sets no timer.
    powers.UpdatePowerUpCollisions({0, 0.3f, 5});
    EXPECT_FLOAT_EQ(TempData::MagnetTimeRemaining, SaveData::MagnetLengths[2]);
    EXPECT_LE(TempData::InvincibilityTimeRemaining, 0);
    EXPECT_EQ(TempData::PowerupsCollected, 7);
}

TEST_F(PickupsTest, TimersRunOutAndTheFactorsFallBack) {
    PlayerPowerups powers;
    TempData::CoinMultiplier = 2;
    TempData::CoinMultiplierTimeRemaining = 0.05f;
    TempData::InnerScoreMultiplier = 2;
    TempData::ScoreMultiplierTimeRemaining = 0.05f;
    TempData::DoubleJumpTimeRemaining = 0.05f;
    powers.CanDoubleJump = true;
    // The step is longer than the 0.05 left, so the timers expire in this call, but the factors
    // fall back only in the next one, which begins with no time left.
    powers.UpdatePowerups(0.1f);
    EXPECT_EQ(TempData::CoinMultiplier, 2); // the frame that runs a timer out still counts it
    powers.UpdatePowerups(0.1f);
    EXPECT_EQ(TempData::CoinMultiplier, 1);
    EXPECT_EQ(TempData::InnerScoreMultiplier, 1);
    EXPECT_FALSE(powers.CanDoubleJump);
}

TEST_F(PickupsTest, ShieldBlinksInItsLastSecondThenCoolsDownForFiveSeconds) {
    auto material = std::make_shared<engine::Material>();
    PlayerPowerups powers;
    powers.Start(nullptr, material);
    powers.StartShield();
    EXPECT_FLOAT_EQ(material->getFloat("_Alpha"), 0.9f);
    EXPECT_FLOAT_EQ(TempData::InvincibilityTimeRemaining, SaveData::InvincibilityTime);
    // Skips to the last second, where the blink begins; before it the alpha holds at 0.9.
    TempData::InvincibilityTimeRemaining = 1.0f;
    struct Step {
        float dt, alpha;
    };
    // Left after each step, times 8: 7.2, 6.4, 5.6, 4.4, 3.2: shown on even whole parts, hidden on odd.
    for (Step s : {Step{0.1f, 0}, Step{0.1f, 1}, Step{0.1f, 0}, Step{0.15f, 1}, Step{0.15f, 0}}) {
        powers.UpdatePowerups(s.dt);
        EXPECT_FLOAT_EQ(material->getFloat("_Alpha"), s.alpha) << TempData::InvincibilityTimeRemaining;
    }
    // Only 0.4 is left, so this step ends the shield: the material is hidden and the cooldown
    // starts at its full 5, with none of this step's overshoot taken off.
    powers.UpdatePowerups(0.5f);
    EXPECT_FLOAT_EQ(material->getFloat("_Alpha"), 0);
    EXPECT_FLOAT_EQ(TempData::InvincibilityCooldown, 5);
    powers.UpdatePowerups(4.9f);
    EXPECT_GT(TempData::InvincibilityCooldown, 0);
    powers.UpdatePowerups(0.2f);
    EXPECT_LE(TempData::InvincibilityCooldown, 0);
}

TEST_F(PickupsTest, AShieldIsRequestedOnlyInPlayAndReportedOnlyWhenItStarts) {
    using R = PlayerPickups::ShieldResult;
    PlayerPowerups powers;
    // With the tutorial completed, a request takes the ordinary route, which spends a helmet from
    // the stock.
    SaveData::SetCompletedTutorial(true);
    SaveData::SetHelmet(1);
    struct Case {
        GameState state;
        bool alive;
        bool paused;
        R result;
    };
    // Each row breaks one condition: the first two the game state, the third being alive, the last
    // not being paused. A refusal must neither spend the helmet nor send an event.
    const Case refused[] = {{GameState::MainMenu, true, false, R::Refused},
                            {GameState::Death, true, false, R::Refused},
                            {GameState::Playing, false, false, R::Refused},
                            {GameState::Playing, true, true, R::Refused}};
    for (const Case& c : refused) {
        TempData::GameState = c.state;
        TempData::IsPaused = c.paused;
        EXPECT_EQ(PlayerPickups::RequestShield(powers, c.alive), c.result);
    }
    EXPECT_EQ(SaveData::Helmet(), 1);
    EXPECT_EQ(events("Boost"), 0);

    TempData::GameState = GameState::Playing;
    TempData::IsPaused = false;
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::Started);
    EXPECT_EQ(SaveData::Helmet(), 0);
    EXPECT_EQ(events("Boost"), 1);
    // The stock is already 0 here, yet the answer is Refused and not NoStock, so a running shield
    // has to be checked before the stock.
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::Refused); // one runs already
    TempData::InvincibilityTimeRemaining = 0;
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::NoStock);
    EXPECT_EQ(events("Boost"), 1);
}

TEST_F(PickupsTest, TheTutorialsShieldStepStartsAShieldOncePerRunWithoutTheStock) {
    using R = PlayerPickups::ShieldResult;
    PlayerPowerups powers;
    SaveData::SetHelmet(3);
    auto tile = std::make_shared<ZXTile>();
    // The tile's name selects the tutorial step, so this text must match the name the gate looks
    // for.
    tile->Name = "Tutorial Slow Invincibility";
    cell->TileDefinition = tile;
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::StartedByTutorial);
    EXPECT_EQ(SaveData::Helmet(), 3);
    ASSERT_FALSE(analytics->events().empty());
    EXPECT_EQ(TutorialGate::CurrentStepName(), "");
    // Clears the running shield, which would otherwise give Refused and hide the result that
    // matters: the step has been used up for this run.
    TempData::InvincibilityTimeRemaining = 0;
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::NoStock); // done: before completion, no stock
    EXPECT_EQ(SaveData::Helmet(), 3);
    tile->Name = "Tutorial Swipe Left";
    // Makes the shield step available again, so the NoStock below comes from the tile's name and
    // not from the step being done.
    TutorialGate::ResetForRun();
    EXPECT_EQ(PlayerPickups::RequestShield(powers, true), R::NoStock); // other tutorial tiles start none
}

TEST_F(PickupsTest, CoinSprintThresholdsRingsAndTheTutorialsEnd) {
    struct Case {
        int current, next;
    };
    for (Case c : {Case{200, 500}, Case{500, 800}, Case{800, 1200}, Case{1200, 1200}})
        EXPECT_EQ(PlayerPowerups::NextCoinSprintValue(c.current), c.next);
    // The ring lies 75 ahead at 0.6 and 55 ahead at 0.4, so 0.2 more in the second argument moves
    // it 20 further.
    EXPECT_FLOAT_EQ(PlayerPickups::RingZ(100, 0.6f), 175);
    EXPECT_FLOAT_EQ(PlayerPickups::RingZ(100, 0.4f), 155);
    struct Lane {
        float draw, prev, lane;
    };
    // Lanes are 1.5 apart and a draw moves at most one lane: 1.2 from the middle goes to 1.5, and
    // from 1.5 it stays at the edge. A draw of exactly 0.5 does not move.
    for (Lane l : {Lane{1.2f, 0, 1.5f}, Lane{1.2f, 1.5f, 1.5f}, Lane{-1.0f, 1.5f, 0},
                   Lane{0.2f, -1.5f, -1.5f}, Lane{-0.6f, 0, -1.5f}, Lane{0.5f, 0, 0}})
        EXPECT_FLOAT_EQ(PlayerPickups::NextRingLane(l.draw, l.prev), l.lane) << l.draw << " from " << l.prev;

    // 23 coins on tutorial cells (9 each) start the first sprint; its end completes the tutorial.
    SaveData::SetCoinBoost(1);
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    PlayerPowerups powers;
    // 22 coins make 198, just under the first threshold of 200; the next coin brings 207 and
    // starts the sprint, which raises the threshold to 500.
    TempData::CoinSprint = 22 * 9;
    powers.UpdatePowerups(0.016f);
    EXPECT_FALSE(TempData::CoinSprintEnabled);
    TempData::CoinSprint += 9;
    powers.UpdatePowerups(0.016f);
    EXPECT_TRUE(TempData::CoinSprintEnabled);
    EXPECT_EQ(TempData::CurrentSubTheme, enCellSubTheme::Default);
    EXPECT_EQ(TempData::CoinSprintValue, 500);
    EXPECT_FLOAT_EQ(TempData::CoinSprintTime, SaveData::CoinBoostTimes[1]);
    // The sprint outlasts its timer by two seconds: -1.95 after the next step still counts as
    // running, and -2.05 after the one following ends it. The sub-theme is already Default by
    // then, so the tutorial's completion cannot depend on it.
    TempData::CoinSprintTime = -1.9f;
    powers.UpdatePowerups(0.05f);
    EXPECT_TRUE(TempData::CoinSprintEnabled);
    EXPECT_FALSE(SaveData::CompletedTutorial());
    powers.UpdatePowerups(0.1f);
    EXPECT_FALSE(TempData::CoinSprintEnabled);
    EXPECT_EQ(TempData::CoinSprint, 0);
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_TRUE(TempData::ShowEndTutorial);
    EXPECT_EQ(events("tutorial_complete"), 1);
}

} // namespace
