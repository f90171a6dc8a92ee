// Drawing the UI: batching that keeps overlaps in order, clipping, sliced and filled images, text
// placement and alpha, the sprite space, and a real frame through SDL's offscreen driver read back as PNG.
#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "engine/render/scene_render.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/sprite_space.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widget.h"

#include "tests/support/offscreen_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace engine;

namespace {

SpriteImage* addImage(Widget* w, const char* frame, Color color = Color::white(),
                      SpriteImageType type = SpriteImageType::Simple) {
    SpriteImage* image = w->gameObject()->addComponent<SpriteImage>();
    image->setAtlas(SpriteAtlas::defaultAtlas());
    image->setSpriteName(frame);
    image->type = type;
    w->setColor(color);
    return image;
}

Label* addLabel(Transform* parent, const char* text, Vec2 size, float fontSize = 32) {
    GameObject* go = GameObject::create("Label", parent);
    Label* l = go->addComponent<Label>();
    go->getComponent<Widget>()->setSize(size);
    l->setText(text);
    l->setFontSize(fontSize);
    return l;
}

Widget* at(Widget* w, float x, float y) {
    w->transform()->setLocalPosition({x, y, 0});
    return w;
}

// Headless: the null backend records which meshes the UI submitted; the canvas is one pixel per unit.
class UiDraw : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("ui_draw", [](Scene&) {});
        HarnessOptions o;
        o.screenWidth = 640;
        o.screenHeight = 1133;
        harness.reset(); // cases of a table start over on a fresh engine
        harness = std::make_unique<HeadlessHarness>(o);
        ASSERT_TRUE(harness->boot("ui_draw"));
        canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    }
    const std::vector<NullBackend::DrawRecord>& draw() {
        renderer.beginFrame(640, 1133);
        ui.render(renderer);
        renderer.endFrame();
        return static_cast<NullBackend&>(renderer.backend()).draws();
    }
    // Every vertex the UI submitted this frame.
    std::vector<Vertex> vertices() {
        std::vector<Vertex> all;
        for (const auto& d : draw())
            all.insert(all.end(), d.mesh->vertices().begin(), d.mesh->vertices().end());
        return all;
    }
    bool fromFont(const NullBackend::DrawRecord& d) {
        return d.material->mainTexture() == ui.glyphs(Font::defaultFont()).texture();
    }
    Transform* root() { return canvas->transform(); }

    std::unique_ptr<HeadlessHarness> harness;
    Canvas* canvas = nullptr;
    Renderer renderer{std::make_unique<NullBackend>()};
    UiRenderer ui;
};

