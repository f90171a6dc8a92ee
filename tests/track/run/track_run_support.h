// Shared fixtures of the track run tests: a headless harness with the game's static state reset, a small
// track scene (object pool, bare coin pool, test runner and run controller with box obstacles) and
// helpers that build chains by hand.
#pragma once

#include "app/main_scene.h"
#include "track/level/level_loader.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/coin_pool.h"
#include "track/run/environment_catalogue.h"
#include "track/run/rainbow_wall.h"
#include "track/run/run_controller.h"

#include "player/game_player.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "progression/mission.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/testing/headless_harness.h"

#include "support/game_statics.h"
#include "tests/track/run/test_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace track_test {

using ::resetGameStatics;

// A 1 x 1 x 1 crash box on the default layer, or on `layer`, as the first box of its template.
inline std::shared_ptr<engine::Template> boxObstacleTemplate(int layer = 0, const char* name = "TestBox") {
    std::string text = std::string(R"({"name": ")") + name +
                       R"(", "children": [{"name": "Crash", "layer": )" + std::to_string(layer) +
                       R"(, "colliders": [{"type": "box", "center": [0, 0.5, 0], "size": [1, 1, 1]}]}]})";
    std::string error;
    auto t = engine::Template::parse(text, name, error);
    EXPECT_TRUE(t) << error;
    return t;
}

struct TrackSceneOptions {
    bool obstacleTemplates = true; // every obstacle type gets the box template
    bool tutorialDone = true;
};

// Builds the small track scene; the controller's Start builds the idle track at the first frame.
inline void registerTrackScene(const TrackSceneOptions& options) {
    engine::SceneManager::registerScene("track_test", [options](engine::Scene&) {
        SaveData::SetCompletedTutorial(options.tutorialDone);
        engine::GameObject::create("PoolingManager")->addComponent<PoolingManager>();
        GameCoinManager* coins = engine::GameObject::create("CoinManager")->addComponent<GameCoinManager>();
        TestRunner* runner = engine::GameObject::create("Runner")->addComponent<TestRunner>();
        RainbowWall* wall = engine::GameObject::create("RainbowWall")->addComponent<RainbowWall>();
        wall->gameObject()->setActive(false);
        // The controller loads the packaged levels when it starts, through the scene's loaders.
        engine::GameObject* loaders = engine::GameObject::create("Loaders");
        loaders->addComponent<ZXTileLoader>();
        loaders->addComponent<ZXSegmentLoader>();
        csTibbetRun* run = engine::GameObject::create("TibbetRun")->addComponent<csTibbetRun>();
        if (options.obstacleTemplates) {
            auto box = boxObstacleTemplate();
            for (auto& t : run->Obstacles.Templates)
                t = box;
        }
        run->m_GamePlayer = runner;
        run->m_CoinManager = coins;
        run->RainbowObject = wall;
    });
}

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameStatics();
        harness = std::make_unique<engine::HeadlessHarness>();
    }
    void TearDown() override {
        harness.reset();
        resetGameStatics();
    }
    bool bootTrack(const TrackSceneOptions& options = {}) {
        registerTrackScene(options);
        if (!harness->boot("track_test")) return false;
        harness->step(1); // Start: the idle track
        return csTibbetRun::Instance != nullptr;
    }
    bool bootMain(bool play, bool tutorialDone = true) {
        engine::SceneManager::registerScene("main", [play, tutorialDone](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(tutorialDone);
            MainSceneOptions o;
            o.play = play;
            buildMainScene(scene, o);
        });
        if (!harness->boot("main")) return false;
        harness->step(1);
        if (!csTibbetRun::Instance) return false;
        // The chain is under test, not the runner: a runner that never crashes takes the player's place.
        if (Runner* p = run().m_GamePlayer.get()) p->gameObject()->setActive(false);
        run().m_GamePlayer = engine::GameObject::create("TestRunner")->addComponent<TestRunner>();
        return true;
    }
    csTibbetRun& run() { return *csTibbetRun::Instance; }

    // Empties the chain and the picker, then makes a start cell and cells of the given tiles, undressed.
    void handChain(const std::vector<std::shared_ptr<ZXTile>>& tiles) {
        run().DestroyAllCells();
        YBSegmentManager::ResetToLaunch();
        run().m_cells.push_back(
            std::make_shared<stCell>(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr));
        TempData::TileSpawnList = tiles;
        run().CreateNextCell(run().m_cells.back(), 0);
        for (auto& c : run().m_cells)
            c->HasInitialized = c->HasInitializedObstacles = c->HasInitializedPowerups = true;
        TempData::PlayerCurrentCell = run().m_cells.front();
        TempData::PlayerTimer = 0;
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
};

inline int logCount(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& m : log.messages())
        n += m.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

inline std::shared_ptr<ZXTile> tile(enCellType type, const char* name = "T") {
    auto t = std::make_shared<ZXTile>();
    t->Type = type;
    t->Name = name;
    return t;
}

} // namespace track_test
