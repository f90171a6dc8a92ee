// The headless immediate-mode GUI: injected clicks reach absolute-rectangle buttons, fields commit only
// when they lose focus, outside text is drawn as text, and GUI behaviours draw once a frame.
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_driver.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { Gui::init({800, 600}); }
    void TearDown() override { Gui::shutdown(); }
    // Runs one GUI frame with the mouse where and how it is given.
    void frame(Vec2 mouse, bool down, const std::function<void()>& draw) {
        // Position and button are set anew for each frame, so a test keeps the button held by
        // passing true in consecutive calls.
        Gui::injectMousePosition(mouse);
        Gui::injectMouseButton(0, down);
        Gui::beginFrame(1.0f / 60.0f);
        draw();
        Gui::endFrame();
    }
};

TEST_F(GuiTest, InjectedClickPressesTheButtonUnderIt) {
    GuiRect r{100, 100, 120, 30};
    int clicks = 0, missed = 0;
    // Both buttons are submitted in every frame, so a click that reached the wrong one would show
    // in missed.
    auto draw = [&] {
        if (gui::button(r, "Save")) ++clicks;
        if (gui::button({400, 400, 50, 20}, "Other")) ++missed;
    };
    frame({0, 0}, false, draw);
    frame({150, 110}, false, draw);
    frame({150, 110}, true, draw);
    frame({150, 110}, false, draw);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(missed, 0);
    // Pressed on the button and released elsewhere is no click.
    frame({150, 110}, true, draw);
    // The press began on Save, but the pointer is at (600, 500) when the button comes up, so
    // neither counter moves.
    frame({600, 500}, true, draw);
    frame({600, 500}, false, draw);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, FieldCommitsOnlyWhenFocusLeaves) {
    std::string name = "Level1";
    GuiRect field{10, 10, 200, 24};
    bool committed = false;
    // fieldCommitOnBlur writes to name only when it commits; until then the edit lives in the GUI,
    // which is why name still reads "Level1" after the typed X.
    auto draw = [&] { committed |= gui::fieldCommitOnBlur(field, "name", name); };
    frame({20, 20}, false, draw);
    frame({20, 20}, true, draw);
    frame({20, 20}, false, draw);
    // Injected between frames while the field has focus, so the next frame's field receives it.
    Gui::injectText("X");
    frame({20, 20}, false, draw);
    EXPECT_EQ(name, "Level1") << "nothing handed back while the field has focus";
    EXPECT_FALSE(committed);
    // The point (500, 500) is outside the field's 10..210 by 10..34, so the press takes the focus
    // away.
    frame({500, 500}, true, draw); // click elsewhere: focus leaves
    frame({500, 500}, false, draw);
    EXPECT_TRUE(committed);
    EXPECT_EQ(name.size(), 7u);
    EXPECT_NE(name.find('X'), std::string::npos) << name;
}

TEST_F(GuiTest, OutsideTextIsNeverAFormat) {
    // Laid out at the width of the characters as given: a formatted string would measure differently.
    for (const char* t : {"%s%s%n%d", "%s %p", "100%"}) {
        SCOPED_TRACE(t);
        float laidOut = 0, given = 0;
        frame({0, 0}, false, [&] {
            gui::label({0, 0, 400, 20}, t);
            // Read directly after the label, because the text drawn next becomes ImGui's last
            // item.
            laidOut = ImGui::GetItemRectSize().x;
            gui::text(t);
            EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, laidOut);
            gui::textOutlined({5, 5}, t, Color::white(), Color::black());
            // Measures the raw characters in the font current in this frame, giving the width both
            // drawing calls are held to.
            given = ImGui::CalcTextSize(t).x;
        });
        EXPECT_GT(given, 0);
        EXPECT_FLOAT_EQ(laidOut, given);
    }
}

TEST_F(GuiTest, PointerOverPanelIgnoresTheCanvas) {
    bool over = true;
    // The button draws without a window of its own, and the pointer at (300, 300) is far from it.
    frame({300, 300}, false, [] { gui::button({0, 0, 10, 10}, "a"); });
    frame({300, 300}, false, [&] { over = Gui::pointerOverPanel(); });
    EXPECT_FALSE(over);
    // A real window under the pointer is a panel (hovering shows from the frame after it appears).
    auto inspector = [] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(100, 100));
        ImGui::Begin("Inspector");
        ImGui::End();
    };
    frame({30, 30}, false, inspector);
    frame({30, 30}, false, [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(100, 100));
        ImGui::Begin("Inspector");
        ImGui::End();
        // Asked after End but still within the frame, with the window already known from the frame
        // before.
        over = Gui::pointerOverPanel();
    });
    EXPECT_TRUE(over);
}

