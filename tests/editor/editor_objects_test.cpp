// The editor's objects against the in-process level server: a segment made from scratch through the
// panels and dialogs, saved, played and found again; renames, deletes, keyboard editing and records the
// server should never have held.
#include "editor_fixture.h"

#include "editor/re_coin_instances.h"
#include "editor/re_dialogs.h"
#include "editor/re_explorer_windows.h"
#include "editor/re_model_tools.h"
#include "editor/re_obstacle_instance.h"
#include "editor/re_powerup_instance.h"
#include "player/game_player.h"
#include "track/run/run_controller.h"

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/material.h"

#include <imgui.h>

using namespace editor_test;

namespace {

const std::string SEED_TILE =
    R"({"Name":"Seed","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";

class EditorObjects : public EditorFixture {
protected:
    // A server holding one unrelated tile: the designer starts from scratch.
    void emptyServer() {
        // This changes the server's records alone, so it has to run before boot() downloads them.
        server->records().remove(true, "A");
        server->records().remove(true, "B");
        server->records().remove(false, "S1");
        server->records().add(true, "Seed", SEED_TILE);
    }
    void boot() {
        ASSERT_TRUE(harness->boot("Editor"));
        ASSERT_TRUE(downloaded());
        harness->step(2);
    }
    void type(const char* label, const std::string& text) {
        std::string why;
        ASSERT_TRUE(engine::GuiDriver::type(label, text, &why)) << why;
        harness->stepUntil([] { return engine::GuiDriver::idle(); }, 30);
        harness->step(2);
    }
    std::shared_ptr<RESegmentInstance> segment(const std::string& name) {
        // Looks in the editor's own list, not on the server. A deleted or unknown segment gives
        // null.
        for (const auto& s : main()->m_MasterSegments)
            if (s->m_Name == name) return s;
        return nullptr;
    }
    // Holds the key for the given frames, then lets it go.
    void hold(engine::Key key, int frames) {
        const int64_t now = harness->frame();
        // Input is scheduled by frame number, starting with the next frame. With 30 frames the key
        // goes down at now + 1 and up at now + 31, and the 32 steps run past the release.
        harness->input().keyDown(now + 1, key).keyUp(now + 1 + frames, key);
        harness->step(frames + 2);
    }
    // A new editor session (as after a test run), once its download is in.
    void reload() {
        engine::SceneManager::loadScene("Editor");
        // The old session already satisfies downloaded(), so the new one gets two frames to start
        // its own download. Pointers fetched before a reload belong to the old session; look the
        // records up again.
        harness->step(2);
        ASSERT_TRUE(downloaded());
        harness->step(2);
    }
    void press(engine::Key key) {
        harness->input().keyPress(harness->frame() + 1, key);
        harness->step(3);
    }
};

} // namespace

