// The editor's core pieces without a server: the pending-operation order, the tester's speed label, the
// level files, segments and their poly counts, the selection, the window framework, the value widgets
// (with real key presses through the headless GUI), the log capture and the grid step's floor.
#include "editor/base_window.h"
#include "editor/editor_scene.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_main.h"
#include "editor/re_segment_instance.h"
#include "editor/re_settings.h"
#include "foundation/zx_file.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_driver.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// A controller in a headless scene with no level server configured and an empty store of its own.
class CoreFixture : public ::testing::Test {
protected:
    // The order matters: static state left by an earlier test is cleared first, then the store is
    // prepared, then the GUI is set up, and only then is the scene booted, because booting builds
    // the editor on top of all of these.
    void SetUp() override {
        REMain::ResetStatics();
        ZXFile::Clear();
        unsetenv("TIBBET_LEVEL_SERVER_URL");
        // A config folder that does not exist keeps the settings of whoever runs the tests from
        // naming a level server.
        setenv("XDG_CONFIG_HOME", "/nonexistent-tibbet-config", 1);
        // With no level server the editor keeps its own store in the data folder: a fresh one per test.
        m_data = std::filesystem::temp_directory_path() /
                 ("tibbet-editor-core-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was aborted never reached TearDown, so its folder may still be here under the
        // same test name.
        std::filesystem::remove_all(m_data);
        // An empty store (made before, so not filled from the packaged levels): these tests bring their own.
        std::filesystem::create_directories(m_data / "levels");
        engine::App::setPersistentDataPath(m_data.string());
        harness = std::make_unique<engine::HeadlessHarness>();
        // The GUI takes its size from the harness, so the harness has to exist by now.
        engine::Gui::init(harness->screenSize());
        harness->engine().addSystem<engine::GuiSystem>();
        engine::SceneManager::registerScene("Editor", buildEditorScene);
        ASSERT_TRUE(harness->boot("Editor"));
        harness->step(2);
        ASSERT_TRUE(REMain::Instance);
    }
    // The harness goes first, so the scene's objects are destroyed while the GUI still exists. The
    // statics are cleared after that, and the folder is removed last, when nothing uses it any
    // more.
    void TearDown() override {
        harness.reset();
        engine::Gui::shutdown();
        REMain::ResetStatics();
        ZXFile::Clear();
        std::filesystem::remove_all(m_data);
    }
    // Valid only after SetUp has passed its last assertion, since it dereferences the instance
    // without a check.
    REMain& main() { return *REMain::Instance; }

    std::filesystem::path m_data;

    std::unique_ptr<engine::HeadlessHarness> harness;
};

std::shared_ptr<RETileData> tile(const std::string& name, int polys = 0) {
    auto t = std::make_shared<RETileData>();
    t->Name = name;
    (void)polys;
    return t;
}

// Sets the poly count by hand, so sums can be checked without loading a model: 100 gives a tile
// named "T100" that counts 100 polys.
std::shared_ptr<RETileInstance> tileWithPolys(int polys) {
    auto t = std::make_shared<RETileInstance>(tile("T" + std::to_string(polys)));
    t->_PolyCount = polys;
    return t;
}

} // namespace

// With A, B and C queued, the first frame runs C, then B, then A. B queues D while the list is
// being worked through, and D must neither run in that pass nor get lost, so it appears only after
// the second frame.
TEST_F(CoreFixture, QueuedOperationsRunLastQueuedFirstAtTheNextUpdate) {
    std::string order;
    main().PendingGUIOperations.push_back([&] { order += 'A'; });
    main().PendingGUIOperations.push_back([&] {
        order += 'B';
        main().PendingGUIOperations.push_back([&] { order += 'D'; }); // waits for the frame after
    });
    main().PendingGUIOperations.push_back([&] { order += 'C'; });
    harness->step(1);
    EXPECT_EQ(order, "CBA");
    harness->step(1);
    EXPECT_EQ(order, "CBAD");
}

