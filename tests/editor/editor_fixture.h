// The editor scene headless against the in-process level server: a temporary records folder, data folder
// and settings folder, the server's address and token in the environment, the GUI without a window, and
// the game scene "main" ready for a test run.
#pragma once

#include "app/main_scene.h"
#include "editor/editor_scene.h"
#include "editor/re_data_store.h"
#include "editor/re_main.h"
#include "editor/re_settings.h"
#include "foundation/save_data.h"
#include "foundation/zx_file.h"
#include "tools/testserver/test_server.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_driver.h"
#include "engine/testing/headless_harness.h"

#include "tests/support/game_statics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace editor_test {

// Record texts exactly as the editor writes them, so a download and a save give the same texts back.
inline const std::string TILE_A =
    R"({"Name":"A","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
inline const std::string TILE_B =
    R"({"Name":"B","Type":"Run2","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
// Tile A stands at both ends, so two tile records give a segment of three tiles. Tests rely on the
// layout of the text too: the "1" of "S1" is character 10, and one test replaces just that
// character to make an S2.
inline const std::string SEGMENT_S1 =
    R"({"Name":"S1","ShouldTest":"True","EditorDev":"False","MaxPolyCount":0,"location":"Anywhere","Tiles":["A","B","A"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})";
inline const char* const TOKEN = "Tk-9f3e-secret";

class EditorFixture : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The server starts before
    // its address is read for the environment, and the environment is in place before a test boots
    // the editor.
    void SetUp() override {
        resetGameStatics();
        REMain::ResetStatics();
        m_dir = std::filesystem::temp_directory_path() /
                ("tibbet-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Without shuffling the seed is the same from run to run, so a folder left by an aborted
        // run can have this very name. It is cleared first, or its old records would mix with the
        // new ones.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "records");
        std::filesystem::create_directories(m_dir / "config");
        std::filesystem::create_directories(m_dir / "data");
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        testserver::Config config;
        config.recordsDir = (m_dir / "records").string();
        config.token = TOKEN;
        server = std::make_unique<testserver::TestServer>(config);
        ASSERT_TRUE(server->start());
        server->records().add(true, "A", TILE_A);
        server->records().add(true, "B", TILE_B);
        server->records().add(false, "S1", SEGMENT_S1);
        // Tests count the editor's requests by this same "/kz/api" prefix.
        setenv("TIBBET_LEVEL_SERVER_URL", (server->baseUrl() + "/kz/api").c_str(), 1);
        setenv("TIBBET_LEVEL_SERVER_TOKEN", TOKEN, 1);

        engine::App::setPersistentDataPath((m_dir / "data").string());
        useScreen(640, 1136);
        registerScenes();
    }

    void registerScenes() {
        engine::SceneManager::registerScene("Editor", buildEditorScene);
        engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
            // Set inside the builder, so it holds again each time the scene is built.
            SaveData::SetCompletedTutorial(true);
            MainSceneOptions options;
            options.play = true;
            buildMainScene(scene, options);
        });
    }

    // The client side goes first, then the server, and the folder last, when nothing is serving
    // records from it any more.
    void TearDown() override {
        harness.reset();
        engine::Gui::shutdown();
        REMain::ResetStatics();
        if (server) server->stop();
        unsetenv("TIBBET_LEVEL_SERVER_URL");
        unsetenv("TIBBET_LEVEL_SERVER_TOKEN");
        std::filesystem::remove_all(m_dir);
    }

    // A fresh headless game and GUI on a screen of this size (before the editor boots).
    void useScreen(int width, int height) {
        // Empty on the call from SetUp, where this does nothing. A second call replaces the whole
        // game, and the GUI is then initialised from the new harness's size, so the harness has to
        // exist first.
        harness.reset();
        engine::Gui::shutdown();
        engine::HarnessOptions options;
        options.screenWidth = width;
        options.screenHeight = height;
        harness = std::make_unique<engine::HeadlessHarness>(options);
        engine::Gui::init(harness->screenSize());
        harness->engine().addSystem<engine::GuiSystem>();
    }

    REMain* main() { return REMain::Instance; }
    // Steps frames until the condition holds, for at most five seconds of real time: the server's
    // delays are real time, the headless frames are not.
    template <typename F> bool stepUntilReal(F condition, int seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            harness->step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The last step may have fulfilled the condition just as the time ran out.
        return condition();
    }
    bool downloaded() {
        // The Instance check keeps a cleared flag from passing as a finished download while no
        // editor exists. The result says nothing about success.
        return stepUntilReal([] { return !REDataStore::IsDownloadingNewData && REMain::Instance; });
    }
    bool requestsDone(int seconds = 5) {
        // Zero also holds before a request has gone out, so call this after the step that sends
        // one.
        return stepUntilReal([] { return REDataStore::RequestsInProgress == 0; }, seconds);
    }
    bool shows(const char* label) {
        engine::GuiRect r;
        return engine::Gui::widgetRect(label, r);
    }
    // Waits until the driver has worked off the click, then steps two more frames so the editor
    // can react. A failed ASSERT ends this helper but not the calling test.
    void click(const char* label) {
        std::string why;
        ASSERT_TRUE(engine::GuiDriver::click(label, &why)) << why;
        harness->stepUntil([] { return engine::GuiDriver::idle(); }, 10);
        harness->step(2);
    }
    bool statusMentions(const std::string& fragment) {
        if (!main()) return false;
        for (const auto& line : main()->m_StatusLines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string serverText(bool tile, const std::string& name) {
        for (auto& [n, d] : server->records().list(tile))
            if (n == name) return d;
        // A name not on the list gives an empty text, which tests read as "deleted".
        return {};
    }

    std::filesystem::path m_dir;
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<engine::HeadlessHarness> harness;
};

} // namespace editor_test
