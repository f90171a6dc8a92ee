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

#include "engine/input/input.h"

using namespace editor_test;

namespace {

// A tile with every list empty, so an obstacle seen later in the run cannot have come from it.
const std::string SEED_TILE =
    R"({"Name":"Seed","Type":"Run","Powerups":[],"Obstacles":[],"CoinLocations":[],"CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})";

// Drives the editor as a designer would, through labels and key events. The ASSERT macros in these
// helpers only leave the helper itself, so a test goes on to its next line after a failed step.
class EditorObjects : public EditorFixture {
protected:
    // A server holding one unrelated tile: the designer starts from scratch.
    void emptyServer() {
        // The first argument picks tiles when true and segments when false. The names A, B and S1
        // must be free before boot, since the test creates records with the same names and boot
        // downloads what the server holds.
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
        // Text goes in over several frames, so the helper waits for the driver to go idle, with a
        // limit of 30, before the next click can rely on it.
        harness->stepUntil([] { return engine::GuiDriver::idle(); }, 30);
        harness->step(2);
    }
    // Gives null when no master segment has the name, so callers check the result before using it.
    std::shared_ptr<RESegmentInstance> segment(const std::string& name) {
        for (const auto& s : main()->m_MasterSegments)
            if (s->m_Name == name) return s;
        return nullptr;
    }
    // Holds the key for the given frames, then lets it go.
    void hold(engine::Key key, int frames) {
        // Events are queued for frames still to come. Holding for 3 frames from frame 10 puts the
        // press at 11 and the release at 14, and stepping 5 frames runs past both.
        const int64_t now = harness->frame();
        harness->input().keyDown(now + 1, key).keyUp(now + 1 + frames, key);
        harness->step(frames + 2);
    }
    void press(engine::Key key) {
        harness->input().keyPress(harness->frame() + 1, key);
        harness->step(3);
    }
};

} // namespace

TEST_F(EditorObjects, ASegmentMadeFromScratchIsSavedPlayedAndFoundAsLeft) {
    emptyServer();
    boot();
    click("New Seg.");
    type("Create SegmentName", "S1");
    click("Create");
    auto s1 = segment("S1");
    ASSERT_TRUE(s1);
    // The new segment has to be the selected one, because the tiles created next are expected to
    // land in it.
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
    EXPECT_FLOAT_EQ(s1->m_Tiles[1]->_GetWorldPosition().z, 39.99f);

    click("A"); // its hierarchy row
    ASSERT_TRUE(main()->IsObjectSelected(a));
    click("+ Obstacle");
    ASSERT_EQ(a->EditorObstacles.size(), 1u);
    auto bin = a->EditorObstacles[0];
    main()->SetSelectedHeirarchyObject(bin);
    harness->step(2);
    // A new obstacle starts as a barricade, so the drop-down is found by that label.
    click("BARRICADE"); // the type drop-down opens
    click("TRASH_CAN");
    EXPECT_EQ(bin->Data->ObsType(), YBObstacleType::TRASH_CAN);
    // Start and end are the same point, and x = 0, z = 5 is the mark by which the run's obstacle
    // is recognised below.
    bin->Data->SetStartPosition(engine::Vec3(0, 0, 5));
    bin->Data->SetEndPosition(engine::Vec3(0, 0, 5));
    EXPECT_TRUE(a->data->IsDirty());

    click("Save");
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    // The saved text is kept so that the objects found after the test run can be compared with it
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
        // Some cells carry no tile definition and have no name to check. The plain straight tile
        // is allowed beside A and B because the run may lay it between them.
        if (!cell->TileDefinition) continue;
        const std::string& n = cell->TileDefinition->Name;
        EXPECT_TRUE(n == "A" || n == "B" || n == ZXTile::StraightEmpty()->Name) << n << ": the run is S1's";
        if (n != "A") continue;
        // One matching bin on any cell of A is enough. The node list is tested for being empty
        // before its first entry is read.
        for (const auto& o : cell->TileDefinition->Obstacles)
            binOnA |= o.Type == YBObstacleType::TRASH_CAN && !o.PositionNodes.empty() &&
                      o.PositionNodes[0].z == 5.0f && o.PositionNodes[0].x == 0.0f;
        EXPECT_FALSE(cell->m_ObstacleList.empty());
    }
    EXPECT_TRUE(binOnA);

    // Shift+P: back in the editor, everything as left.
    const int64_t now = harness->frame();
    // P is pressed at frame +2, between Shift going down at +1 and up at +4, so the two overlap.
    // Six steps run past the release.
    harness->input().keyDown(now + 1, engine::Key::LeftShift).keyPress(now + 2, engine::Key::P);
    harness->input().keyUp(now + 4, engine::Key::LeftShift);
    harness->step(6);
    ASSERT_FALSE(REMain::IsInTestingMode);
    ASSERT_TRUE(downloaded());
    harness->step(2);
    // Coming back downloads the records again, so segment and tile are looked up by name and the
    // pointers held from before the run are left alone.
    auto again = segment("S1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ConstructJSONString(), savedS1);
    ASSERT_TRUE(main()->GetTileByName("A"));
    EXPECT_EQ(main()->GetTileByName("A")->ConstructJSONString(), savedA);
}