// Follows one segment the whole way: built through the GUI, saved to the server, played in the
// game scene, then downloaded into a new editor session. The texts the server holds after the save
// are the yardstick for what comes back at the end.
TEST_F(EditorObjects, ASegmentMadeFromScratchIsSavedPlayedAndFoundAsLeft) {
    emptyServer();
    boot();
    click("New Seg.");
    type("Create SegmentName", "S1");
    click("Create");
    auto s1 = segment("S1");
    ASSERT_TRUE(s1);
    // The tiles created next are meant to join S1, so its selection is checked first. The count of
    // two after the loop shows that they did.
    ASSERT_TRUE(main()->IsObjectSelected(s1));
    for (const char* name : {"A", "B"}) {
        click("Create New Tile");
        type("Create TileName", name);
        click("Create");
    }
    ASSERT_EQ(s1->m_Tiles.size(), 2u);
    auto a = s1->m_Tiles[0];
    EXPECT_EQ(a->data->Name, "A");
    EXPECT_TRUE(a->TileMesh) << "the tile stands in the scene with its island model";
    // The second tile starts one tile length, 39.99, after the first.
    EXPECT_FLOAT_EQ(s1->m_Tiles[1]->_GetWorldPosition().z, 39.99f);

    click("A"); // its hierarchy row
    ASSERT_TRUE(main()->IsObjectSelected(a));
    click("+ Obstacle");
    ASSERT_EQ(a->EditorObstacles.size(), 1u);
    auto bin = a->EditorObstacles[0];
    main()->SetSelectedHeirarchyObject(bin);
    harness->step(2);
    // A new obstacle starts as a BARRICADE, so that is the label the closed drop-down shows.
    click("BARRICADE"); // the type drop-down opens
    click("TRASH_CAN");
    EXPECT_EQ(bin->Data->ObsType(), YBObstacleType::TRASH_CAN);
    // Start and end are the same point, so the obstacle stands still at z = 5. The run below is
    // searched for exactly this position.
    bin->Data->SetStartPosition(engine::Vec3(0, 0, 5));
    bin->Data->SetEndPosition(engine::Vec3(0, 0, 5));
    EXPECT_TRUE(a->data->IsDirty());

    click("Save");
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    // Copied now, because the test run and the new session that follow must reproduce both texts
    // character for character.
    const std::string savedS1 = serverText(false, "S1");
    const std::string savedA = serverText(true, "A");
    EXPECT_NE(savedS1.find(R"("Tiles":["A","B"])"), std::string::npos) << savedS1;
    EXPECT_NE(savedA.find("TRASH_CAN"), std::string::npos) << savedA;
    EXPECT_FALSE(a->data->IsDirty());

    click("Test");
    ASSERT_TRUE(REMain::IsInTestingMode);
    harness->step(120);
    ASSERT_TRUE(csTibbetRun::Instance);
    ASSERT_TRUE(GamePlayer::m_GamePlayer);
    bool binOnA = false;
    for (const auto& cell : csTibbetRun::Instance->m_cells) {
        // Cells may have no tile yet. The others may hold S1's tiles or the empty straight, which
        // shows that the run was built from the saved segment and nothing else.
        if (!cell->TileDefinition) continue;
        const std::string& n = cell->TileDefinition->Name;
        EXPECT_TRUE(n == "A" || n == "B" || n == ZXTile::StraightEmpty()->Name) << n << ": the run is S1's";
        if (n != "A") continue;
        // One matching obstacle on one A cell is enough, hence the |=. The emptiness check
        // protects the [0] after it. Comparing with == works because 0 and 5 are exact as floats.
        for (const auto& o : cell->TileDefinition->Obstacles)
            binOnA |= o.Type == YBObstacleType::TRASH_CAN && !o.PositionNodes.empty() &&
                      o.PositionNodes[0].z == 5.0f && o.PositionNodes[0].x == 0.0f;
        // The definition alone is not enough: the cell must also have built obstacles from it.
        EXPECT_FALSE(cell->m_ObstacleList.empty());
    }
    EXPECT_TRUE(binOnA);

    // Shift+P: back in the editor, everything as left.
    const int64_t now = harness->frame();
    // Shift goes down a frame before P and is released after it, so P is seen with Shift held.
    harness->input().keyDown(now + 1, engine::Key::LeftShift).keyPress(now + 2, engine::Key::P);
    harness->input().keyUp(now + 4, engine::Key::LeftShift);
    harness->step(6);
    ASSERT_FALSE(REMain::IsInTestingMode);
    ASSERT_TRUE(downloaded());
    harness->step(2);
    // s1 is still alive through its shared pointer but belongs to the earlier session, so the
    // segment is looked up anew.
    auto again = segment("S1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ConstructJSONString(), savedS1);
    ASSERT_TRUE(main()->GetTileByName("A"));
    EXPECT_EQ(main()->GetTileByName("A")->ConstructJSONString(), savedA);
}

// Three renames: one that succeeds, one the editor refuses by itself, and one the server refuses.
// After either refusal the local tile must keep its name, both in the tile list and in the segment
// that uses it.
TEST_F(EditorObjects, ATileRenameKeepsItsSegmentsAndRefusedNamesChangeNothing) {
    boot();
    main()->OpenRenameDialog("A", true);
    harness->step(2);
    type("RenameName", "A2");
    click("Rename");
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    // A second wait, because the tile is uploaded again after the rename and the request count may
    // touch zero between the two.
    ASSERT_TRUE(requestsDone());
    EXPECT_NE(serverText(true, "A2").find(R"("Name":"A2")"), std::string::npos)
        << "the tile went up again under its new name";

    // A fresh download: S1 still names the tile.
    reload();
    auto s1 = segment("S1");
    ASSERT_TRUE(s1);
    ASSERT_EQ(s1->m_Tiles.size(), 3u);
    // S1 was A, B, A, so the new name has to appear at positions 0 and 2.
    EXPECT_EQ(s1->m_Tiles[0]->data->Name, "A2");
    EXPECT_EQ(s1->m_Tiles[2]->data->Name, "A2");

    // A name in use here: refused before anything is sent.
    server->resetHits();
    main()->OpenRenameDialog("B", true);
    harness->step(2);
    type("RenameName", "A2");
    EXPECT_TRUE(shows("Name already in use."));
    click("Rename");
    harness->step(5);
    EXPECT_EQ(server->hits("/kz/api"), 0);
    EXPECT_TRUE(main()->GetTileByName("B"));

    // A name only the server knows: its name_in_use leaves the local names as they were.
    server->records().add(true, "Taken", SEED_TILE);
    type("RenameName", "Taken");
    click("Rename");
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    EXPECT_TRUE(main()->GetTileByName("B"));
    EXPECT_FALSE(main()->GetTileByName("Taken"));
    EXPECT_EQ(s1->m_Tiles[1]->data->Name, "B");
}

// Deletes a segment that is in the workspace and selected, then looks for traces of it in the
// lists, the selection, the scene and on the server. The second half tries to delete a tile that a
// segment still needs and expects a refusal without a request.
TEST_F(EditorObjects, ADeletedSegmentLeavesListsSelectionAndSceneAndATileInUseStays) {
    boot();
    auto s1 = segment("S1");
    ASSERT_TRUE(s1);
    main()->AddToWorkspace(s1);
    harness->step(40); // the camera settles on it
    ASSERT_TRUE(main()->IsObjectSelected(s1));
    // The reference does not keep the model alive and turns false once the model is destroyed. The
    // shared pointer s1 does keep the record, so its state can still be examined after the
    // deletion.
    engine::Ref<engine::GameObject> mesh = s1->m_Tiles[0]->TileMesh;
    ASSERT_TRUE(mesh);

    click("Segments");
    // The hierarchy shows "S1" too: the explorer's row is picked as a click on it would.
    RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>()->m_SelectedSegment = s1;
    click("Delete");
    ASSERT_TRUE(requestsDone());
    harness->step(3);
    EXPECT_FALSE(segment("S1"));
    EXPECT_TRUE(main()->m_WorkspaceSegments.empty());
    EXPECT_TRUE(main()->m_SelectedHierarchyObjects.empty());
    EXPECT_FALSE(s1->RenderParent);
    EXPECT_FALSE(mesh) << "its models left the scene";
    // The middle of the 640 x 1136 screen, where the camera had settled on the segment.
    EXPECT_FALSE(REModelTools::ClickSelect(engine::Vec2(320, 568))) << "where it stood selects nothing";
    EXPECT_TRUE(main()->m_SelectedHierarchyObjects.empty());
    EXPECT_TRUE(serverText(false, "S1").empty());
    // A record no longer listed is not added again.
    main()->AddToWorkspace(s1);
    EXPECT_TRUE(main()->m_WorkspaceSegments.empty());

    // A tile that a segment still uses is not deleted: the game would refuse the test file.
    server->records().add(false, "S2", SEGMENT_S1.substr(0, 10) + "2" + SEGMENT_S1.substr(11));
    reload();
    server->resetHits();
    click("Tiles");
    click("A");
    click("Delete");
    harness->step(5);
    EXPECT_EQ(server->hits("/kz/api"), 0);
    EXPECT_TRUE(statusMentions("Tile 'A' is used by 'S2'"));
    EXPECT_TRUE(main()->GetTileByName("A"));
    click("Test");
    harness->step(120);
    EXPECT_TRUE(GamePlayer::m_GamePlayer) << "the next test run loads";
}

// Drives one obstacle with the keyboard: moving both nodes, moving the end node alone, stepping
// lanes and copying. Each part starts from the position the part before it left behind, so the
// order of the steps matters.
TEST_F(EditorObjects, KeyboardEditingMovesSnapsAndCopiesTheSelection) {
    boot();
    auto a = main()->GetTileByName("A");
    main()->AddToWorkspace(a);
    // a is the record, tile its instance in the workspace. An obstacle created on the record
    // appears in the instance as well, and both share the same data.
    auto tile = main()->m_WorkspaceTiles.at(0);
    a->CreateNewObstacle();
    ASSERT_EQ(tile->EditorObstacles.size(), 1u);
    auto obstacle = tile->EditorObstacles[0];
    obstacle->Data->SetStartPosition(engine::Vec3(1.5f, 0, 0));
    obstacle->Data->SetEndPosition(engine::Vec3(1.5f, 0, 0));
    main()->SetSelectedHeirarchyObject(obstacle);
    main()->Save(REMain::TempFileName, true);
    ASSERT_TRUE(requestsDone());
    // The record has to be clean here, or the dirty check after the key press would prove nothing.
    ASSERT_FALSE(a->IsDirty());

    hold(engine::Key::W, 30); // 0.5 s
    // Both nodes go from 0 to 4 in half a second, so W moves them 8 units a second.
    EXPECT_NEAR(obstacle->Data->StartPosition().z, 4.0f, 1e-3f);
    EXPECT_NEAR(obstacle->Data->EndPosition().z, 4.0f, 1e-3f);
    EXPECT_TRUE(a->IsDirty());

    const int64_t now = harness->frame();
    harness->input().keyDown(now + 1, engine::Key::LeftShift).keyDown(now + 1, engine::Key::W);
    // Shift is released one frame after W. The other way round, a frame with W alone would move
    // the start node too. Over these 30 frames the end node goes from 4 to 8.
    harness->input().keyUp(now + 31, engine::Key::W).keyUp(now + 32, engine::Key::LeftShift);
    harness->step(34);
    EXPECT_NEAR(obstacle->Data->StartPosition().z, 4.0f, 1e-3f) << "Shift moves the end node alone";
    EXPECT_NEAR(obstacle->Data->EndPosition().z, 8.0f, 1e-3f);
    EXPECT_TRUE(obstacle->ObstacleEndMesh) << "the end node shows while the nodes are apart";

    // The lanes lie at -1.5, 0 and 1.5, so two presses carry the obstacle from the right lane to
    // the left one.
    press(engine::Key::LeftBracket);
    EXPECT_FLOAT_EQ(obstacle->Data->StartPosition().x, 0.0f) << "from 1.5 one lane left is 0";
    press(engine::Key::LeftBracket);
    EXPECT_FLOAT_EQ(obstacle->Data->StartPosition().x, -1.5f);

    const int64_t d = harness->frame();
    // D stays down for three frames, so a copy for each frame held would show up in the count.
    // Ctrl is let go after D, or D alone would move the selection.
    harness->input().keyDown(d + 1, engine::Key::LeftCtrl).keyPress(d + 2, engine::Key::D, 3);
    harness->input().keyUp(d + 6, engine::Key::LeftCtrl);
    harness->step(8);
    ASSERT_EQ(a->Obstacles->size(), 2u) << "Ctrl+D makes one copy";
    EXPECT_FLOAT_EQ(obstacle->Data->StartPosition().x, -1.5f) << "D with Ctrl moves nothing";

    // Typing into a dialog: the keys are the field's.
    click("New Seg.");
    click("Create SegmentName");
    const engine::Vec3 before = obstacle->Data->StartPosition();
    hold(engine::Key::W, 10);
    EXPECT_EQ(obstacle->Data->StartPosition(), before);

    main()->Save(REMain::TempFileName, true);
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    const std::string saved = serverText(true, "A");
    // The first and the last occurrence differ only if the text holds at least two barricades. If
    // there were none, both searches would give npos and the check would fail.
    EXPECT_NE(saved.find(R"("type":"BARRICADE")"), saved.rfind(R"("type":"BARRICADE")")) << saved;
}

TEST_F(EditorObjects, PositionObjectsStepLanesAndCopy) {
    boot();
    auto a = main()->GetTileByName("A");
    main()->AddToWorkspace(a);
    auto tile = main()->m_WorkspaceTiles.at(0);
    a->CreateNewPowerup();
    auto powerup = tile->EditorPowerups.at(0);
    main()->SetSelectedHeirarchyObject(powerup);
    struct Case {
        float from;
        engine::Key key;
        float to;
    };
    // The key goes to the next lane on its side, not by a fixed distance: 0.7 goes left to 0, and
    // -0.2 goes right to 0. At the outermost lane, -1.5, a further step left changes nothing.
    const Case cases[] = {{1.5f, engine::Key::LeftBracket, 0},      {0, engine::Key::LeftBracket, -1.5f},
                          {-1.5f, engine::Key::LeftBracket, -1.5f}, {0.7f, engine::Key::LeftBracket, 0},
                          {-1.5f, engine::Key::RightBracket, 0},    {0, engine::Key::RightBracket, 1.5f},
                          {-0.2f, engine::Key::RightBracket, 0}};
    for (const Case& c : cases) {
        powerup->Data->SetPosition(engine::Vec3(c.from, 0, 3));
        press(c.key);
        EXPECT_FLOAT_EQ(powerup->Data->Position().x, c.to) << c.from;
        EXPECT_FLOAT_EQ(powerup->Data->Position().z, 3.0f);
    }
    hold(engine::Key::A, 30);
    // The last case left x at 0. Half a second of A takes it to -2, which is 4 units a second, and
    // past the outer lane at -1.5: free movement does not stop at the lanes.
    EXPECT_NEAR(powerup->Data->Position().x, -2.0f, 1e-3f);
    EXPECT_TRUE(powerup->PowerupMesh);
}

// Puts unreadable texts and awkward names on the server. Bad records must end up in the status
// lines, while the download still finishes, the odd but readable records stay usable and a test
// run starts.
TEST_F(EditorObjects, HostileRecordsAreNamedShownLiterallyAndPlayStillRuns) {
    struct Record {
        bool tile;
        const char* name;
        std::string text;
    };
    // Broken and Array fail as whole records, one as invalid JSON and one as JSON that is no
    // object. BadCoins is well-formed except for a coin position that is not numeric. "%s%n" would
    // come out garbled if a label were used as a printf format.
    const Record records[] = {
        {true, "Broken", "{not json"},
        {true, "../escape",
         R"({"Name":"../escape","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})"},
        {true, "BadCoins", R"({"Name":"BadCoins","Type":"Run","CoinSetData":[{"Position":"x,y"}]})"},
        {false, "%s%n", R"({"Name":"%s%n","location":"Nowhere","Tiles":["../escape","Missing","B"]})"},
        {false, "Array", "[1,2,3]"},
    };
    for (const Record& r : records)
        server->records().add(r.tile, r.name, r.text);
    boot();
    EXPECT_FALSE(REDataStore::IsDownloadingNewData);
    EXPECT_TRUE(statusMentions("Tile record 'Broken' could not be read"));
    EXPECT_TRUE(statusMentions("BadCoins"));
    EXPECT_TRUE(statusMentions("Segment record 'Array' could not be read"));
    auto odd = segment("%s%n");
    ASSERT_TRUE(odd);
    // Of "../escape", "Missing" and "B" the server has no "Missing", so two tiles remain and
    // "../escape" stays first.
    ASSERT_EQ(odd->m_Tiles.size(), 2u) << "the missing tile is skipped";
    EXPECT_EQ(odd->m_Tiles[0]->data->Name, "../escape");

    click("Tiles");
    EXPECT_TRUE(shows("../escape"));
    click("Segments");
    EXPECT_TRUE(shows("%s%n"));
    main()->AddToWorkspace(odd);
    harness->step(2);
    EXPECT_TRUE(odd->m_Tiles[0]->TileMesh);

    click("Test");
    harness->step(120);
    EXPECT_TRUE(GamePlayer::m_GamePlayer);
    // The places a file would land if the tile's name were joined to the test folder or to a
    // folder inside it. The check after the loop covers the level above.
    for (const char* stray : {"escape", "data/../escape", "records/../escape"})
        EXPECT_FALSE(std::filesystem::exists(m_dir / stray)) << stray;
    EXPECT_FALSE(std::filesystem::exists(m_dir.parent_path() / "escape"));
}

