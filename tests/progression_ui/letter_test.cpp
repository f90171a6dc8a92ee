// The letter on the track: where and how it is placed, that there is only ever one, that a stale record of
// an earlier letter never takes the live one away, and that a pickup counts it.
#include "app/game_host.h"
#include "progression/letter_material.h"
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/progression_scene.h"

#include "track/run/cell.h"
#include "track/run/power_up_object.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The scene holds just a PoolingManager and the daily word. The tests make cells by hand and call
// SpawnLetter(), AwardLetter() and KillLetter() directly, then check the shared
// DailyTaskManager::LetterObject against the records kept in each cell's PowerUps.
class LetterTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHarness> harness;
    DailyTaskManager* manager = nullptr;

    void SetUp() override {
        // The manager, the live letter and the word's spawning flag are static, so they are
        // cleared before the scene is built, or one test's letter could carry over into the next.
        resetGameStatics();
        engine::StaticState::resetAll();
        harness = std::make_unique<engine::HeadlessHarness>();
        engine::SceneManager::registerScene("letters", [](engine::Scene&) {
            engine::GameObject::create("PoolingManager")->addComponent<PoolingManager>();
            buildDailyWord();
        });
        ASSERT_TRUE(harness->boot("letters"));
        harness->step(1);
        manager = DailyTaskManager::Manager;
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        // The harness goes first, so the scene is torn down while the statics are still as the
        // test left them.
        harness.reset();
        resetGameStatics();
        engine::StaticState::resetAll();
    }
    static std::shared_ptr<stCell> cell(float z, enCellDir dir = enCellDir::North) {
        return std::make_shared<stCell>(engine::Vec3(0, 0, z), dir, enCellType::Run, nullptr);
    }
    // Counts only the daily letter records, so other power-ups in a cell would not disturb the
    // result.
    static int letterRecords(const stCell& c) {
        int n = 0;
        for (const PowerUpObject& p : c.PowerUps)
            n += p.Type == PowerUpType::DailyTaskLetter;
        return n;
    }
};

TEST_F(LetterTest, ALetterStandsRaisedScaledAndTurnedWithTheNextLettersTexture) {
    struct Case {
        enCellDir dir;
        float yaw;
    };
    // The expected yaw is the cell's compass heading plus 180 degrees, so the letter faces back
    // along the track: East is 90 + 180 = 270, and West is 270 + 180 = 450, which wraps to 90.
    for (Case c : {Case{enCellDir::North, 180}, Case{enCellDir::East, 270}, Case{enCellDir::West, 90},
                   Case{enCellDir::South, 0}}) {
        auto a = cell(40, c.dir);
        manager->SpawnLetter(*a, engine::Vec3(1.5f, 0.5f, 50));
        ZXManagedObject* letter = DailyTaskManager::LetterObject.get();
        ASSERT_TRUE(letter);
        EXPECT_EQ(letterRecords(*a), 1);
        const engine::Vec3 p = letter->transform()->position();
        // The height passed in was 0.5, so the letter is raised by 1 while x stays as given.
        EXPECT_NEAR(p.y, 1.5f, 1e-4f);
        EXPECT_NEAR(p.x, 1.5f, 1e-4f);
        EXPECT_NEAR(letter->transform()->localScale().x, 0.7f, 1e-5f);
        const engine::Vec3 forward = letter->transform()->rotation() * engine::Vec3(0, 0, 1);
        // The yaw is read from the forward vector because that avoids depending on how the
        // rotation is stored. atan2 gives -180 to 180, and adding 360 before fmod makes it
        // positive: for East, forward is (-1, 0, 0), giving -90, then 270.
        const float yaw = std::fmod(std::atan2(forward.x, forward.z) * 57.29578f + 360.0f, 360.0f);
        EXPECT_NEAR(yaw, c.yaw, 0.1f) << static_cast<int>(c.dir);
        auto* look = letter->object()->getComponentInChildren<LetterMaterial>(true);
        ASSERT_TRUE(look && look->letterMat);
        const char next = manager->word().NextLetter();
        EXPECT_EQ(look->letterMat->mainTexture(),
                  engine::Resources::load<engine::Texture>(std::string("Letters/") + next));
        // Two missing textures would compare equal above, so this separately requires that one was
        // really found.
        EXPECT_TRUE(look->letterMat->mainTexture())
            << "Letters/" << next << " must be found by its lower-case name";
        // Only one letter may be live, so it must be released here or the next direction would get
        // none.
        a->Release();
        EXPECT_FALSE(DailyTaskManager::LetterObject);
    }
}

