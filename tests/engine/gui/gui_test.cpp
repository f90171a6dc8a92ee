// The headless immediate-mode GUI: injected clicks reach absolute-rectangle buttons, fields commit only
// when they lose focus, outside text is drawn as text, and GUI behaviours draw once a frame.
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_driver.h"
#include "engine/render/graphics.h"
#include "engine/render/window.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;

namespace {

// Gui::init and Gui::shutdown bracket each test, so the GUI is up for the whole test body and
// frame() can be called as often as a test needs. State such as hover, focus and a held button
// carries over from one frame() call to the next, and the tests build on that.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override { Gui::init({800, 600}); }
    void TearDown() override { Gui::shutdown(); }
    // Runs one GUI frame with the mouse where and how it is given.
    void frame(Vec2 mouse, bool down, const std::function<void()>& draw) {
        // The mouse state goes in before beginFrame so that the widgets drawn in this frame
        // already answer to it.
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
    // The same lambda is drawn in every frame, because an immediate-mode button exists only while
    // it is submitted and reports its click through its return value.
    auto draw = [&] {
        if (gui::button(r, "Save")) ++clicks;
        if (gui::button({400, 400, 50, 20}, "Other")) ++missed;
    };
    // Away, over, pressed, released: one step a frame. The point (150, 110) lies within Save's
    // 100..220 by 100..130 and far from Other, which starts at (400, 400).
    frame({0, 0}, false, draw);
    frame({150, 110}, false, draw);
    frame({150, 110}, true, draw);
    frame({150, 110}, false, draw);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(missed, 0);
    // Pressed on the button and released elsewhere is no click.
    frame({150, 110}, true, draw);
    // The button stays down while the pointer leaves Save, so the release in the next frame
    // happens over neither button and the count stays at 1.
    frame({600, 500}, true, draw);
    frame({600, 500}, false, draw);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, FieldCommitsOnlyWhenFocusLeaves) {
    std::string name = "Level1";
    GuiRect field{10, 10, 200, 24};
    bool committed = false;
    // The |= gathers the result over all frames, so a commit reported in just one of them is still
    // known at the end.
    auto draw = [&] { committed |= gui::fieldCommitOnBlur(field, "name", name); };
    // Hover, press and release at (20, 20), inside the field's 10..210 by 10..34, give it the
    // focus that the injected text needs.
    frame({20, 20}, false, draw);
    frame({20, 20}, true, draw);
    frame({20, 20}, false, draw);
    Gui::injectText("X");
    frame({20, 20}, false, draw);
    EXPECT_EQ(name, "Level1") << "nothing handed back while the field has focus";
    EXPECT_FALSE(committed);
    frame({500, 500}, true, draw); // click elsewhere: focus leaves
    frame({500, 500}, false, draw);
    EXPECT_TRUE(committed);
    // Six characters plus the typed one make 7. Where the X lands is left open, since the click at
    // (20, 20) also places the caret.
    EXPECT_EQ(name.size(), 7u);
    EXPECT_NE(name.find('X'), std::string::npos) << name;
}

TEST_F(GuiTest, OutsideTextIsNeverAFormat) {
    // Laid out at the width of the characters as given: a formatted string would measure differently.
    for (const char* t : {"%s%s%n%d", "%s %p", "100%"}) {
        SCOPED_TRACE(t);
        float laidOut = 0, given = 0;
        // All measuring is done inside the frame: ImGui answers for the current window, font and
        // last item, which exist only between beginFrame and endFrame.
        frame({0, 0}, false, [&] {
            gui::label({0, 0, 400, 20}, t);
            // GetItemRectSize speaks of the last item submitted, so it has to be read before
            // gui::text adds another.
            laidOut = ImGui::GetItemRectSize().x;
            gui::text(t);
            EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, laidOut);
            gui::textOutlined({5, 5}, t, Color::white(), Color::black());
            given = ImGui::CalcTextSize(t).x;
        });
        // Without this check two widths of zero would satisfy the comparison below.
        EXPECT_GT(given, 0);
        EXPECT_FLOAT_EQ(laidOut, given);
    }
}