TEST_F(UiDraw, BatchesShareCallsOnlyWhereNothingOverlapsOutOfOrder) {
    // A grid of captioned buttons interleaves atlas and font forty times yet needs two calls; a stack
    // of image, text, image, text, each over the last, needs all four in that order.
    struct Case {
        const char* name;
        bool stacked;
        std::vector<bool> fontOrder;
    };
    const Case cases[] = {{"grid", false, {false, true}}, {"stack", true, {false, true, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        addImage(createWidget("Panel", root(), {600, 1000}), "white", {0.2f, 0.2f, 0.3f, 1});
        const int count = c.stacked ? 2 : 40;
        for (int i = 0; i < count; ++i) {
            const float x = c.stacked ? 0.0f : -225.0f + 150.0f * static_cast<float>(i % 4);
            const float y =
                c.stacked ? 10.0f * static_cast<float>(i) : 450.0f - 90.0f * static_cast<float>(i / 4);
            Widget* b = at(createWidget("Button", root(), {140, 80}), x, y);
            addImage(b, "rounded_rect", {0.9f, 0.3f, 0.2f, 1}, SpriteImageType::Sliced);
            addLabel(b->transform(), "Go", {140, 80});
        }
        const auto& draws = draw();
        ASSERT_EQ(draws.size(), c.fontOrder.size());
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ(fromFont(draws[i]), c.fontOrder[i]) << "call " << i;
        EXPECT_EQ(renderer.stats().drawCalls, static_cast<int>(c.fontOrder.size()));
    }
}

TEST_F(UiDraw, ScrollViewsClipTheirChildrenWithMatchingTextureCoordinates) {
    Widget* view = createWidget("View", root(), {200, 200});
    view->setClipsChildren(true);
    // Half out on the right: x from 50 to 150 from the centre of a view reaching 100; one wholly outside.
    addImage(at(createWidget("Half", view->transform(), {100, 50}), 100, 0), "white");
    addImage(at(createWidget("Out", view->transform(), {50, 50}), 300, 0), "white");
    const std::vector<Vertex> vs = vertices();
    ASSERT_EQ(vs.size(), 4u);
    const UiRect uv = SpriteAtlas::defaultAtlas()->uv(*SpriteAtlas::defaultAtlas()->frame("white"));
    const float right = 320.0f + 100.0f;
    for (const Vertex& v : vs) {
        EXPECT_LE(v.position.x, right + 1e-3f);
        if (v.position.x > right - 1e-3f) {
            EXPECT_NEAR(v.uv.x, uv.min.x + uv.size.x * 0.5f, 1e-5f);
        }
    }
}

TEST_F(UiDraw, SlicedAndFilledImagesShapeTheirRectangle) {
    // The widget spans x 220..420 (centre 320); rounded_rect keeps 16-pixel borders.
    struct Case {
        const char* name;
        SpriteImageType type;
        FillMethod method;
        float fill;
        float width;
        std::vector<float> xs; // every distinct vertex x
    };
    const Case cases[] = {
        {"sliced", SpriteImageType::Sliced, FillMethod::Horizontal, 1, 200, {220, 236, 404, 420}},
        {"sliced narrower than its borders",
         SpriteImageType::Sliced,
         FillMethod::Horizontal,
         1,
         20,
         {310, 320, 330}},
        {"horizontal fill", SpriteImageType::Filled, FillMethod::Horizontal, 0.25f, 200, {220, 270}},
        {"radial fill, half", SpriteImageType::Filled, FillMethod::Radial360, 0.5f, 200, {320, 420}},
        {"empty fill", SpriteImageType::Filled, FillMethod::Horizontal, 0, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SpriteImage* image =
            addImage(createWidget("Image", root(), {c.width, 100}), "rounded_rect", Color::white(), c.type);
        image->fillMethod = c.method;
        image->setFillAmount(c.fill);
        std::vector<float> xs;
        for (const Vertex& v : vertices())
            if (std::none_of(xs.begin(), xs.end(),
                             [&](float x) { return std::abs(x - v.position.x) < 1e-3f; }))
                xs.push_back(v.position.x);
        std::sort(xs.begin(), xs.end());
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-3f);
    }
}

TEST_F(UiDraw, TextOverTextLandsOnTheSamePixelsAndAlphaMultipliesDown) {
    Widget* group = createWidget("Group", root(), {400, 100});
    group->setAlpha(0.5f);
    Label* word = addLabel(group->transform(), "WORD", {400, 100});
    Label* done = addLabel(group->transform(), "WO", {400, 100});
    word->setAlignment(TextAlign::MiddleLeft);
    done->setAlignment(TextAlign::MiddleLeft);
    done->setColor({1, 1, 1, 0.5f});
    const auto& draws = draw();
    ASSERT_EQ(draws.size(), 1u); // same font, overlapping: one call, in order
    const std::vector<Vertex>& vs = draws[0].mesh->vertices();
    ASSERT_EQ(vs.size(), 6u * 4u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(vs[16 + i].position, vs[i].position);
        EXPECT_EQ(vs[16 + i].uv, vs[i].uv);
    }
    EXPECT_FLOAT_EQ(vs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(vs[16].color.a, 0.25f);
    group->setAlpha(0.0f);
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDraw, RotationsTurnWhatIsDrawnAboutThePivot) {
    // A tutorial arrow turned a quarter anticlockwise, and a child of it 100 units to its right, which
    // goes round with it to 100 units above.
    Widget* arrow = createWidget("Arrow", root(), {100, 20});
    arrow->transform()->setLocalEulerAngles({0, 0, 90});
    addImage(arrow, "white");
    addImage(at(createWidget("Tip", arrow->transform(), {10, 10}), 100, 0), "white");
    const std::vector<Vertex> vs = vertices();
    ASSERT_EQ(vs.size(), 8u);
    const Vec2 c(320, 566.5f);
    Vec2 lo(1e9f), hi(-1e9f), tip(0.0f);
    for (size_t i = 0; i < 4; ++i) {
        lo = glm::min(lo, Vec2(vs[i].position) - c);
        hi = glm::max(hi, Vec2(vs[i].position) - c);
        tip += (Vec2(vs[4 + i].position) - c) * 0.25f;
    }
    EXPECT_NEAR(lo.x, -10, 1e-3f);
    EXPECT_NEAR(hi.x, 10, 1e-3f);
    EXPECT_NEAR(lo.y, -50, 1e-3f);
    EXPECT_NEAR(hi.y, 50, 1e-3f);
    EXPECT_NEAR(tip.x, 0, 1e-3f);
    EXPECT_NEAR(tip.y, 100, 1e-3f);
}

TEST_F(UiDraw, SpriteSpaceUnitsAreAHundredDesignUnits) {
    GameObject* space = GameObject::create("Sprites", root());
    SpriteSpace* ss = space->addComponent<SpriteSpace>();
    // A page 2.8 units right of the centre, the size of a 64-pixel frame; and a text mesh of 0.32 units
    // beside a label of 32 design units: they must draw the same glyphs at the same size.
    Widget* page = at(createWidget("Page", space->transform(), {0.64f, 0.64f}), 2.8f, 0);
    const UiRect r = page->screenRect();
    EXPECT_NEAR(r.center().x, 320.0f + 280.0f, 1e-3f);
    EXPECT_NEAR(r.size.x, 64.0f, 1e-3f);
    EXPECT_NEAR(ss->screenToLocal({600, 566.5f}).x, 2.8f, 1e-4f);
    EXPECT_NEAR(ss->localToScreen({2.8f, 0}).x, 600.0f, 1e-3f);
    Widget* iconWidget = createWidget("Icon", space->transform(), {1, 1});
    SpriteImage* icon = addImage(iconWidget, "circle");
    icon->setNativeSize();
    EXPECT_FLOAT_EQ(iconWidget->size().x,
                    static_cast<float>(icon->frame()->width) * SpriteSpace::UNITS_PER_PIXEL);
    iconWidget->gameObject()->setActive(false);

    Label* mesh = addLabel(space->transform(), "Tap", {2, 0.5f}, 0.32f);
    Label* label = addLabel(root(), "Tap", {200, 50}, 32);
    at(mesh->getComponent<Widget>(), 0, 2);
    at(label->getComponent<Widget>(), 0, 200);
    const auto& draws = draw();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex>& vs = draws[0].mesh->vertices();
    ASSERT_EQ(vs.size(), 24u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(vs[i].position.x, vs[12 + i].position.x, 1e-3f);
        EXPECT_NEAR(vs[i].position.y, vs[12 + i].position.y, 1e-3f);
        EXPECT_EQ(vs[i].uv, vs[12 + i].uv);
    }
}

TEST(UiGlyphAtlas, GrowingKeepsTheGlyphsBakedBefore) {
    std::shared_ptr<Font> font = Font::defaultFont();
    ASSERT_TRUE(font);
    GlyphAtlas atlas(font);
    const auto ink = [&](const Glyph& g) {
        // Texel places count from the top left; the texture's rows run bottom up.
        long sum = 0;
        const int size = atlas.size();
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                sum +=
                    atlas.texture()->pixels()[(static_cast<size_t>(size - 1 - y) * static_cast<size_t>(size) +
                                               static_cast<size_t>(x)) *
                                                  4 +
                                              3];
        return sum;
    };
    const Glyph a = *atlas.glyph('A', 40);
    const long before = ink(a);
    EXPECT_GT(before, 0);
    for (uint32_t cp = 'B'; atlas.size() == GlyphAtlas::START_SIZE && cp < 'z'; ++cp)
        atlas.glyph(cp, 200);
    ASSERT_GT(atlas.size(), GlyphAtlas::START_SIZE);
    const Glyph* again = atlas.glyph('A', 40);
    EXPECT_EQ(again->x, a.x);
    EXPECT_EQ(again->y, a.y);
    EXPECT_EQ(ink(*again), before);
    EXPECT_EQ(atlas.generation(), 0);
}

// ---- a real frame ----

struct Rgba {
    int r, g, b, a;
};

class UiOffscreen : public ::testing::Test {
protected:
    Engine engine;
    Graphics graphics;
    std::shared_ptr<Texture> image;
    const Color background{0.1f, 0.15f, 0.2f, 1};

    void open(int width, int height) {
        if (!testsupport::openOffscreen(graphics, width, height))
            GTEST_SKIP() << "no OpenGL context on this machine";
        Camera* cam = GameObject::create("Main Camera")->addComponent<Camera>();
        cam->clearFlags = ClearFlags::SolidColor;
        cam->backgroundColor = background;
    }
    // One frame through the loop, in the order the game runs the systems, saved and read back.
    const UiRenderer& drawFrame(const char* name) {
        const UiRenderer& ui = testsupport::addDrawing(engine, graphics);
        engine.stepFrames(1);
        image = testsupport::savePicture(graphics, "ui_render_test", name);
        return ui;
    }
    Rgba pixel(Vec2 p) const {
        const uint8_t* px = testsupport::pixelBytes(*image, p);
        return {px[0], px[1], px[2], px[3]};
    }
    static bool near(Rgba p, Color c, int tolerance = 3) {
        return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
               std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
               std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
    }
};

TEST_F(UiOffscreen, PanelButtonLabelAndSliderOverTheScene) {
    const Color panelColor{0.3f, 0.35f, 0.6f, 1}, buttonColor{0.9f, 0.4f, 0.1f, 1},
        track{0.5f, 0.5f, 0.5f, 1}, fillColor{0.2f, 0.8f, 0.3f, 1};
    open(360, 640);

    Transform* root = GameObject::create("Canvas")->addComponent<Canvas>()->transform();
    addImage(createWidget("Panel", root, {500, 800}), "rounded_rect", panelColor, SpriteImageType::Sliced);
    Widget* button = at(createWidget("Button", root, {360, 160}), 0, 150);
    addImage(button, "rounded_rect", buttonColor, SpriteImageType::Sliced);
    Label* caption = addLabel(button->transform(), "Play", {360, 70}, 56);
    caption->getComponent<Widget>()->setAnchor(Anchor::Top);
    at(caption->getComponent<Widget>(), 0, -35);
    Widget* slider = at(createWidget("Slider", root, {400, 40}), 0, -200);
    addImage(slider, "white", track);
    Widget* fill = createWidget("Fill", slider->transform(), {400, 40});
    addImage(fill, "white", fillColor, SpriteImageType::Filled)->setFillAmount(0.5f);
    addImage(at(createWidget("Handle", slider->transform(), {60, 60}), 0, 0), "circle", Color::white());

    const UiRenderer& ui = drawFrame("screen");
    ASSERT_TRUE(image);
    EXPECT_EQ(ui.stats().batches, 2);

    EXPECT_TRUE(near(pixel({5, 5}), background));
    EXPECT_TRUE(near(pixel(button->screenRect().center()), buttonColor));
    EXPECT_TRUE(near(pixel({180, 160}), panelColor));
    const UiRect bar = slider->screenRect();
    EXPECT_TRUE(near(pixel({bar.min.x + bar.size.x * 0.1f, bar.center().y}), fillColor));
    EXPECT_TRUE(near(pixel({bar.min.x + bar.size.x * 0.9f, bar.center().y}), track));
    EXPECT_TRUE(near(pixel(bar.center()), Color::white()));
    // Text: white pixels inside the caption, the button's colour between the letters.
    const UiRect text = caption->getComponent<Widget>()->screenRect();
    int ink = 0, paper = 0;
    for (int y = static_cast<int>(text.min.y); y < static_cast<int>(text.max().y); ++y)
        for (int x = static_cast<int>(text.min.x); x < static_cast<int>(text.max().x); ++x) {
            const Rgba p = pixel({static_cast<float>(x), static_cast<float>(y)});
            ink += near(p, Color::white(), 10) ? 1 : 0;
            paper += near(p, buttonColor) ? 1 : 0;
        }
    EXPECT_GT(ink, 100);
    EXPECT_GT(paper, ink);
}

TEST_F(UiOffscreen, SpritePagesAtTheirWorldSpacingShowTheirNeighboursAtTheEdges) {
    // A pager's pages 2.8 units apart on a 640 by 960 shaped screen: the middle one whole, a part of each
    // neighbour at the edges, the background in the gaps; a text mesh on the middle page.
    open(360, 540);
    const Color pageColors[3] = {{0.8f, 0.2f, 0.3f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1}};
    Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    GameObject* layer =
        GameObject::create("Layer", GameObject::create("Sprites", canvas->transform())->transform());
    layer->transform()->parent()->gameObject()->addComponent<SpriteSpace>();
    for (int i = 0; i < 3; ++i) {
        Widget* page =
            at(createWidget("Page", layer->transform(), {2.4f, 3.2f}), 2.8f * static_cast<float>(i - 1), 0);
        addImage(page, "rounded_rect", pageColors[i], SpriteImageType::Sliced);
    }
    addLabel(layer->transform(), "Page", {2.4f, 0.6f}, 0.4f);
    drawFrame("pages");
    ASSERT_TRUE(image);
    const auto screenX = [&](float designX) { return canvas->canvasToScreen({designX, 0}).x; };
    const float y = canvas->canvasToScreen({0, -100}).y;
    EXPECT_TRUE(near(pixel({screenX(0), y}), pageColors[1]));
    // Sliced borders stay their 16 frame pixels: the page is square to within them of its corners.
    EXPECT_TRUE(near(pixel(canvas->canvasToScreen({-105, 145})), pageColors[1]));
    EXPECT_TRUE(near(pixel({screenX(140), y}), background));
    EXPECT_TRUE(near(pixel({screenX(-140), y}), background));
    EXPECT_TRUE(near(pixel({screenX(300), y}), pageColors[2]));
    EXPECT_TRUE(near(pixel({screenX(-300), y}), pageColors[0]));
}

} // namespace

namespace {

// The pointer's answer at a point: the widget a press reaches first, or null.
Widget* reachedAt(Vec2 p) {
    UiEvents events;
    return events.raycast(p);
}

} // namespace

TEST_F(UiOffscreen, WhatAPressReachesFirstIsWhatIsDrawnOnTop) {
    // Overlapping solid rectangles of two atlases, at several depths, nested, on canvases of lower, equal
    // and higher sort orders, one of them persistent and one enabled again after the others: at every point
    // the colour drawn is the colour of the widget the hit test finds.
    open(360, 640);
    auto second = std::make_shared<SpriteAtlas>("second", 8, 8);
    Image pixels;
    pixels.width = pixels.height = 8;
    pixels.pixels.assign(8 * 8 * 4, 255);
    ASSERT_TRUE(second->setPixels(std::move(pixels)));
    second->addFrame({"white", 0, 0, 8, 8});

    struct CanvasCase {
        const char* name;
        int sortOrder;
        bool persistent;
    };
    const CanvasCase canvases[] = {
        {"A", 0, false}, {"Over", 3, true}, {"Under", -1, false}, {"B", 0, false}, {"C", 0, true}};
    std::vector<Widget*> widgets;
    GameObject* reEnabled = nullptr;
    uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    int index = 0;
    for (const CanvasCase& cc : canvases) {
        GameObject* o = GameObject::create(cc.name);
        Canvas* canvas = o->addComponent<Canvas>();
        canvas->setSortOrder(cc.sortOrder);
        if (cc.persistent) dontDestroyOnLoad(o);
        if (std::string_view(cc.name) == "A") reEnabled = o;
        Widget* previous = nullptr;
        for (int i = 0; i < 7; ++i, ++index) {
            Transform* parent = previous && next(3) == 0 ? previous->transform() : o->transform();
            Widget* w =
                at(createWidget("W" + std::to_string(index), parent,
                                {static_cast<float>(120 + next(260)), static_cast<float>(120 + next(500))}),
                   static_cast<float>(next(300) - 150), static_cast<float>(next(800) - 400));
            w->setDepth(next(4) - 1);
            const Color colour{static_cast<float>(40 + (index * 53) % 200) / 255.0f,
                               static_cast<float>(40 + (index * 97) % 200) / 255.0f,
                               static_cast<float>(40 + (index * 31) % 200) / 255.0f, 1};
            SpriteImage* image = addImage(w, "white", colour);
            if (next(2) == 0) image->setAtlas(second);
            widgets.push_back(w);
            previous = w;
        }
    }
    // Enabled again last: on top of B and C, its equals in sort order, though made before them.
    reEnabled->setActive(false);
    reEnabled->setActive(true);

    drawFrame("reach_order");
    ASSERT_TRUE(image);
    int checked = 0, wrong = 0;
    for (float y = 4; y < 640; y += 9)
        for (float x = 4; x < 360; x += 9) {
            const Vec2 p{x, y};
            // Edge pixels blend two colours: only points clear of every edge are judged.
            bool nearEdge = false;
            for (const Widget* w : widgets) {
                const UiRect r = w->screenRect();
                const bool insideX =
                    x > r.min.x - 2 && x<r.max().x + 2, insideY = y> r.min.y - 2 && y < r.max().y + 2;
                if ((insideY && (std::abs(x - r.min.x) < 2 || std::abs(x - r.max().x) < 2)) ||
                    (insideX && (std::abs(y - r.min.y) < 2 || std::abs(y - r.max().y) < 2)))
                    nearEdge = true;
            }
            if (nearEdge) continue;
            const Widget* top = reachedAt(p);
            const Color expected = top ? top->color() : background;
            ++checked;
            if (!near(pixel(p), expected)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") the press reaches "
                                  << (top ? objectPath(top->gameObject()) : std::string("nothing"))
                                  << " but another colour is drawn";
            }
        }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0);
}
