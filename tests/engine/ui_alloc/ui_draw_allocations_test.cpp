// Drawing a warm UI makes no heap allocation, also while widgets move, gauges fill, texts change among
// strings already shown and a scroll view clips what it holds.
#include "engine/testing/headless_harness.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

using namespace engine;

namespace {

TEST(UiDrawAllocations, WarmFramesAllocateNothing) {
    SceneManager::registerScene("ui_alloc", [](Scene&) {});
    HeadlessHarness harness;
    ASSERT_TRUE(harness.boot("ui_alloc"));
    Transform* root = GameObject::create("Canvas")->addComponent<Canvas>()->transform();
    const auto image = [](Widget* w, SpriteImageType type) {
        SpriteImage* s = w->gameObject()->addComponent<SpriteImage>();
        s->setAtlas(SpriteAtlas::defaultAtlas());
        s->setSpriteName("rounded_rect");
        s->type = type;
        return s;
    };
    image(createWidget("Panel", root, {600, 1000}), SpriteImageType::Sliced);
    Widget* view = createWidget("View", root, {400, 300});
    // The view is 300 high, so it shows y from -150 to 150 around its centre. The buttons start at
    // -200, -120 and so on up to 680: some lie inside, some outside, and the drift carries some
    // across an edge.
    view->setClipsChildren(true);
    std::vector<Widget*> moving;
    std::vector<Label*> labels;
    for (int i = 0; i < 12; ++i) {
        Widget* b = createWidget("Button", view->transform(), {150, 60});
        b->transform()->setLocalPosition({0, 80.0f * static_cast<float>(i) - 200.0f, 0});
        image(b, SpriteImageType::Sliced);
        Label* l = GameObject::create("Caption", b->transform())->addComponent<Label>();
        l->setText("0");
        moving.push_back(b);
        labels.push_back(l);
    }
    SpriteImage* gauge = image(createWidget("Gauge", root, {200, 200}), SpriteImageType::Filled);
    gauge->fillMethod = FillMethod::Radial360;

    Renderer renderer(std::make_unique<NullBackend>());
    UiRenderer ui;
    // One frame of changes and drawing. The drift, texts and fill amounts all repeat with f, so
    // later frames ask for nothing that earlier ones have not shown.
    const auto frame = [&](int f) {
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->transform()->setLocalPosition(
                {0, 80.0f * static_cast<float>(i) - 200.0f + static_cast<float>(f % 50), 0});
        labels[static_cast<size_t>(f) % labels.size()]->setText(f % 2 ? "12" : "34");
        gauge->setFillAmount(static_cast<float>(f % 10) / 10.0f);
        renderer.beginFrame(640, 1136);
        ui.render(renderer);
        renderer.endFrame();
    };
    // Sixty warm-up frames cover all 50 offsets, all 10 fill amounts and a text change on each of
    // the 12 labels, so buffers and caches can reach their full size.
    for (int f = 0; f < 60; ++f)
        frame(f);
    const long before = g_allocations.load();
    for (int f = 60; f < 160; ++f)
        frame(f);
    // Compares a difference, because building the scene and warming up may allocate.
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Keeps the test from passing merely because nothing was drawn.
    EXPECT_GE(renderer.stats().drawCalls, 2);
}

} // namespace
