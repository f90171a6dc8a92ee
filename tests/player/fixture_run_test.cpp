// Runs on a small fixture level handed to the game the way the editor's tester does (ZXFile's test-run
// files, REMain.IsInTestingMode and a fixed TestingSpeed), so every crossing is known: a spring throws
// the runner high, a long ramp carries it up, and an obstacle straight ahead ends the run.
#include "player/game_player.h"
#include "player/tutorial_gate.h"

#include "app/main_scene.h"
#include "editor/re_main.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/zx_file.h"
#include "progression/mission.h"
#include "track/level/segment_manager.h"
#include "track/run/environment_catalogue.h"
#include "track/run/run_controller.h"

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/testing/headless_harness.h"

#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// One tile with one obstacle in the middle lane, a little past the cell's centre, and an empty tile after
// it; the only segment, anywhere.
void writeFixture(const char* obstacle) {
    std::string tiles =
        std::string(R"({"Tiles":[{"Name":"Fixture","Type":"Run","Obstacles":[{"type":")") + obstacle +
        R"(","locationNodes":["0.00,0.00,5.00","0.00,0.00,5.00"],"rotationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],)"
        R"("scale":1,"activationDistance":0,"rotationActivationDistance":0,"wrapMode":"","speed":0,)"
        R"("rotationSpeed":1,"animation":"DEFAULT","hitSound":"DEFAULT","idleSound":"DEFAULT"}]},)"
        R"({"Name":"Empty","Type":"Run"}]})";
    ZXFile::WriteAllText("tempeditorfile_tiles.json", tiles);
    ZXFile::WriteAllText(
        "tempeditorfile_segments.json",
        R"({"Segments":[{"Name":"S","location":"Anywhere","Tiles":["Empty","Fixture","Empty"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"}]})");
}

struct Outcome {
    float highest = 0;
    bool died = false;
};

// The game scene on the fixture level, handed over as the editor's tester does, with a run under way.
std::unique_ptr<engine::HeadlessHarness> bootFixtureRun(const char* obstacle) {
    writeFixture(obstacle);
    REMain::IsInTestingMode = true;
    REMain::TestingSpeed = 0.3f;
    auto harness = std::make_unique<engine::HeadlessHarness>();
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        MainSceneOptions options;
        options.play = true;
        buildMainScene(scene, options);
    });
    EXPECT_TRUE(harness->boot("main"));
    return harness;
}

Outcome runOver(const char* obstacle, const std::function<void()>& afterBoot = {}) {
    resetGameStatics();
    Outcome out;
    {
        std::unique_ptr<engine::HeadlessHarness> booted = bootFixtureRun(obstacle);
        engine::HeadlessHarness& harness = *booted;
        if (afterBoot) {
            // Once the run has begun: its start resets the run's switches.
            harness.step(30);
            afterBoot();
        }
        for (int f = 0; f < 60 * 20 && GamePlayer::m_GamePlayer; ++f) {
            harness.step(1);
            GamePlayer& p = *GamePlayer::m_GamePlayer;
            if (p.PlayerTransform) out.highest = std::max(out.highest, p.PlayerTransform->position().y);
            if (p.currentPlayerState == PlayerState::Dead) {
                out.died = true;
                break;
            }
        }
    }
    resetGameStatics();
    return out;
}

TEST(FixtureRun, ASpringThrowsTheRunnerHigh) {
    Outcome o = runOver("RAMP_PINK_SMALL_UP");
    EXPECT_GT(o.highest, 2.0f) << "a jump of its own rises about one unit";
}

TEST(FixtureRun, ALongRampCarriesTheRunnerUp) {
    Outcome o = runOver("RAMP_BLUE_LONG");
    EXPECT_GT(o.highest, 1.0f);
}

TEST(FixtureRun, ABinStraightAheadEndsTheRun) {
    Outcome o = runOver("TRASH_CAN");
    EXPECT_TRUE(o.died);
    EXPECT_LT(o.highest, 1.0f);
}

} // namespace

namespace {

TEST(FixtureRun, ASuperBoostRunsThroughTheBin) {
    Outcome o = runOver("TRASH_CAN", [] { TempData::IsSuperBoosting = true; });
    EXPECT_FALSE(o.died);
}

} // namespace

namespace {

// Play, crash, the death screen, Play again: every round's idle track is rebuilt from the pool, and the
// bin the runner smashed last round must stop it again at the same place.
TEST(FixtureRun, EveryRoundAfterPlayAgainEndsAtTheFirstBin) {
    resetGameStatics();
    {
        std::unique_ptr<engine::HeadlessHarness> booted = bootFixtureRun("TRASH_CAN");
        engine::HeadlessHarness& harness = *booted;
        for (int round = 1; round <= 6; ++round) {
            SCOPED_TRACE(round);
            GamePlayer* p = GamePlayer::m_GamePlayer;
            ASSERT_TRUE(p);
            ASSERT_TRUE(
                harness.stepUntil([&] { return p->currentPlayerState == PlayerState::Dead; }, 60 * 20))
                << "the runner went through every bin";
            ASSERT_TRUE(p->PlayerTransform);
            // The first bin stands 125 units in (the fourth cell, 5 past its start); the next one 120
            // further.
            EXPECT_NEAR(p->PlayerTransform->position().z, 125.0f, 2.0f);
            harness.step(120); // the death animation
            p->SendToDeathMenu();
            harness.step(1);
            csTibbetRun::Instance->EndGame();
            csTibbetRun::Instance->StartNewGame();
        }
    }
    resetGameStatics();
}

} // namespace

namespace {

// The pause freezes the runner's spray with the scenery, and the spray plays on when the game resumes.
TEST(FixtureRun, ThePauseFreezesTheRunnersSpray) {
    resetGameStatics();
    {
        std::unique_ptr<engine::HeadlessHarness> booted = bootFixtureRun("TRASH_CAN");
        engine::HeadlessHarness& harness = *booted;
        harness.step(60);
        GamePlayer* p = GamePlayer::m_GamePlayer;
        ASSERT_TRUE(p);
        std::vector<engine::ParticleSystem*> sprays;
        for (auto& ref : p->SprayParticles)
            if (ref.get()) sprays.push_back(ref.get());
        ASSERT_FALSE(sprays.empty());
        const auto all = [&](bool (engine::ParticleSystem::*is)() const) {
            return std::all_of(sprays.begin(), sprays.end(),
                               [&](engine::ParticleSystem* s) { return (s->*is)(); });
        };
        ASSERT_TRUE(all(&engine::ParticleSystem::isPlaying)) << "the runner on the ground sprays";

        TempData::GameState = GameState::Pause;
        harness.step(2);
        EXPECT_TRUE(all(&engine::ParticleSystem::isPaused));
        TempData::GameState = GameState::Playing;
        harness.step(1);
        EXPECT_TRUE(all(&engine::ParticleSystem::isPlaying));
    }
    resetGameStatics();
}

} // namespace