// Covers the choice of a tile's model, the fallback when a segment's area has none for that type,
// tiles that are not in the scene, and the grid drawn on a tile.
TEST_F(EditorObjects, TileModelsFollowTypeAndAreaAndFallBackWhereTheAreaNamesNone) {
    boot();
    auto seg = std::make_shared<RESegmentInstance>();
    struct Case {
        enCellType type;
        bool inSegment;
        SegmentSpawnLoc loc;
        const char* path;
    };
    // Without a segment the type alone decides. With one, its area does: Run gives Island1 outside
    // a segment and Island19 in Park2. An empty path means that the area names no model for the
    // type.
    const Case cases[] = {
        {enCellType::Run, false, SegmentSpawnLoc::Anywhere, "Env/City 1/Island1"},
        {enCellType::Run, true, SegmentSpawnLoc::Park2, "Env/Park 2/Island19"},
        {enCellType::Run5, false, SegmentSpawnLoc::Anywhere, "Env/City 1/Island6"},
        {enCellType::Run5, true, SegmentSpawnLoc::City, "Env/City 1/Island5"},
        {enCellType::AreaTransition, true, SegmentSpawnLoc::FromPark2, "Env/Park 2/Island24"},
        {enCellType::StartTile, true, SegmentSpawnLoc::Park, "Env/PetPark1/Pet_Park_Var1_Tile_to_City1"},
        {enCellType::CoinBurst, false, SegmentSpawnLoc::Anywhere, "Env/PetPark1/Pet_Park_Var1_Tile_to_City1"},
        {enCellType::Run, true, SegmentSpawnLoc::Anywhere, ""},
        {enCellType::AreaTransition, true, SegmentSpawnLoc::City, ""},
    };
    for (const Case& c : cases) {
        seg->SetSegmentLocation(c.loc);
        // For cases outside a segment a null pointer is passed, so the location set just before
        // plays no part.
        EXPECT_EQ(RETileInstance::ModelPath(c.type, c.inSegment ? seg.get() : nullptr), c.path)
            << enumName(c.type) << " in " << enumName(c.loc);
    }

    // A Run tile in an Anywhere segment: no model of its own, so the one it has outside a segment; its
    // children stand on it all the same.
    auto a = main()->GetTileByName("A");
    a->CreateNewObstacle();
    a->CreateNewCoinSet();
    // The comparison piece: the same record with no parent segment.
    auto loose = std::make_shared<RETileInstance>(a);
    loose->_AddToScene(nullptr, engine::Vec3(0, 0, 0));
    auto inAnywhere = std::make_shared<RETileInstance>(a);
    // A plain pointer that owns nothing. seg is declared earlier in the test and so outlives the
    // instance.
    inAnywhere->CurrentParent = seg.get();
    // The loop above left seg at City, its last case.
    seg->SetSegmentLocation(SegmentSpawnLoc::Anywhere);
    inAnywhere->_AddToScene(nullptr, engine::Vec3(0, 0, 0));
    ASSERT_TRUE(inAnywhere->TileMesh);
    EXPECT_GT(inAnywhere->_PolyCount, 0);
    // The same record with the same polygon count in both places: the fallback is the model used
    // outside a segment.
    EXPECT_EQ(inAnywhere->_PolyCount, loose->_PolyCount);
    EXPECT_TRUE(inAnywhere->EditorObstacles.at(0)->ObstacleMesh);
    EXPECT_GT(inAnywhere->EditorCoinSets.at(0)->_PolyCount, 0);
    EXPECT_EQ(inAnywhere->m_PolyCounts.front().first, "Scenery");

    // A tile without a model still takes children (they wait for one).
    auto outside = std::make_shared<RETileInstance>(a);
    a->CreateNewPowerup();
    EXPECT_EQ(outside->EditorPowerups.size(), 1u);
    EXPECT_FALSE(outside->EditorPowerups[0]->PowerupMesh);
    EXPECT_EQ(outside->GetCurrentTransform(), nullptr);

    // The grid: 27 lines each way at the start step, none past the tile.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> lines;
    int offStyle = 0;
    REModelTools::LineSink = [&](const engine::Vec3& f, const engine::Vec3& t, const engine::Color& c,
                                 const engine::Material& m) {
        lines.emplace_back(f, t);
        const engine::Color g = RESettings::GridColor;
        // Counts the lines drawn with another material or colour. The total must stay 0.
        offStyle += &m != RESettings::LineMaterial().get() || c.r != g.r || c.a != g.a;
    };
    loose->_OnPostRender();
    // The sink is static and refers to local variables of this test, so it must not stay set after
    // the test ends.
    REModelTools::LineSink = nullptr;
    EXPECT_EQ(offStyle, 0) << "the grid is drawn with the editor's line material in the grid colour";
    EXPECT_EQ(RESettings::LineMaterial()->shading(), engine::ShadingModel::Unlit);
    EXPECT_EQ(lines.size(), 54u);
    // 54 lines are 27 each way, that is 26 gaps. The last line lies 39 beyond the edge at -19.995,
    // which makes a step 1.5. It stands at 19.005, and one more would be at 20.505, outside the
    // tile.
    EXPECT_NEAR(lines.back().first.z, -19.995f + 39.0f, 1e-3f);
}

