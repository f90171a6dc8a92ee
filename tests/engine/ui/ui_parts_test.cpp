// Grid layout of active children, atlas frames and images, sprite animation, scroll views.
#include "engine/core/log.h"
#include "engine/data/image.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

using namespace engine;

namespace {

// Builds widgets in a headless engine and checks the sizes, rectangles, sprite names and click
// counts that come out. Cases on this fixture start from a booted empty scene with one canvas,
// hang their widgets under it, and step the engine where layout or animation has to run before the
// result is read. The scroll case boots its own harness because it needs a set screen size, and
// sends its presses and drags through UiDriver. The default atlas case boots nothing and reads
// alpha bytes straight from the atlas pixels.
struct UiParts : ::testing::Test {
    void SetUp() override {
        SceneManager::registerScene("empty", [](Scene&) {});
        // The scene has to be registered before boot asks for it by name. If boot fails, the
        // assertion leaves SetUp before the canvas is made and GoogleTest skips the test body, so
        // no case runs with a null canvas.
        ASSERT_TRUE(h.boot("empty"));
        canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    }
    HeadlessHarness h;
    Canvas* canvas = nullptr;
};

TEST_F(UiParts, GridPlacesActiveChildrenRowByRow) {
    Widget* gridWidget = createWidget("Grid", canvas->transform(), {330, 400});
    GridLayout* grid = gridWidget->gameObject()->addComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding.left = 5;
    std::vector<Widget*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(createWidget("Cell", gridWidget->transform(), {1, 1}));
    cells[1]->gameObject()->setActive(false); // skipped, takes no cell

    // Four of the five cells are active, which gives the counts: three columns need ceil(4 / 3) =
    // 2 rows, and three fixed rows need ceil(4 / 3) = 2 columns.
    const struct {
        GridConstraint constraint;
        int count;
        int columns, rows;
    } cases[] = {
        {GridConstraint::Flexible, 0, 3, 2}, // (330 - 5 + 10) / 110 = 3 columns fit
        {GridConstraint::FixedColumnCount, 2, 2, 2},
        {GridConstraint::FixedRowCount, 3, 2, 3},
        {GridConstraint::FixedColumnCount, 0, 1, 4}, // below 1 counts as 1
    };
    for (const auto& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        EXPECT_EQ(grid->columns(), c.columns);
        EXPECT_EQ(grid->rows(), c.rows);
    }
    // The table leaves the count at 0, which would lay out a single column; the positions below
    // need two.
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    h.step();
    const UiRect g = gridWidget->canvasRect();
    // Canvas y grows upwards, so the top edge is max().y, and a cell's min lies one cell height,
    // 50, below its own top.
    const Vec2 topLeft(g.min.x, g.max().y);
    EXPECT_EQ(cells[0]->canvasRect().min, topLeft + Vec2(5, -50));
    // Cell 2 is the second active one and moves up into the second column: 5 of padding, then 100
    // of cell and 10 of spacing.
    EXPECT_EQ(cells[2]->canvasRect().min, topLeft + Vec2(5 + 110, -50));
    // The second row starts 50 + 5 = 55 below the first.
    EXPECT_EQ(cells[3]->canvasRect().min, topLeft + Vec2(5, -55 - 50));
    EXPECT_EQ(cells[4]->canvasRect().size, Vec2(100, 50));
}

TEST_F(UiParts, LayoutElementsAskTheirSizeOfTheGridAndOfTheirWidget) {
    Widget* gridWidget = createWidget("Grid", canvas->transform(), {400, 400});
    GridLayout* grid = gridWidget->gameObject()->addComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    Widget* narrow = createWidget("Narrow", gridWidget->transform(), {1, 1});
    Widget* plain = createWidget("Plain", gridWidget->transform(), {1, 1});
    auto* element = narrow->gameObject()->addComponent<LayoutElement>();
    element->setPreferredWidth(60);
    h.step();
    EXPECT_EQ(narrow->size(), Vec2(60, 50)) << "the width asked for, the cell's height";
    EXPECT_EQ(plain->size(), Vec2(100, 50));
    EXPECT_EQ(plain->canvasRect().min.x, narrow->canvasRect().min.x + 100) << "the cells keep their places";

    // Negative or not a number asks nothing again; a disabled element asks nothing.
    element->setPreferredWidth(std::nanf(""));
    h.step();
    EXPECT_EQ(narrow->size(), Vec2(100, 50));
    element->setPreferredHeight(20);
    element->setEnabled(false);
    // Lays out at once, without a frame. The height of 20 was set before disabling, so an element
    // that still counted would show 20 here instead of the cell's 50.
    grid->layout();
    EXPECT_EQ(narrow->size(), Vec2(100, 50));

    // Outside a layout the widget takes the preferred size itself, at once and again after a resize.
    Widget* alone = createWidget("Alone", canvas->transform(), {80, 80});
    auto* own = alone->gameObject()->addComponent<LayoutElement>();
    own->setPreferredHeight(30);
    EXPECT_EQ(alone->size(), Vec2(80, 30));
    alone->setSize({70, 70});
    // The resize puts the height at 70; by the end of the step the element has set it back to 30.
    // The width stays 70 because no width was asked for.
    h.step();
    EXPECT_EQ(alone->size(), Vec2(70, 30));
}

TEST_F(UiParts, AtlasFramesImagesAndAnimation) {
    auto atlas = std::make_shared<SpriteAtlas>("ui", 256, 128);
    EXPECT_TRUE(atlas->addFrame({"star", 0, 0, 64, 32, 4, 4, 4, 4}));
    EXPECT_TRUE(atlas->addFrame({"dot", 64, 96, 32, 32}));
    // 240 + 32 = 272 runs past the atlas width of 256, so the frame is refused.
    EXPECT_FALSE(atlas->addFrame({"outside", 240, 0, 32, 32}));
    EXPECT_FALSE(atlas->addFrame({"empty", 0, 0, 0, 10}));
    EXPECT_EQ(atlas->frames().size(), 2u);
    // 64 / 256 and 32 / 128 both give a size of 0.25, and a frame touching the top of the image
    // starts at 1 - 0.25 = 0.75.
    const UiRect uv = atlas->uv(*atlas->frame("star"));
    EXPECT_EQ(uv.min, Vec2(0, 0.75f)); // the top rows of the image are the top of uv space
    EXPECT_EQ(uv.size, Vec2(0.25f, 0.25f));

    Widget* w = createWidget("Icon", canvas->transform(), {10, 10});
    SpriteImage* image = w->gameObject()->addComponent<SpriteImage>();
    image->setAtlas(atlas);
    image->setSpriteName("star");
    image->setNativeSize();
    EXPECT_EQ(w->size(), Vec2(64, 32));
    image->setFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    {
        LogCapture log;
        image->setSpriteName("missing");
        // Setting the same missing name again must not warn again, so the count below stays at
        // one.
        image->setSpriteName("missing");
        EXPECT_EQ(image->frame(), nullptr);
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    }

    SpriteAnimation* anim = w->gameObject()->addComponent<SpriteAnimation>();
    anim->frames = {"star", "dot"};
    anim->framesPerSecond = 6; // ten frames of the loop at 60 a second
    anim->loop = false;
    anim->play();
    EXPECT_EQ(image->spriteName(), "star");
    // At ten steps a sprite, step 12 falls in the second one.
    h.step(12);
    EXPECT_EQ(image->spriteName(), "dot");
    // 42 steps are well past the 20 that two sprites take. Without looping, the animation stops
    // and keeps its last sprite.
    h.step(30);
    EXPECT_EQ(image->spriteName(), "dot");
    EXPECT_FALSE(anim->isPlaying());
}

} // namespace

