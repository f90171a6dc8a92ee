// The daily word in whole runs of the game scene, headless, on a fake clock and a store kept in a file
// across restarts: its letters appear on the track one at a time, the runner picks them up, the word pays
// the day's coins, and a restart the same day neither pays again nor places more letters.
#include "progression/letter_material.h"
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/progression_scene.h"

#include "player/game_player.h"
#include "app/main_scene.h"
#include "track/run/cell.h"
#include "track/run/run_controller.h"
#include "track/run/power_up_object.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class DailyWordRunTest : public ::testing::Test {
protected:
    std::string path;
    std::unique_ptr<engine::HeadlessHarness> harness;
    engine::DateTime now{2026, 3, 10, 9, 0, 0, 0};

    void SetUp() override {
        path = (std::filesystem::temp_directory_path() / ("daily_run_" + std::to_string(getpid()) + ".db"))
                   .string();
        std::filesystem::remove(path);
    }
    void TearDown() override {
        harness.reset();
        resetAll();
        engine::Prefs::useMemory();
        std::filesystem::remove(path);
    }
    static void resetAll() {
        resetGameStatics();
        engine::StaticState::resetAll();
    }
    // Launches the game on the store in the file, at the fake clock's time; the last launch's unsaved
    // changes are gone, as after a kill.
    bool launch() {
        harness.reset();
        resetAll();
        engine::HarnessOptions o;
        o.now = now;
        harness = std::make_unique<engine::HeadlessHarness>(o);
        engine::Prefs::openSqlite(path);
        engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            MainSceneOptions options;
            options.play = true;
            buildMainScene(scene, options);
            buildDailyWord();
        });
        if (!harness->boot("main")) return false;
        harness->step(1);
        return DailyTaskManager::Manager && GamePlayer::m_GamePlayer;
    }
    DailyWord& word() { return DailyTaskManager::Manager->word(); }
    static int lettersOnTrack() {
        int n = 0;
        for (ZXManagedObject* m : {DailyTaskManager::LetterObject.get()})
            n += m && m->object() && m->object()->activeInHierarchy();
        return n;
    }
    // Runs without crashing, putting each letter that appears in the runner's path; returns the letters seen.
    std::string runPickingLetters(int maxFrames) {
        std::string seen;
        ZXManagedObject* placed = nullptr;
        for (int f = 0; f < maxFrames && DailyWord::SpawningLetters; ++f) {
            TempData::IsInvincible = true;
            ZXManagedObject* letter = DailyTaskManager::LetterObject.get();
            if (letter && letter != placed) {
                placed = letter;
                seen += word().NextLetter();
                auto* look = letter->object()->getComponentInChildren<LetterMaterial>(true);
                EXPECT_TRUE(look && look->letterMat);
                if (look && look->letterMat) {
                    EXPECT_EQ(look->letterMat->mainTexture(), engine::Resources::load<engine::Texture>(
                                                                  "Letters/" + seen.substr(seen.size() - 1)));
                }
                const engine::Vec3 runner = GamePlayer::m_GamePlayer->PlayerTransform->position();
                engine::Vec3 at = letter->transform()->position();
                letter->transform()->setPosition(engine::Vec3(runner.x, runner.y, at.z));
            }
            if (!letter) placed = nullptr;
            harness->step(1);
        }
        return seen;
    }
};

TEST_F(DailyWordRunTest, AFreshStoreSpellsTheWordOnTheTrackAndPaysTheDayOnceAcrossRestarts) {
    ASSERT_TRUE(launch());
    const std::string w = word().m_CurrentWord;
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(DailyTaskManager::Manager->SpawningLetters());

    const std::string seen = runPickingLetters(60 * 600);
    EXPECT_EQ(seen, w);
    EXPECT_FALSE(DailyWord::SpawningLetters);
    EXPECT_EQ(word().CurrentDay, 1);
    EXPECT_EQ(SaveData::Coins(), 500); // the run's own coins are credited when it ends

    // Killed mid-run and started again the same day: the reward was kept, nothing more is paid or placed.
    now = engine::Clock::now();
    ASSERT_TRUE(launch());
    EXPECT_EQ(SaveData::Coins(), 500);
    EXPECT_EQ(word().CurrentDay, 1);
    EXPECT_FALSE(DailyWord::SpawningLetters);
    for (int f = 0; f < 60 * 60; ++f) {
        TempData::IsInvincible = true;
        harness->step(1);
        ASSERT_EQ(lettersOnTrack(), 0);
    }
}

} // namespace