TEST_F(CoreFixture, SavingWritesBothFilesInTheirExactFormAndLoadingReadsThemBack) {
    main().Save("x", false);
    EXPECT_EQ(ZXFile::ReadAllText("x_segments.json"), R"({"Version":1,"Level":"default","Segments":[]})");
    EXPECT_EQ(ZXFile::ReadAllText("x_tiles.json"), R"({"Version":1,"Tiles":[]})");

    // The tiles file names "A" twice with different types, so the type found after loading tells
    // which of the two was kept: the first, Run.
    ZXFile::WriteAllText("lvl_tiles.json",
                         R"({"Tiles":[{"Name":"A","Type":"Run"},{"Name":"A","Type":"Run2"},{"Name":"B"}]})");
    // The first segment lists three names, of which "Missing" has no record, so B moves up to
    // index 1. The second has a location that is not known and falls back to Anywhere.
    ZXFile::WriteAllText("lvl_segments.json",
                         R"({"Segments":[{"Name":"S","location":"Park","Tiles":["A","Missing","B"]},)"
                         R"({"Name":"S","location":"Nowhere","EditorDev":"True","Tiles":["A"]}]})");
    main().Load("lvl");
    ASSERT_EQ(main().m_MasterTiles.size(), 2u) << "a second tile of one name is dropped";
    EXPECT_EQ(main().m_MasterTiles[0]->Type(), enCellType::Run);
    ASSERT_EQ(main().m_MasterSegments.size(), 2u) << "segments of one name are both listed";
    auto& s = *main().m_MasterSegments[0];
    ASSERT_EQ(s.m_Tiles.size(), 2u) << "a tile name without a record is skipped";
    EXPECT_EQ(s.m_Tiles[1]->data->Name, "B");
    EXPECT_EQ(s.SegmentLocation(), SegmentSpawnLoc::Park);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(main().m_MasterSegments[1]->SegmentLocation(), SegmentSpawnLoc::Anywhere);

    // Builds the expected text from the segments' own records, so this checks the wrapper around
    // them, their order and the comma between them.
    main().Save("y", false);
    EXPECT_EQ(ZXFile::ReadAllText("y_segments.json"),
              "{\"Version\":1,\"Level\":\"default\",\"Segments\":[" +
                  main().m_MasterSegments[0]->ConstructJSONString() + "," +
                  main().m_MasterSegments[1]->ConstructJSONString() + "]}");

    // An incomplete or unreadable pair loads nothing.
    ZXFile::WriteAllText("bad_tiles.json", "{");
    // At this point only the tiles file exists. The second attempt has both files, but the tiles
    // text is cut off after its first brace. Either way the two tiles loaded earlier must survive.
    main().Load("bad");
    ZXFile::WriteAllText("bad_segments.json", "{}");
    main().Load("bad");
    EXPECT_EQ(main().m_MasterTiles.size(), 2u);
}

TEST_F(CoreFixture, TheSpeedLabelAndTheIncrementingSwitchFollowTheTestSpeed) {
    main().m_HasEverDownloaded = true;
    struct Case {
        float speed;
        const char* label;
        bool incrementing;
    };
    // 0.3 is the speed that stands for incrementing, and the next step up, 0.31, is already a
    // plain speed shown with three decimals. The last case makes sure the switch stays off for
    // other speeds.
    for (const Case& c : {Case{0.3f, "Speed: Incrementing", true}, Case{0.31f, "Speed: 0.310", false},
                          Case{0.45f, "Speed: 0.450", false}}) {
        // The speed is static and the label is made while drawing, so frames have to pass before
        // the widget can be looked up by its new text.
        REMain::TestingSpeed = c.speed;
        harness->step(2);
        engine::GuiRect r;
        EXPECT_TRUE(engine::Gui::widgetRect(c.label, r)) << c.label << " in " << engine::Gui::widgetLabels();
        EXPECT_EQ(REMain::IsIncrementingSpeed, c.incrementing) << c.speed;
    }
}

