// The game scene as the game builds it (the menus, the in-run screens, the progression and platform screens),
// from the main menu's Play into a run whose runner never crashes, for the benchmarks of frames with the HUD
// showing: what a player's run does, mission notifications included.
#pragma once

#include "menus/menu_manager.h"

#include "app/main_scene.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/services/analytics.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"
#include "tests/support/privacy_answered.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

// Registers "main" with the game's screens on statics put back to launch, for a returning player: the
// tutorial done and the age gate and the consent form answered, so no dialog stands over the run (a
// fresh save would keep the age gate up and every rendered frame would draw it).
inline void registerMainWithMenus() {
    engine::App::setResourcesPath(TIBBET_SOURCE_DIR "/resources");
    resetGameStatics();
    engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
        SaveData::SetCompletedTutorial(true);
        answerAgeGateAndConsent();
        MainSceneOptions options;
        options.menus = true;
        buildMainScene(scene, options);
    });
}

// The analytics backend the game installs (a JSON line a report) in place of the harness's recorder, whose
// copy of every report is a test's cost, not the game's; its file goes with it. Make it after the harness.
class GameAnalytics {
public:
    GameAnalytics()
        : m_path(std::filesystem::temp_directory_path() /
                 ("tibbet-bench-analytics-" + std::to_string(::getpid()) + ".jsonl")) {
        std::filesystem::remove(m_path);
        engine::Analytics::setBackend(std::make_unique<engine::DesktopAnalytics>(m_path.string()));
    }
    ~GameAnalytics() {
        engine::Analytics::setBackend(nullptr);
        std::filesystem::remove(m_path);
    }
    GameAnalytics(const GameAnalytics&) = delete;
    GameAnalytics& operator=(const GameAnalytics&) = delete;

    // The reports written so far.
    long reports() const {
        std::ifstream in(m_path);
        return static_cast<long>(
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    }

private:
    std::filesystem::path m_path;
};

// Boots "main", presses Play and makes the runner invincible, then steps `warmFrames`.
inline void startInvincibleRun(engine::HeadlessHarness& harness, int warmFrames) {
    harness.boot("main");
    harness.step(60);
    if (NMenuManager* m = NMenuManager::Manager) m->PlayGame();
    if (csTibbetRun* run = csTibbetRun::Instance) run->IsInvincible = true;
    harness.step(warmFrames);
}
