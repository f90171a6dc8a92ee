// The level editor: downloading and building 1,000 records (tiles and segments) from the in-process level
// server, one headless editor frame with a ten-tile segment in the workspace, selected, its inspector
// drawn, and frames of dragging an obstacle by the keyboard on a 200-object tile.
#include "editor/editor_scene.h"
#include "editor/re_data_store.h"
#include "editor/re_main.h"
#include "editor/re_obstacle_instance.h"
#include "tools/testserver/test_server.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/input/key.h"
#include "engine/testing/headless_harness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Times the editor against a level server running in the same process. EditorSession fills that
// server with generated tile and segment texts, points the editor at it through environment
// variables, boots the scene and steps frames until the first download ends. Each benchmark builds
// its own session before its timed loop, then reaches the editor through REMain::Instance and
// drives it by direct calls, frame steps or a held key.
std::string tileText(const std::string& name) {
    return R"({"Name":")" + name +
           R"(","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";
}

// Lists ten consecutive tile names, wrapping at 500 so that each one exists among the session's
// tiles: firstTile 495 gives T495 to T499, then T0 to T4.
std::string segmentText(const std::string& name, int firstTile) {
    std::string tiles;
    for (int i = 0; i < 10; ++i) {
        if (i) tiles += ',';
        tiles += "\"T" + std::to_string((firstTile + i) % 500) + "\"";
    }
    return R"({"Name":")" + name +
           R"(","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"City","Tiles":[)" +
           tiles + R"(],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})";
}

// Owns the server and the harness for one benchmark. Construction returns only once the first
// download is over, so callers may use the master lists at once.
struct EditorSession {
    EditorSession() {
        REMain::ResetStatics();
        // The final 1 overwrites an existing value, and the variable stays set for the rest of the
        // process.
        setenv("XDG_CONFIG_HOME", "/nonexistent-tibbet-config", 1);
        testserver::Config config;
        config.token = "bench";
        server = std::make_unique<testserver::TestServer>(config);
        server->start();
        // The records go in before boot, so the first download already finds all 1,000; true files
        // a tile, false a segment.
        for (int i = 0; i < 500; ++i) {
            server->records().add(true, "T" + std::to_string(i), tileText("T" + std::to_string(i)));
            server->records().add(false, "S" + std::to_string(i), segmentText("S" + std::to_string(i), i));
        }
        // The address is asked of the server after start() and must be in the environment before
        // the editor boots. The token matches config.token above.
        setenv("TIBBET_LEVEL_SERVER_URL", (server->baseUrl() + "/kz/api").c_str(), 1);
        setenv("TIBBET_LEVEL_SERVER_TOKEN", "bench", 1);
        harness = std::make_unique<engine::HeadlessHarness>();
        // Gui takes its size from the harness's screen, so the harness comes first; both Gui and
        // its system are in place before the scene is booted.
        engine::Gui::init(harness->screenSize());
        harness->engine().addSystem<engine::GuiSystem>();
        engine::SceneManager::registerScene("Editor", buildEditorScene);
        harness->boot("Editor");
        waitForDownload();
    }
    ~EditorSession() {
        // Teardown runs against the order of construction: the harness goes while Gui and the
        // server still exist, and the server stops last, when no editor is left to use it.
        harness.reset();
        engine::Gui::shutdown();
        REMain::ResetStatics();
        server->stop();
    }
    // Steps one frame before reading the flag, so a load that begins only in that frame is waited
    // for too. The loop ends only when the flag drops; there is no frame limit.
    void waitForDownload() {
        harness->step(1);
        while (REDataStore::IsDownloadingNewData)
            harness->step(1);
    }
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<engine::HeadlessHarness> harness;
};