TEST_F(EditorObjects, AWindowClosesByItsXAndItsDeleteIsRed) {
    boot();
    EXPECT_TRUE(engine::Gui::hasFont(RESettings::SelectedFontName))
        << "the selected face is in the font table: " << RESettings::SelectedFontFile();
    click("Segments");
    auto explorer = RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>();
    ASSERT_TRUE(explorer->IsOpen());
    ASSERT_TRUE(shows("X"));

    engine::GuiRect del;
    ASSERT_TRUE(engine::Gui::widgetRect("Delete", del));
    harness->step(1); // the draw data now is that of a frame with the button in it
    // Packed the way vertices store their colour, so the two can be compared directly.
    const ImU32 red = ImGui::ColorConvertFloat4ToU32(ImVec4(1, 0, 0, 1));
    int redVertices = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            redVertices += v.col == red && del.contains(engine::Vec2(v.pos.x, v.pos.y));
    // Six letters, each drawn as a quad of four vertices, make 24.
    EXPECT_EQ(redVertices, 6 * 4) << "\"Delete\" is written in red";

    click("X");
    EXPECT_FALSE(explorer->IsOpen()) << "a click on the close button closes the window";
    EXPECT_FALSE(shows("Segment Explorer"));
}

// A set's coin count is the global number plus the set's own offset. The global number therefore
// cannot go below what keeps the set with the lowest offset at one coin.
TEST_F(EditorObjects, CoinsPerSetKeepsEverySetAtLeastOneCoin) {
    boot();
    auto a = main()->GetTileByName("A");
    a->CreateNewCoinSet();
    auto set = a->CoinSetData->at(0);
    set->SetCoinNumOffset(-2); // 4 - 2 = 2 coins
    ASSERT_EQ(set->CoinPositions().size(), 2u);
    click("Coin Sett.");
    auto window = RunEdit::BaseWindow::GetWindow<RunEdit::GlobalCoinSettingsWindow>();
    type(window->m_CoinsPerSet.ControlName().c_str(), "0");
    // 0 was typed, but with the offset of -2 a global 2 would leave no coin. 3 is the lowest value
    // that leaves one.
    EXPECT_EQ(RESettings::CoinNumberPerSpawn, 3) << "the set with offset -2 keeps one coin";
    EXPECT_EQ(set->CoinPositions().size(), 1u);
    type(window->m_CoinsPerSet.ControlName().c_str(), "5.9");
    // The fraction is dropped, not rounded: 5.9 becomes 5, and 5 - 2 gives three coins.
    EXPECT_EQ(RESettings::CoinNumberPerSpawn, 5);
    EXPECT_EQ(set->CoinPositions().size(), 3u);
}