TEST_F(GuiTest, PointerOverPanelIgnoresTheCanvas) {
    // Starts as true so that the expectation of false can pass only if the query really wrote its
    // answer.
    bool over = true;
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
    // The window has to be submitted again, as ImGui shows it only in frames that call Begin for
    // it. The pointer at (30, 30) is within its 0..100 square.
    frame({30, 30}, false, [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(100, 100));
        ImGui::Begin("Inspector");
        ImGui::End();
        over = Gui::pointerOverPanel();
    });
    EXPECT_TRUE(over);
}

// Counts its OnGUI calls, so a test can compare them with the number of frames stepped.
struct Panel : GuiBehaviour {
    int draws = 0;
    void OnGUI() override { ++draws; }
};

TEST(GuiSystemTest, BehavioursDrawOnceAFrameWhileEnabled) {
    // No fixture is used here, because the engine owns the end of the GUI's life: its shutdown has
    // to leave Gui uninitialised, which the last line checks.
    Engine engine;
    Gui::init({640, 960});
    engine.addSystem<GuiSystem>();
    auto* p = GameObject::create("Editor")->addComponent<Panel>();
    engine.stepFrames(3);
    EXPECT_EQ(p->draws, 3);
    // Disabling stops the drawing but keeps the component, so its count can still be read and
    // stays at 3 through two more frames.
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
    // Injects no mouse state, unlike GuiTest's frame(), so that nothing competes with the pointer
    // and keys GuiDriver plays.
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
        // ImGui shows only the part before ### and takes the identity from what follows, so a
        // label whose visible text changes, such as a clock, can still be found as "Play".
        if (gui::button({100, 100, 120, 30}, "Play! 12:00###Play")) ++clicks;
        gui::fieldCommitOnBlur({10, 10, 200, 24}, "Name", name);
    };
    // A frame has to be drawn before anything is looked up, since a widget's rectangle is known
    // only once it has been submitted.
    frame(draw);
    GuiRect r;
    EXPECT_TRUE(Gui::widgetRect("Play! 12:00", r));
    EXPECT_TRUE(Gui::widgetRect("Play", r)) << "the id after ### names it too";
    EXPECT_FLOAT_EQ(r.x, 100);
    std::string why;
    EXPECT_FALSE(GuiDriver::click("Stop", &why));
    // A failed click explains itself with the labels it does know, in quotes, so a mistyped label
    // is easy to spot.
    EXPECT_NE(why.find("\"Play\""), std::string::npos) << why;

    // click() only accepts the request; the pointer and button steps are played by the frames that
    // follow. Five frames also show that one request gives one click and is not repeated.
    ASSERT_TRUE(GuiDriver::click("Play"));
    for (int i = 0; i < 5; ++i)
        frame(draw);
    EXPECT_EQ(clicks, 1);

    // Typing ends with Enter, which the headless key map must deliver for the field to commit.
    ASSERT_TRUE(GuiDriver::type("Name", "new name"));
    // Stops as soon as the driver has played everything. The cap of 16 frames turns a driver that
    // never becomes idle into a failed check instead of an endless loop.
    for (int i = 0; i < 16 && !GuiDriver::idle(); ++i)
        frame(draw);
    frame(draw);
    EXPECT_EQ(name, "new name");
}

