// LayoutElementCorrection: an image stretched past its sprite's proportions asks for the side that fits,
// on the axis matchWidth chooses, and leaves a rectangle within the tolerance of a unit alone.
#include "menus/ui_behaviours.h"

#include "engine/core/game_object.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct LayoutCorrection : ::testing::Test {
    void SetUp() override {
        SceneManager::registerScene("empty", [](Scene&) {});
        ASSERT_TRUE(h.boot("empty"));
        canvas = GameObject::create("Canvas")->addComponent<Canvas>();
        atlas->addFrame({.name = "wide", .x = 0, .y = 0, .width = 200, .height = 100});
        atlas->addFrame({.name = "tall", .x = 0, .y = 100, .width = 100, .height = 200});
    }
    // Built inactive, as a scene holds it, so the correction wakes with its image and matchWidth set.
    LayoutElementCorrection* image(const char* sprite, Vec2 size, bool matchWidth,
                                   Transform* parent = nullptr) {
        Widget* w = createWidget(sprite, parent ? parent : canvas->transform(), size);
        w->gameObject()->setActive(false);
        auto* img = w->gameObject()->addComponent<SpriteImage>();
        img->setAtlas(atlas);
        img->setSpriteName(sprite);
        auto* fix = w->gameObject()->addComponent<LayoutElementCorrection>();
        fix->matchWidth = matchWidth;
        w->gameObject()->setActive(true);
        return fix;
    }
    HeadlessHarness h;
    Canvas* canvas = nullptr;
    std::shared_ptr<SpriteAtlas> atlas = std::make_shared<SpriteAtlas>("ui", 256, 512);
};

TEST_F(LayoutCorrection, AsksForTheSideThatFitsTheSprite) {
    const struct {
        const char* sprite;
        bool matchWidth;
        Vec2 rect;
        Vec2 preferred; // -1: asks nothing
        Vec2 after;
    } cases[] = {
        {"wide", true, {300, 100}, {200, -1}, {200, 100}}, // too wide: the width of a 2:1 at height 100
        {"wide", true, {204, 100}, {200, -1}, {200, 100}}, // 102 > 101: past the tolerance
        {"wide", true, {202, 100}, {-1, -1}, {202, 100}},  // 101: within the tolerance
        {"wide", true, {100, 100}, {-1, -1}, {100, 100}},  // narrower than the sprite: not this axis
        {"wide", false, {100, 100}, {-1, 50}, {100, 50}},  // too tall for a wide sprite
        {"tall", false, {100, 300}, {-1, 200}, {100, 200}}, {"tall", false, {100, 202}, {-1, -1}, {100, 202}},
        {"tall", true, {100, 100}, {50, -1}, {50, 100}}, // too wide for a tall sprite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.sprite << (c.matchWidth ? " matchWidth " : " ") << c.rect.x << "x" << c.rect.y);
        LayoutElementCorrection* fix = image(c.sprite, c.rect, c.matchWidth);
        EXPECT_EQ(Vec2(fix->preferredWidth(), fix->preferredHeight()), c.preferred) << "on waking";
        h.step(2);
        EXPECT_EQ(fix->getComponent<Widget>()->size(), c.after) << "and it stays there";
        destroy(fix->gameObject());
    }
}

TEST_F(LayoutCorrection, CorrectsEachFrameInsideAGridAndWithoutASpriteDoesNothing) {
    Widget* gridWidget = createWidget("Grid", canvas->transform(), {600, 600});
    auto* grid = gridWidget->gameObject()->addComponent<GridLayout>();
    grid->cellSize = {300, 100};
    LayoutElementCorrection* fix = image("wide", {1, 1}, true, gridWidget->transform());
    h.step(2);
    EXPECT_EQ(fix->getComponent<Widget>()->size(), Vec2(200, 100)) << "the grid gives the width asked for";
    grid->cellSize = {300, 60};
    h.step(2);
    EXPECT_EQ(fix->getComponent<Widget>()->size(), Vec2(120, 60)) << "a lower cell: asked again";

    Widget* bare = createWidget("Bare", canvas->transform(), {300, 100});
    auto* none = bare->gameObject()->addComponent<LayoutElementCorrection>();
    none->matchWidth = true;
    auto* unknown = image("missing", {300, 100}, true);
    h.step(2);
    EXPECT_EQ(bare->size(), Vec2(300, 100));
    EXPECT_EQ(unknown->getComponent<Widget>()->size(), Vec2(300, 100));
    EXPECT_LT(unknown->preferredWidth(), 0.0f);
}

} // namespace