TEST_F(EditorObjects, TheSegmentSearchRespectsLetterCaseAndFindsEditorOnlySegments) {
    server->records().add(false, "Park Run",
                          R"({"Name":"Park Run","EditorDev":"True","location":"Park","Tiles":["A"]})");
    boot();
    click("Segments");
    auto explorer = RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>();
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    // "park" finds nothing because case counts. "DEV" is not part of the name: it matches the
    // "[DEV]" mark that editor-only segments carry in the list.
    const Case cases[] = {{"Park", {"Park Run"}}, {"park", {}}, {"DEV", {"Park Run"}}, {"S", {"S1"}}};
    for (const Case& c : cases) {
        type("SegmentSearch", c.text);
        std::vector<std::string> names;
        for (const auto& s : explorer->m_SearchList)
            names.push_back(s->m_Name);
        EXPECT_EQ(names, c.found) << c.text;
        // Compared as a string_view, since == on two char pointers would compare addresses.
        if (std::string_view(c.text) == "DEV") {
            EXPECT_TRUE(shows("Park Run [DEV]"));
        }
    }
}

// Deletes records while other code still holds shared pointers to them, here an open dialog and
// the test itself. Such a pointer stays valid, but the editor must no longer accept the record as
// a target or as something to add.
TEST_F(EditorObjects, ARecordDeletedMeanwhileIsNoTargetAnyMore) {
    boot();
    auto s1 = segment("S1");
    auto b = main()->GetTileByName("B");
    main()->OpenCreateTileDialog(s1);
    harness->step(2);
    // The dialog was opened for s1 and still points to it when Create is clicked.
    main()->DeleteSegment(s1); // the server confirmed its deletion meanwhile
    type("Create TileName", "Fresh");
    click("Create");
    EXPECT_EQ(s1->m_Tiles.size(), 3u) << "nothing joins a deleted segment";
    // With its segment gone, the new tile goes to the workspace instead of being lost.
    ASSERT_EQ(main()->m_WorkspaceTiles.size(), 1u);
    EXPECT_EQ(main()->m_WorkspaceTiles[0]->data->Name, "Fresh");

    main()->DeleteTile(b);
    main()->AddToWorkspace(b);
    EXPECT_EQ(main()->m_WorkspaceTiles.size(), 1u);
    // Even with the deleted segment selected, the deleted tile does not join it: the count stays
    // at S1's original three.
    main()->SetSelectedHeirarchyObject(s1);
    main()->AddToSegment(b);
    EXPECT_EQ(s1->m_Tiles.size(), 3u);
}