TEST_F(GuiDriverTest, LayoutPiecesRecordTheirRectanglesAndWindowsGiveThemBack) {
    bool on = false;
    int picked = 0;
    const std::string items[] = {"City", "Park"};
    GuiRect win{50, 60, 300, 200};
    auto draw = [&] {
        // The rectangle is passed in and taken back each frame, so the caller holds the window's
        // position and a drag would survive to the next frame.
        win = gui::window(3, win, "Segments", [&] {
            gui::beginHorizontal();
            gui::layoutLabelOutlined("Type:");
            // The grid returns the chosen index each frame: 0 for City at first, 1 once Park has
            // been clicked.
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

namespace {

// Vertices drawn this frame inside the rectangle, in the colour given.
int verticesIn(const GuiRect& r, ImU32 colour, float* minX = nullptr, float* maxX = nullptr) {
    // Counts from the draw data of the last finished frame, so it has to be called after endFrame
    // and before the next beginFrame. With no draw data the count is 0.
    int n = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // The packed colour has to match exactly, so text in another colour or alpha is not
            // counted.
            if (v.col != colour || !r.contains(Vec2(v.pos.x, v.pos.y))) continue;
            ++n;
            // The bounds are only widened, never set up here: the caller seeds them, and they keep
            // those seeds if no vertex matches.
            if (minX) *minX = std::min(*minX, v.pos.x);
            if (maxX) *maxX = std::max(*maxX, v.pos.x);
        }
    return n;
}

// A window as the editor's windows are: a title strip along the top and a close button on it.
struct TitledWindow {
    GuiRect rect{100, 100, 300, 200};
    int closes = 0;
    void draw() {
        // rect is replaced only when the call returns, so the content is placed by the rectangle
        // the frame began with.
        rect = gui::window(1, rect, "Tiles", [this] {
            // The strip is given from the window's own corner, while the button below takes screen
            // coordinates: with the window at 100 and 300 wide it starts at x 100 + 300 - 25 =
            // 375.
            gui::windowTitleBar({0, 0, rect.width, 32});
            if (gui::button({rect.x + rect.width - 25, rect.y + 5, 20, 20}, "X")) ++closes;
        });
    }
};

TEST_F(GuiTest, AWindowsCloseButtonOnItsTitleStripTakesTheClickAndTheStripDragsTheWindow) {
    TitledWindow w;
    auto draw = [&] { w.draw(); };
    const Vec2 x(100 + 300 - 15, 115); // the close button's centre
    frame({0, 0}, false, draw);
    frame(x, false, draw);
    frame(x, true, draw);
    frame(x, false, draw);
    EXPECT_EQ(w.closes, 1);
    EXPECT_FLOAT_EQ(w.rect.x, 100) << "a click on the button is no drag";

    // Pressed on the strip and moved: the window follows the pointer.
    frame({150, 110}, false, draw);
    // The press at y 110 is on the strip, which covers 100..132, and well left of the close button
    // at 375.
    frame({150, 110}, true, draw);
    frame({180, 130}, true, draw);
    frame({200, 150}, true, draw);
    frame({200, 150}, false, draw);
    // The pointer went from (150, 110) to (200, 150), a move of (50, 40), which takes the corner
    // from (100, 100) to (150, 140).
    EXPECT_FLOAT_EQ(w.rect.x, 150);
    EXPECT_FLOAT_EQ(w.rect.y, 140);
    EXPECT_EQ(w.closes, 1);
    // Pressed below the strip: the window stays.
    frame({200, 260}, true, draw);
    // The window now starts at y 140 and its strip ends at 172, so the press at y 260 was on the
    // body and this move of 40 must not drag it.
    frame({240, 300}, true, draw);
    frame({240, 300}, false, draw);
    EXPECT_FLOAT_EQ(w.rect.x, 150);
}

TEST_F(GuiTest, PushedTextColourAndLabelsSizedToTheirButton) {
    // Packed the way ImGui stores vertex colours, so that verticesIn can compare whole values.
    const ImU32 red = ImGui::ColorConvertFloat4ToU32(ImVec4(1, 0, 0, 1));
    const ImU32 white = ImGui::GetColorU32(ImGuiCol_Text);
    GuiRect redButton, plainButton, narrow, slider;
    float sliderHeight = 0;
    frame({0, 0}, false, [&] {
        gui::beginArea({0, 0, 300, 400}, "Area");
        gui::pushTextColour(Color(1, 0, 0, 1));
        gui::layoutButton("Delete");
        // lastRect speaks of the item just laid out, so each rectangle is taken before the next
        // button.
        redButton = gui::lastRect();
        gui::popTextColour();
        gui::layoutButton("Keep");
        plainButton = gui::lastRect();
        gui::layoutButton("Coin Settings And More", 60);
        narrow = gui::lastRect();
        gui::endArea();
        // Drawn after endArea because this rectangle is absolute, not part of the area's layout.
        slider = {20, 300, 400, 120};
        gui::slider(slider, "Speed", 0.5f, 0.3f, 0.7f, 0.2f);
        sliderHeight = ImGui::GetItemRectSize().y;
    });
    EXPECT_GT(verticesIn(redButton, red), 0) << "the pushed colour draws the button's label";
    EXPECT_EQ(verticesIn(plainButton, red), 0) << "and only that button's";
    EXPECT_GT(verticesIn(plainButton, white), 0);

    // Seeds beyond any real position, so the first matching vertex replaces both. Spaces draw no
    // glyph, so the label has 4 + 8 + 3 + 4 = 19 of them.
    float lo = 1e9f, hi = -1e9f;
    EXPECT_FLOAT_EQ(narrow.width, 60);
    // Every one of the label's 19 glyphs (four corners each) is drawn: a label cut at the button's edge
    // loses the glyphs past it.
    EXPECT_EQ(verticesIn(narrow, white, &lo, &hi), 19 * 4) << "the label is drawn whole inside its button";
    // The glyphs must also span over half of the width inside the padding, so a label shrunk to a
    // speck does not pass.
    EXPECT_GT(hi - lo, 0.5f * (narrow.width - 2 * ImGui::GetStyle().FramePadding.x));

    EXPECT_FLOAT_EQ(sliderHeight, slider.height) << "the bar fills its rectangle's height";
}

TEST_F(GuiTest, FontTableTakesFontFilesOnlyAndPushesTheNamedFace) {
    // This file exists and can be read, so it is refused for its content, while the next one is
    // refused for being absent.
    EXPECT_FALSE(Gui::addFont("Broken", "/proc/self/status", 13)) << "not a font";
    EXPECT_FALSE(Gui::addFont("Missing", "/nonexistent/font.ttf", 13));
    EXPECT_FALSE(Gui::hasFont("Broken"));
    const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!Gui::addFont("Heavy", bold, 13)) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
    EXPECT_TRUE(Gui::hasFont("Heavy"));
    ImFont *plain = nullptr, *heavy = nullptr, *unknown = nullptr;
    frame({0, 0}, false, [&] {
        plain = ImGui::GetFont();
        // Each pushFont has its popFont, even for an unknown name, so the unknown push must still
        // leave an entry to pop. The check after the last pop shows the stack is level.
        gui::pushFont("Heavy");
        heavy = ImGui::GetFont();
        gui::popFont();
        gui::pushFont("Nobody");
        unknown = ImGui::GetFont();
        gui::popFont();
        EXPECT_EQ(ImGui::GetFont(), plain);
    });
    EXPECT_NE(heavy, plain);
    EXPECT_EQ(unknown, plain) << "an unknown face draws in the current one";

    // The default face: a face of the table from the next frame on, and back to the built-in one.
    EXPECT_FALSE(Gui::setDefaultFont("Nobody"));
    ImFont* drawn = nullptr;
    auto current = [&] { drawn = ImGui::GetFont(); };
    frame({0, 0}, false, current);
    EXPECT_EQ(drawn, plain) << "a refused name leaves the default as it was";
    // Only the acceptance is checked in this frame; the new face is looked for in the next one.
    frame({0, 0}, false, [&] { EXPECT_TRUE(Gui::setDefaultFont("Heavy")) << "set during a frame"; });
    frame({0, 0}, false, current);
    EXPECT_EQ(drawn, heavy);
    EXPECT_TRUE(Gui::setDefaultFont(""));
    frame({0, 0}, false, current);
    EXPECT_EQ(drawn, plain);
}

} // namespace

namespace {

// In a window the backend reads keys from the window's events: typing must still replace what the field
// held, not add to it.
TEST(GuiDriverRenderedTest, TypingReplacesTheFieldsTextInAWindow) {
    Graphics graphics;
    WindowSettings ws;
    ws.width = 640;
    ws.height = 480;
    ws.offscreen = true;
    if (!graphics.init(ws, false) || graphics.isNull()) GTEST_SKIP() << "no OpenGL context here";
    // The GUI is attached to a real window here, not started with Gui::init, so that keys travel
    // through the window's backend.
    ASSERT_TRUE(Gui::attachWindow(graphics.window()->sdlWindow(), graphics.window()->glContext()));
    std::string name = "New Segment 0";
    auto frame = [&] {
        // The frames nest: the GUI begins and ends inside the graphics frame, so its drawing lands
        // in a frame that is still open.
        graphics.beginFrame();
        Gui::beginFrame(1.0f / 60.0f);
        gui::fieldCommitOnBlur({10, 10, 300, 24}, "Name", name);
        Gui::endFrame();
        graphics.endFrame();
    };
    frame();
    ASSERT_TRUE(GuiDriver::type("Name", "Audit Seg"));
    for (int i = 0; i < 20 && !GuiDriver::idle(); ++i)
        frame();
    frame();
    // Exact equality catches any remainder of "New Segment 0" that the typing failed to replace.
    EXPECT_EQ(name, "Audit Seg");
    // The GUI goes first, while the window and OpenGL context it was attached to still exist.
    Gui::shutdown();
    graphics.shutdown();
}

} // namespace