TEST_F(LetterTest, OnlyOneLetterAtATimeAndAStaleRecordLeavesTheLiveLetter) {
    auto a = cell(40), b = cell(80);
    manager->SpawnLetter(*a, engine::Vec3(0, 0.5f, 45));
    // Kept so that the test can later tell whether the pool handed out the same model again.
    ZXManagedObject* first = DailyTaskManager::LetterObject.get();
    manager->SpawnLetter(*b, engine::Vec3(0, 0.5f, 85));
    EXPECT_EQ(letterRecords(*b), 0) << "a second letter is never placed";

    // The first letter goes without its record (as a pickup elsewhere would leave it), and the pooled model
    // is placed again on the next cell.
    manager->KillLetter();
    // Cell a still holds its old record while b gets a new one, so two records now name the same
    // model. The assertion below is fatal because the rest of the test means nothing unless the
    // model was reused.
    manager->SpawnLetter(*b, engine::Vec3(0, 0.5f, 85));
    ASSERT_EQ(DailyTaskManager::LetterObject.get(), first) << "the pool reuses the model";
    a->Release(); // its stale record names the same model
    ASSERT_TRUE(DailyTaskManager::LetterObject);
    EXPECT_TRUE(first->object()->activeSelf());
    // This record belongs to the live letter, so releasing it must both clear LetterObject and
    // switch the model off.
    b->Release();
    EXPECT_FALSE(DailyTaskManager::LetterObject);
    EXPECT_FALSE(first->object()->activeSelf());
}

TEST_F(LetterTest, APickupCountsTheLetterAndFreesTheTrackForTheNext) {
    DailyWord& w = manager->word();
    const std::string word = w.m_CurrentWord;
    auto a = cell(40);
    manager->SpawnLetter(*a, engine::Vec3(0, 0.5f, 45));
    manager->AwardLetter();
    EXPECT_EQ(w.m_WordLetterIndex, 1);
    EXPECT_FALSE(DailyTaskManager::LetterObject);
    // The same cell was never released, yet it can take another letter, because the pickup itself
    // cleared LetterObject.
    manager->SpawnLetter(*a, engine::Vec3(0, 0.5f, 45));
    EXPECT_TRUE(DailyTaskManager::LetterObject);
    // Awards need no letter on the track. The loop ends when the last letter of the word turns
    // SpawningLetters off, and the 500 coins are paid at that point.
    while (DailyWord::SpawningLetters)
        manager->AwardLetter();
    EXPECT_EQ(SaveData::Coins(), 500);
    manager->AwardLetter(); // a stray pickup once the word is done
    EXPECT_EQ(SaveData::Coins(), 500);
    auto b = cell(80);
    manager->SpawnLetter(*b, engine::Vec3(0, 0.5f, 85));
    EXPECT_FALSE(DailyTaskManager::LetterObject) << "the next word waits for tomorrow";
}

TEST_F(LetterTest, CoinsGainedOutsideARunReachTheStoreWhenTheGameLosesFocus) {
    app::installLeavingSave(harness->engine());   // what the game host does at start
    SaveData::SetCoins(SaveData::Coins() + 1250); // a gain waits in the cache
    ASSERT_NE(engine::Prefs::getInt("Coins", 0), 1250);
    // The focus loss is queued for the next frame, and the three steps carry the game past it.
    harness->input().focus(harness->frame() + 1, false);
    harness->step(3);
    EXPECT_EQ(engine::Prefs::getInt("Coins", 0), 1250);
}

} // namespace