TEST_F(EditorObjects, TheCameraFollowsTheSelectionAndZoomStopsAtItsFloor) {
    boot();
    auto a = main()->GetTileByName("A");
    a->CreateNewPowerup();
    a->CreateNewPowerup();
    main()->AddToWorkspace(a);
    auto tile = main()->m_WorkspaceTiles.at(0);
    tile->EditorPowerups[0]->Data->SetPosition(engine::Vec3(0, 0, 0));
    tile->EditorPowerups[1]->Data->SetPosition(engine::Vec3(10, 0, 0));
    main()->SetSelectedHeirarchyObject(tile->EditorPowerups[0]);
    // Ctrl has to be down already when the second powerup is selected, so that it joins the first
    // in the selection. The two steps let the editor see the key.
    harness->input().keyDown(harness->frame() + 1, engine::Key::LeftCtrl);
    harness->step(2);
    main()->SetSelectedHeirarchyObject(tile->EditorPowerups[1]);
    harness->input().keyUp(harness->frame() + 1, engine::Key::LeftCtrl);
    harness->step(60);
    const float x0 = tile->_GetWorldPosition().x;
    // The target is the middle of the selection: the powerups are at x = 0 and x = 10 on the tile,
    // so it lies 5 from the tile's origin. The 60 frames before give the camera time to get there.
    EXPECT_NEAR(main()->m_CameraTargetPosition.x, x0 + 5.0f, 0.05f);

    // Far longer than needed, so that zoom and height both come to rest at the floor of 0.01.
    hold(engine::Key::Up, 600);
    EXPECT_FLOAT_EQ(main()->m_CameraZoom, 0.01f);
    EXPECT_FLOAT_EQ(main()->m_CameraHeight, 0.01f);
    // With Ctrl the Down arrow raises the camera without moving it back.
    const int64_t now = harness->frame();
    harness->input().keyDown(now + 1, engine::Key::LeftCtrl).keyDown(now + 1, engine::Key::Down);
    // Ctrl is released after Down. A frame of Down alone would move the zoom and spoil the check
    // that it is still at the floor.
    harness->input().keyUp(now + 31, engine::Key::Down).keyUp(now + 32, engine::Key::LeftCtrl);
    harness->step(34);
    EXPECT_FLOAT_EQ(main()->m_CameraZoom, 0.01f);
    EXPECT_GT(main()->m_CameraHeight, 0.05f);
}