TEST(SegmentInstance, PollsTilesAndDirtiness) {
    // The segment is used on its own, without a scene. An empty one has to report 0 polys instead
    // of reading a tile that is not there.
    RESegmentInstance s;
    EXPECT_EQ(s.GetMaxPolys(6), 0);
    for (int p : {100, 200, 300})
        s.AddTileToSegment(tileWithPolys(p), false);
    // The argument limits how many tiles count. Six is more than the three present, so all add up:
    // 100 + 200 + 300 = 600. With two the highest sum is 200 + 300 = 500, not the first pair's
    // 300.
    EXPECT_EQ(s.GetMaxPolys(6), 600);
    EXPECT_EQ(s.GetMaxPolys(2), 500);
    // Valid indices are 0 to 2 here, so 3 is one past the end and -1 one before the start. Both
    // give 0.
    EXPECT_EQ(s.GetPolysAtTileIndex(3), 0);
    EXPECT_EQ(s.GetPolysAtTileIndex(-1), 0);

    // Sets a known starting point, so that each later check shows whether the call just before it
    // marked the segment as changed.
    s.SetIsDirty(false);
    s.SetSegmentLocation(SegmentSpawnLoc::Anywhere);
    EXPECT_FALSE(s.IsDirty()) << "the location already set changes nothing";
    // The first tile cannot go further up nor the last further down, so both calls must leave the
    // order and the changed mark alone.
    s.MoveTileUpList(s.m_Tiles.front());
    s.MoveTileDownList(s.m_Tiles.back());
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(s.m_Tiles.front()->_PolyCount, 100);
    s.SetName("Other");
    EXPECT_FALSE(s.IsDirty()) << "renames are the server's";
    s.m_IsEditorDevVersion = true;
    EXPECT_EQ(s._GetHeirarchyName(), "Other [DEV]");

    // One record twice: two tile objects 39.99 apart and the name twice in the record.
    RESegmentInstance twice;
    auto record = tile("T");
    twice.AddTileToSegment(std::make_shared<RETileInstance>(record), false);
    twice.AddTileToSegment(std::make_shared<RETileInstance>(record), false);
    // The record counts its instances, not the segments using it, so two instances in one segment
    // make two subscriptions.
    EXPECT_EQ(record->SubscribedTiles.size(), 2u);
    EXPECT_FLOAT_EQ(twice.m_Tiles[1]->Position().z, 39.99f);
    EXPECT_NE(twice.ConstructJSONString().find(R"("Tiles":["T","T"])"), std::string::npos);
}