namespace {

TEST(UiScroll, DragFromAButtonScrollsClampsAndClipsWhatLeftTheView) {
    SceneManager::registerScene("empty", [](Scene&) {});
    HarnessOptions o;
    o.screenWidth = 640;
    o.screenHeight = 1133; // one pixel a unit
    HeadlessHarness h(o);
    ASSERT_TRUE(h.boot("empty"));
    Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    Widget* view = createWidget("List", canvas->transform(), {400, 300});
    ScrollView* scroll = view->gameObject()->addComponent<ScrollView>();
    Widget* content = createWidget("Content", view->transform(), {400, 900}, Anchor::Top);
    // With its pivot on the top edge and a top anchor, the content hangs from the top of the view
    // and reaches 900 down, three times the view's height.
    content->setPivot({0.5f, 1});
    scroll->setContent(content);
    int clicks = 0, releases = 0;
    for (int i = 0; i < 6; ++i) {
        Widget* row = createWidget("Row" + std::to_string(i), content->transform(), {400, 150}, Anchor::Top);
        row->setPivot({0.5f, 1});
        row->transform()->setLocalPosition({0, -150.0f * static_cast<float>(i), 0});
        Button* b = row->gameObject()->addComponent<Button>();
        b->onClick.connect([&] { ++clicks; });
        b->onRelease.connect([&] { ++releases; });
    }
    UiDriver ui;
    // Row 2 starts 300 down, just where the view ends, so the driver refuses the click and the
    // counters stay at zero.
    UiResult r = ui.click("List/Content/Row2");
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("clipped by 'Canvas/List'"), std::string::npos) << r.message;
    ASSERT_TRUE(ui.click("List/Content/Row0"));
    EXPECT_EQ(clicks, 1);