TEST_F(EditorObjects, AnErrorOpensTheLogWindowAndAWarningDoesNot) {
    boot();
    // The warning has to come first: after the error the window is open, and its effect could no
    // longer be seen.
    engine::Log::warning("just a warning");
    harness->step(2);
    auto logs = RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>();
    EXPECT_FALSE(logs->IsOpen());
    engine::Log::error("something broke");
    harness->step(2);
    EXPECT_TRUE(logs->IsOpen());
    EXPECT_TRUE(shows("something broke"));
}

// On a large screen the panels grow with the GUI's text, so no label of the inspector runs past its
// panel; the plain text is DejaVu Sans, like the selected face.
TEST_F(EditorObjects, OnALargeScreenTheInspectorsLabelsFitItsPanel) {
    // Replaces the game that SetUp made, and must happen before boot(). The server and the
    // registered scenes carry over.
    useScreen(1080, 1920);
    emptyServer();
    boot();
    ASSERT_GT(engine::Gui::scale(), 1.5f);
    click("New Seg.");
    type("Create SegmentName", "S1");
    click("Create");
    click("Create New Tile");
    type("Create TileName", "A");
    click("Create");
    auto a = main()->GetTileByName("A");
    ASSERT_TRUE(a);
    click("A");
    click("+ Obstacle");
    auto tile = segment("S1")->m_Tiles.at(0);
    ASSERT_EQ(tile->EditorObstacles.size(), 1u);
    main()->SetSelectedHeirarchyObject(tile->EditorObstacles[0]);
    harness->step(2);

    engine::GuiRect header, body = REBaseInstance::InspectorBodyRect();
    ASSERT_TRUE(engine::Gui::widgetRect("InspectorHeader", header)) << engine::Gui::widgetLabels();
    EXPECT_FLOAT_EQ(header.width, RESettings::InspectorWidth * engine::Gui::scale());
    EXPECT_FLOAT_EQ(body.width, header.width);
    // The hierarchy fills the right edge of the 1080 wide screen, so the inspector ends where it
    // begins. Panel widths are multiplied by the GUI's scale.
    EXPECT_FLOAT_EQ(body.x + body.width, 1080 - RESettings::HierarchyWidth * engine::Gui::scale())
        << "the inspector stands beside the hierarchy";
    for (const char* label : {"Remove Obstacle from Tile", "Add Coin Set",
                              "Animation Override:", "Start/End Rotation:", "Obstacle Inspector"}) {
        engine::GuiRect r;
        ASSERT_TRUE(engine::Gui::widgetRect(label, r)) << label << " in " << engine::Gui::widgetLabels();
        // "Obstacle Inspector" is the title and is measured against the header, the other labels
        // against the body.
        const engine::GuiRect& panel = std::string_view(label) == "Obstacle Inspector" ? header : body;
        EXPECT_GE(r.x, panel.x) << label;
        EXPECT_LE(r.x + r.width, panel.x + panel.width) << label << " ends past its panel";
    }

    ASSERT_TRUE(engine::Gui::hasFont(RESettings::PlainFontName)) << RESettings::PlainFontFile();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_TRUE(io.FontDefault && io.FontDefault != io.Fonts->Fonts[0])
        << "the plain face is not the built-in one";
}