struct Panel : GuiBehaviour {
    int draws = 0;
    void OnGUI() override { ++draws; }
};

TEST(GuiSystemTest, BehavioursDrawOnceAFrameWhileEnabled) {
    Engine engine;
    Gui::init({640, 960});
    engine.addSystem<GuiSystem>();
    // create() and addComponent() leave ownership with the engine's side; p is only read while the
    // engine is still running.
    auto* p = GameObject::create("Editor")->addComponent<Panel>();
    engine.stepFrames(3);
    EXPECT_EQ(p->draws, 3);
    // Three frames enabled and two disabled must leave the count at 3, not 5.
    p->setEnabled(false);
    engine.stepFrames(2);
    EXPECT_EQ(p->draws, 3);
    engine.shutdown();
    EXPECT_FALSE(Gui::initialised());
}

} // namespace

namespace {

class GuiDriverTest : public ::testing::Test {
protected:
    void SetUp() override { Gui::init({800, 600}); }
    void TearDown() override { Gui::shutdown(); }
    // Leaves the mouse alone, so the input GuiDriver has queued is the only input these tests see.
    void frame(const std::function<void()>& draw) {
        Gui::beginFrame(1.0f / 60.0f);
        draw();
        Gui::endFrame();
    }
};

TEST_F(GuiDriverTest, ClicksAndTypesByLabelThroughTheRealHitTest) {
    int clicks = 0;
    std::string name = "old";
    auto draw = [&] {
        if (gui::button({100, 100, 120, 30}, "Play! 12:00###Play")) ++clicks;
        gui::fieldCommitOnBlur({10, 10, 200, 24}, "Name", name);
    };
    // GuiDriver and widgetRect find widgets by labels seen in a drawn frame, so this frame has to
    // come before the first lookup.
    frame(draw);
    GuiRect r;
    EXPECT_TRUE(Gui::widgetRect("Play! 12:00", r));
    EXPECT_TRUE(Gui::widgetRect("Play", r)) << "the id after ### names it too";
    EXPECT_FLOAT_EQ(r.x, 100);
    std::string why;
    // No widget is called Stop, so the request is refused at once and no frames are needed.
    EXPECT_FALSE(GuiDriver::click("Stop", &why));
    EXPECT_NE(why.find("\"Play\""), std::string::npos) << why;

    ASSERT_TRUE(GuiDriver::click("Play"));
    // The click is spread over several frames, and the spare ones would reveal a second click.
    for (int i = 0; i < 5; ++i)
        frame(draw);
    EXPECT_EQ(clicks, 1);

    // Typing ends with Enter, which the headless key map must deliver for the field to commit.
    ASSERT_TRUE(GuiDriver::type("Name", "new name"));
    // Draws until the driver has played all its input, with a limit so that a stuck one fails the
    // test below.
    for (int i = 0; i < 16 && !GuiDriver::idle(); ++i)
        frame(draw);
    // One more frame gives the field a chance to answer the last key.
    frame(draw);
    EXPECT_EQ(name, "new name");
}

TEST_F(GuiDriverTest, LayoutPiecesRecordTheirRectanglesAndWindowsGiveThemBack) {
    bool on = false;
    int picked = 0;
    const std::string items[] = {"City", "Park"};
    GuiRect win{50, 60, 300, 200};
    auto draw = [&] {
        // Returned and passed in again each frame, so the window's place is kept by the caller.
        // With no drag, x stays 50.
        win = gui::window(3, win, "Segments", [&] {
            gui::beginHorizontal();
            gui::layoutLabelOutlined("Type:");
            // The chosen index goes in and comes back, so the click on Park turns 0 into 1.
            picked = gui::selectionGrid("grid", items, 2, picked, 2);
            gui::endHorizontal();
            gui::toggle("Test", on);
        });
    };
    frame(draw);
    frame(draw);
    GuiRect type, park, test;
    ASSERT_TRUE(Gui::widgetRect("Type:", type));
    ASSERT_TRUE(Gui::widgetRect("Park", park));
    ASSERT_TRUE(Gui::widgetRect("Test", test));
    // Side by side means nearly the same y, with a few pixels allowed between a label and a grid
    // cell. The toggle comes after the group ends and so sits lower.
    EXPECT_NEAR(park.y, type.y, 4) << "a horizontal group stands side by side";
    EXPECT_GT(park.x, type.x);
    EXPECT_GT(test.y, type.y);
    EXPECT_FLOAT_EQ(win.x, 50);
    ASSERT_TRUE(GuiDriver::click("Park"));
    for (int i = 0; i < 4; ++i)
        frame(draw);
    EXPECT_EQ(picked, 1);
}

} // namespace