void BM_DownloadAndBuild1000Records(benchmark::State& state) {
    EditorSession session;
    for (auto _ : state) {
        REMain& main = *REMain::Instance;
        // Both lists are emptied inside the timed loop, so each iteration builds from nothing and
        // its time includes destroying the previous records.
        main.m_MasterSegments.clear();
        main.m_MasterTiles.clear();
        REDataStore::Instance().Load();
        session.waitForDownload();
        benchmark::DoNotOptimize(main.m_MasterSegments.size());
    }
    // Counted after the last iteration: 500 tiles and 500 segments give 1,000, and a lower figure
    // means records did not arrive.
    state.counters["records"] = static_cast<double>(REMain::Instance->m_MasterTiles.size() +
                                                    REMain::Instance->m_MasterSegments.size());
}
BENCHMARK(BM_DownloadAndBuild1000Records)->Unit(benchmark::kMillisecond);

// The editor's own share of a download: the 1,000 record texts read into tiles and segments, without the
// server (which reads one file per record) and the transfer.
void BM_Build1000RecordsFromTheirTexts(benchmark::State& state) {
    // The session is needed here only for the live REMain; the texts are prepared before timing
    // starts, leaving string building out of the result.
    EditorSession session;
    REMain& main = *REMain::Instance;
    std::vector<std::pair<std::string, std::string>> tiles, segments;
    for (int i = 0; i < 500; ++i) {
        tiles.emplace_back("T" + std::to_string(i), tileText("T" + std::to_string(i)));
        segments.emplace_back("S" + std::to_string(i), segmentText("S" + std::to_string(i), i));
    }
    for (auto _ : state) {
        main.m_MasterSegments.clear();
        main.m_MasterTiles.clear();
        // Tiles load before segments because a segment's text refers to its tiles by name.
        for (const auto& [n, d] : tiles)
            main.OnTileLoad(n, d);
        for (const auto& [n, d] : segments)
            main.OnSegmentLoad(n, d);
        benchmark::DoNotOptimize(main.m_MasterSegments.size());
    }
}
BENCHMARK(BM_Build1000RecordsFromTheirTexts)->Unit(benchmark::kMillisecond);

void BM_EditorFrameWithATenTileSegment(benchmark::State& state) {
    EditorSession session;
    REMain& main = *REMain::Instance;
    auto segment = main.m_MasterSegments.front();
    main.AddToWorkspace(segment); // selected: the editor draws its inspector
    // Ten untimed frames keep the one-off cost of adding the segment out of the measurement.
    session.harness->step(10);
    for (auto _ : state)
        session.harness->step(1);
    state.counters["tiles"] = static_cast<double>(segment->m_Tiles.size());
}
BENCHMARK(BM_EditorFrameWithATenTileSegment)->Unit(benchmark::kMicrosecond);

// Keyboard editing of a 200-object tile: one of its obstacles selected and W held, so every frame moves
// both its nodes, its model and the camera, with the panels and the inspector drawn.
void BM_DraggingAnObstacleOnA200ObjectTile(benchmark::State& state) {
    EditorSession session;
    REMain& main = *REMain::Instance;
    auto tile = main.m_MasterTiles.front();
    // Fifty rounds of four kinds make the 200 objects, as the downloaded tile text starts with
    // empty arrays. They are created before the tile enters the workspace.
    for (int i = 0; i < 50; ++i) {
        tile->CreateNewObstacle();
        tile->CreateNewPowerup();
        tile->CreateNewCoinSet();
        tile->CreateNewCoinCurve();
    }
    main.AddToWorkspace(tile);
    // The instance just added is the last one in the workspace.
    auto instance = main.m_WorkspaceTiles.back();
    main.SetSelectedHeirarchyObject(instance->EditorObstacles.front());
    session.harness->step(10);
    // The press is stamped for the next frame to be stepped and is never released, so W stays held
    // throughout. The two steps below take it in before timing starts.
    session.harness->input().keyDown(session.harness->frame() + 1, engine::Key::W);
    session.harness->step(2);
    for (auto _ : state)
        session.harness->step(1);
    state.counters["objects"] = static_cast<double>(tile->Obstacles->size() + tile->Powerups->size() +
                                                    tile->CoinSetData->size() + tile->CoinCurveData->size());
    // Reports where the obstacle ended up, which shows whether the held key really moved it.
    state.counters["z"] = instance->EditorObstacles.front()->Data->StartPosition().z;
}
BENCHMARK(BM_DraggingAnObstacleOnA200ObjectTile)->Unit(benchmark::kMicrosecond);

} // namespace