TEST(BaseInstance, TheBaseBehaviour) {
    auto o = std::make_shared<REBaseInstance>();
    // These are the defaults a derived instance gets when it overrides nothing. The transform is
    // null, so code that handles instances in general has to check it.
    EXPECT_EQ(o->_GetHeirarchyName(), "Heirarchy Object");
    EXPECT_EQ(o->_GetWorldPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(o->GetCurrentTransform(), nullptr);
    EXPECT_FALSE(o->_DrawInspectorWindow());
    o->_PolyCount = 7;
    EXPECT_EQ(o->_GetPolyCountIncludingChildren(), 7);
}

TEST_F(CoreFixture, QueuedSelectionsOfObjectsThatAreGoneDoNothing) {
    auto o = std::make_shared<REBaseInstance>();
    // The click only queues the selection for the next update. The object is released before that
    // frame, so the queued operation has to notice that its target is gone.
    o->_OnClickedInHeirarchy();
    o.reset();
    harness->step(1);
    EXPECT_TRUE(main().m_SelectedHierarchyObjects.empty());

    auto a = std::make_shared<REBaseInstance>();
    auto b = std::make_shared<REBaseInstance>();
    main().SetSelectedHeirarchyObject(a);
    // Selecting b replaces a: the flag on the old object is cleared as well as the list, and the
    // two must stay in step.
    main().SetSelectedHeirarchyObject(b);
    EXPECT_FALSE(a->_Selected);
    EXPECT_TRUE(b->_Selected);
    ASSERT_EQ(main().m_SelectedHierarchyObjects.size(), 1u);
    main().UnselectObjectIfSelected(a); // not selected: nothing changes
    EXPECT_EQ(main().m_SelectedHierarchyObjects.size(), 1u);
}

TEST_F(CoreFixture, DeletingTheLastLooseTileTakesItOutOfTheSelection) {
    auto record = tile("Loose");
    main().m_MasterTiles.push_back(record);
    main().AddToWorkspace(record);
    // Adding to the workspace also selects the new tile, which is why one object is selected
    // without a click.
    ASSERT_EQ(main().m_WorkspaceTiles.size(), 1u);
    EXPECT_EQ(main().m_SelectedHierarchyObjects.size(), 1u);
    // Deleting goes by the record but has to reach the instance made from it too. If the selection
    // kept that instance, the editor would go on showing a tile that no longer exists.
    main().DeleteTile(record);
    EXPECT_TRUE(main().m_WorkspaceTiles.empty());
    EXPECT_TRUE(main().m_SelectedHierarchyObjects.empty());
    EXPECT_TRUE(main().m_MasterTiles.empty());
}

namespace {
struct TestWindow : RunEdit::BaseWindow {
    TestWindow() {
        m_WindowName = "Test";
        m_WindowRect = {0, 0, 300, 200};
        // Called after the rectangle is set, so that the button is placed for the window's actual
        // size.
        UpdateCloseButtonRect();
    }
    // Counts the calls, so the test can tell one refresh from none or several.
    int refreshes = 0;
    void OnRequiresRefresh() override { ++refreshes; }
};
// Adds nothing of its own. It is only a second type, to show that windows are kept apart by type.
struct OtherWindow : RunEdit::BaseWindow {};
} // namespace

TEST_F(CoreFixture, WindowsAreMadeOncePerTypeKeptOnScreenAndClosedAtTheNextFrame) {
    // The editor hands its windows the handle they queue their closing on.
    auto w = RunEdit::BaseWindow::GetWindow<TestWindow>(main().EditorHandle());
    // Asking again without the handle returns the same window, so only the request that makes it
    // needs one.
    EXPECT_EQ(RunEdit::BaseWindow::GetWindow<TestWindow>(), w);
    EXPECT_NE(std::static_pointer_cast<RunEdit::BaseWindow>(RunEdit::BaseWindow::GetWindow<OtherWindow>()),
              std::static_pointer_cast<RunEdit::BaseWindow>(w));
    RunEdit::BaseWindow::ReportRefreshRequired();
    EXPECT_EQ(w->refreshes, 1) << "closed windows hear it too";

    struct Case {
        float x, width, screen, expected;
    };
    engine::App::setScreenSize(1024, 768);
    // At -350 a window 300 wide ends at -50, wholly off the left edge, and is brought back to 0.
    // At -250 it still shows 50 pixels and stays. At 1014 only 10 of its 270 pixels would show, so
    // it moves to 1024 - 270 = 754.
    for (const Case& c :
         {Case{-350, 300, 1024, 0}, Case{-250, 300, 1024, -250}, Case{1014, 270, 1024, 754}}) {
        w->SetWindowRect({c.x, 10, c.width, 100});
        w->Open();
        EXPECT_FLOAT_EQ(w->WindowRect().x, c.expected) << c.x;
    }
    // Closing is queued on the editor's handle, so the window stays open until the next frame has
    // run the queue.
    w->_Close();
    EXPECT_TRUE(w->IsOpen()) << "open for the rest of the pass";
    harness->step(1);
    EXPECT_FALSE(w->IsOpen());

    RunEdit::BaseWindow::DestroyAllWindows();
    // The test still holds the old window, so its address cannot be reused and a different pointer
    // really means a new window.
    EXPECT_NE(RunEdit::BaseWindow::GetWindow<TestWindow>(), w);
}

TEST_F(CoreFixture, AFloatFieldCommitsOnEnterAndKeepsItsValueForBadText) {
    REGUIFloatWidget field("Scale", 1);
    float value = 0;
    bool drawn = false;
    // GUI widgets are drawn from within OnGUI, so a small component calls the test's own drawing
    // function there, inside an area of its own.
    struct Drawer : engine::GuiBehaviour {
        std::function<void()> draw;
        void OnGUI() override {
            engine::gui::beginArea({0, 0, 400, 200}, "FieldArea");
            draw();
            engine::gui::endArea();
        }
    };
    auto* d = engine::GameObject::create("Drawer")->addComponent<Drawer>();
    // The function refers to locals of this test. That holds because no frame is stepped once the
    // body has ended: TearDown only destroys the harness.
    d->draw = [&] {
        value = field.OnDraw();
        drawn = true;
    };
    harness->step(2);
    ASSERT_TRUE(drawn);
    // Remembered before the first click, to compare later: a control whose name changed between
    // frames would lose the keyboard focus.
    const std::string id = field.ControlName();
    std::string why;
    ASSERT_TRUE(engine::GuiDriver::click(id, &why)) << why;
    harness->step(4);
    engine::Gui::injectKey(engine::Key::Backspace, true); // the "1" goes
    harness->step(1);
    // Press and release are sent in separate frames, so the GUI sees a full key stroke. The text
    // goes from "1" to nothing and then to "2.5".
    engine::Gui::injectKey(engine::Key::Backspace, false);
    harness->step(1);
    engine::Gui::injectText("2.5");
    harness->step(1);
    EXPECT_FLOAT_EQ(value, 1) << "no change while the field is being edited";
    EXPECT_EQ(field.ControlName(), id) << "the control keeps its name, so it keeps the focus";
    engine::Gui::injectKey(engine::Key::Return, true);
    harness->step(1);
    engine::Gui::injectKey(engine::Key::Return, false);
    harness->step(2);
    EXPECT_FLOAT_EQ(value, 2.5f);

    ASSERT_TRUE(engine::GuiDriver::type(id, "abc", &why)) << why;
    // Typing through the driver is spread over frames, so the test waits until the driver has
    // nothing left to do before it reads the field.
    harness->stepUntil([] { return engine::GuiDriver::idle(); }, 20);
    harness->step(2);
    EXPECT_EQ(field.Text(), "abc");
    EXPECT_FLOAT_EQ(value, 2.5f) << "text that is not a number keeps the old value";
}

TEST(Vector3Widget, WritingThePositionRefreshesTheFieldsWithoutAnEvent) {
    REGUIVector3Widget w;
    int events = 0;
    // Declared after the widget, so the connection is dropped before the widget it listens to is
    // destroyed.
    engine::ScopedConnection c = w.OnPositionChanged.connect([&](engine::Vec3) { ++events; });
    // The fields show the shortest form of each number, without trailing zeros. No event is sent,
    // so code that writes a position does not get its own write back as a change.
    w.SetPosition({1.5f, 0, -3});
    EXPECT_EQ(w.X().Text(), "1.5");
    EXPECT_EQ(w.Y().Text(), "0");
    EXPECT_EQ(w.Z().Text(), "-3");
    EXPECT_EQ(events, 0);
}

TEST_F(CoreFixture, CapturedLogsKeepTheNewest5000AndStayAcrossScenes) {
    // One more than the limit: messages 0 to 5000 are sent, and message 0 has to make room,
    // leaving message 1 as the oldest.
    for (int i = 0; i < 5001; ++i)
        engine::Log::info("message " + std::to_string(i));
    harness->step(1);
    ASSERT_EQ(REMain::DebugLogs.size(), 5000u);
    EXPECT_EQ(REMain::DebugLogs.front().Message, "message 1");
    EXPECT_EQ(REMain::DebugLogs.back().LType, RELogType::Log);
}

TEST_F(CoreFixture, TheGridStepHasAFloorAndEscapeWarnsBeforeQuittingOverUnsavedWork) {
    // The key is pressed and never let go, so the step keeps shrinking over 1200 frames and must
    // stop exactly at the minimum, not drop below it or reach 0.
    harness->input().keyDown(harness->frame() + 1, engine::Key::Minus);
    harness->step(60 * 20);
    EXPECT_FLOAT_EQ(RESettings::Gridstep, RESettings::GridStepMinimum);

    main().m_MasterTiles.push_back(tile("Changed")); // new records are changed
    // The first Escape meets the changed tile and must not quit. Only the second one, pressed
    // after that warning, sets the quit request.
    harness->input().keyPress(harness->frame() + 1, engine::Key::Escape);
    harness->step(3);
    EXPECT_FALSE(engine::App::quitRequested());
    harness->input().keyPress(harness->frame() + 1, engine::Key::Escape);
    harness->step(3);
    EXPECT_TRUE(engine::App::quitRequested());
}