    // A drag that starts on a row scrolls the list: the row gets its release, no click.
    const Vec2 start = ui.position("List/Content/Row1");
    ASSERT_TRUE(ui.press("List/Content/Row1"));
    ui.dragTo(start + Vec2(0, 5)); // under the threshold: still the row's press
    ui.dragTo(start + Vec2(0, 300));
    // One release came from the click on row 0, the other from the drag taking the press away from
    // row 1.
    EXPECT_EQ(releases, 2);
    // The content has moved the full 300 from the press, with the distance spent under the
    // threshold included.
    EXPECT_FLOAT_EQ(content->canvasRect().max().y, view->canvasRect().max().y + 300);
    // Content of 900 in a view of 300 can scroll 600 at most, which leaves rows 4 and 5 showing
    // and lets row 5 be clicked below.
    ui.dragTo(start + Vec2(0, 5000)); // past the end: the bottom stays on the view's bottom
    EXPECT_FLOAT_EQ(content->canvasRect().min.y, view->canvasRect().min.y);
    ui.releaseAt(start);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.click("List/Content/Row5"));
    EXPECT_EQ(clicks, 2);
}

} // namespace

namespace {

// Takes x and y from the frame's top left corner. Pixels lie row by row, four bytes each with
// alpha last: pixel (1, 2) of a frame at (64, 96) in an atlas 256 wide is byte (98 * 256 + 65) * 4
// + 3 = 100615. The frame must exist, since its pointer is used unchecked.
uint8_t alphaAt(const SpriteAtlas& atlas, const char* frame, int x, int y) {
    const SpriteFrame* f = atlas.frame(frame);
    const size_t i =
        (static_cast<size_t>(f->y + y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(f->x + x)) *
            4 +
        3;
    return atlas.pixels().pixels[i];
}

TEST(UiDefaultAtlas, ShapesSitInTheirFrames) {
    auto atlas = SpriteAtlas::defaultAtlas();
    ASSERT_TRUE(atlas);
    ASSERT_FALSE(atlas->pixels().empty());
    if (const char* dump = std::getenv("TIBBET_DUMP_ATLAS")) { // coverage as grey, for looking at
        // A copy, so turning it grey leaves the atlas checked below as it was.
        Image grey = atlas->pixels();
        // std::exchange hands the old alpha to the three colour bytes and leaves 255 behind: alpha
        // 128 becomes an opaque mid grey.
        for (size_t i = 0; i < grey.pixels.size(); i += 4)
            grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = std::exchange(grey.pixels[i + 3], 255);
        writePngFile(dump, grey);
    }
    // A missing name ends the test here, before alphaAt could follow a null frame.
    for (const char* name : {"white", "rounded_rect", "circle", "ring", "star", "arrow_left", "arrow_right",
                             "arrow_up", "arrow_down", "plus", "minus"})
        ASSERT_NE(atlas->frame(name), nullptr) << name;
    EXPECT_EQ(atlas->frame("rounded_rect")->borderLeft, 16);
    // Points are chosen to tell similar shapes apart: (32, 12) is solid in plus and clear in
    // minus, and the centre is solid in circle and clear in ring. y counts downwards, so arrow_up
    // is solid near 9 and arrow_down near 54.
    const struct {
        const char* frame;
        int x, y;
        uint8_t alpha;
    } pixels[] = {
        {"white", 0, 0, 255},         {"circle", 32, 32, 255},     {"circle", 1, 1, 0},
        {"ring", 32, 32, 0},          {"ring", 32, 3, 255},        {"rounded_rect", 0, 0, 0},
        {"rounded_rect", 0, 32, 255}, {"star", 32, 32, 255},       {"star", 2, 2, 0},
        {"arrow_right", 54, 32, 255}, {"arrow_right", 10, 12, 0},  {"arrow_left", 9, 32, 255},
        {"arrow_up", 32, 9, 255},     {"arrow_down", 32, 54, 255}, {"plus", 32, 12, 255},
        {"minus", 32, 12, 0},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(alphaAt(*atlas, p.frame, p.x, p.y), p.alpha) << p.frame << " " << p.x << "," << p.y;
}

} // namespace