// An empty server sends no record, yet the download succeeded: the editing panels come up and the full-screen
// "Download" is gone, so a click beside the panels never fetches the new segment back as a second copy.
TEST_F(EditorObjects, OnAnEmptyServerAClickBesideThePanelsNeverDownloadsAgain) {
    // Removed one by one because emptyServer() would leave a Seed tile, and this case needs a
    // server without a single record.
    server->records().remove(true, "A");
    server->records().remove(true, "B");
    server->records().remove(false, "S1");
    boot();
    // With no records the lists stay empty even after a good download, so success has its own
    // flag.
    ASSERT_TRUE(main()->m_DownloadSucceeded);
    EXPECT_FALSE(shows("Download"));
    EXPECT_TRUE(shows("New Seg."));
    click("New Seg.");
    type("Create SegmentName", "Fresh");
    click("Create");
    ASSERT_TRUE(requestsDone());
    ASSERT_EQ(main()->m_MasterSegments.size(), 1u);

    // Between the toolbox and the inspector, on nothing but the canvas.
    const engine::Vec2 beside(RESettings::ToolboxScreenWidth() + 20, 700);
    // One frame each for moving there, pressing and releasing, so the GUI sees a full click.
    for (bool down : {false, true, false}) {
        engine::Gui::injectMousePosition(beside);
        engine::Gui::injectMouseButton(0, down);
        harness->step(1);
    }
    harness->step(2);
    EXPECT_FALSE(REDataStore::IsDownloadingNewData);
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    EXPECT_EQ(main()->m_MasterSegments.size(), 1u) << "the segment was downloaded a second time";
    // Without the upload the save writes just the local files, and the segment file is read back
    // next.
    main()->Save(REMain::TempFileName, false);
    const std::string file = ZXFile::ReadAllText("tempeditorfile_segments.json");
    // The first and the last occurrence are the same place, so the name is not in the file twice.
    EXPECT_EQ(file.find("\"Fresh\""), file.rfind("\"Fresh\"")) << file;
}

// A creation the editor refuses keeps the dialog open with the reason, and the typed name with it.
TEST_F(EditorObjects, ARefusedCreationKeepsTheDialogOpenWithTheReason) {
    boot();
    click("New Seg.");
    // An empty name is the creation that gets refused.
    type("Create SegmentName", "");
    click("Create");
    auto dialog = RunEdit::BaseWindow::GetWindow<RunEdit::CreateSegmentDialog>();
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->Refusal(), "A segment needs a name");
    EXPECT_TRUE(shows("A segment needs a name"));
    type("Create SegmentName", "Named");
    // Checked before Create is clicked again: typing by itself clears the reason.
    EXPECT_TRUE(dialog->Refusal().empty()) << "a new name clears the reason";
    click("Create");
    harness->step(2);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(segment("Named"));
}
