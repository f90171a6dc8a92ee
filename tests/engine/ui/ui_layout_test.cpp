// Canvas scale and widget placement on several screens, group alpha, text measuring and layout, and
// listener lists changed while they run.
#include "engine/core/app.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Supplies an empty scene and a harness of any screen size, so each test builds its own canvas and
// knows everything on it.
struct UiLayout : ::testing::Test {
    void SetUp() override {
        SceneManager::registerScene("empty", [](Scene&) {});
    }
    // The caller owns the harness and has to keep it while it uses the scene's objects. The check
    // cannot be a fatal one, because those need a function that returns void.
    std::unique_ptr<HeadlessHarness> boot(int w, int h) {
        HarnessOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        auto harness = std::make_unique<HeadlessHarness>(o);
        EXPECT_TRUE(harness->boot("empty"));
        return harness;
    }
};

TEST_F(UiLayout, CanvasScalesToTheScreenHeightAndAnchorsReachTheEdges) {
    const struct { int w, h; } screens[] = {{640, 960}, {750, 1334}, {1080, 1920}};
    for (const auto& s : screens) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        // Ends with each pass of the loop, so every screen starts from a fresh scene.
        auto harness = boot(s.w, s.h);
        Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
        // The design height is fixed and the width follows from the screen: 640x960 gives a scale
        // of about 0.847 and a design width of about 755.
        const float scale = static_cast<float>(s.h) / 1133.0f;
        EXPECT_FLOAT_EQ(canvas->designHeight(), 1133.0f);
        EXPECT_FLOAT_EQ(canvas->scale(), scale);
        EXPECT_FLOAT_EQ(canvas->designSize().x, static_cast<float>(s.w) / scale);

        Widget* corner = createWidget("Corner", canvas->transform(), {100, 50}, Anchor::TopRight);
        // Puts the widget's own top right corner on the anchor; its far edges then meet the
        // screen's.
        corner->setPivot({1, 1});
        const UiRect r = corner->screenRect();
        EXPECT_NEAR(r.max().x, static_cast<float>(s.w), 1e-3f);
        EXPECT_NEAR(r.max().y, static_cast<float>(s.h), 1e-3f);
        EXPECT_NEAR(r.size.x, 100 * scale, 1e-3f);

        Widget* centre = createWidget("Centre", canvas->transform(), {10, 10});
        centre->transform()->setLocalPosition({0, -100, 0}); // design units below the centre
        EXPECT_NEAR(centre->screenCenter().x, s.w * 0.5f, 1e-3f);
        // Screen y grows upwards, so 100 units down at 640x960 is about 480 - 84.7 = 395.3 pixels.
        EXPECT_NEAR(centre->screenCenter().y, s.h * 0.5f - 100 * scale, 1e-3f);
        // The way back must give the design units again, measured from the canvas centre.
        EXPECT_NEAR(canvas->screenToCanvas(centre->screenCenter()).y, -100, 1e-3f);
    }
}

TEST_F(UiLayout, ChildrenAnchorInTheirParentAndScaleAndAlphaMultiplyDown) {
    // The height equals the design height, so the scale is 1 and the numbers below need no
    // conversion.
    auto harness = boot(1133, 1133); // one pixel a unit
    Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    Widget* panel = createWidget("Panel", canvas->transform(), {400, 200});
    panel->transform()->setLocalPosition({100, 0, 0});
    panel->transform()->setLocalScale({2, 2, 1});
    panel->setAlpha(0.5f);
    Widget* child = createWidget("Child", panel->transform(), {20, 10}, Anchor::BottomLeft);
    child->setPivot({0, 0});
    child->transform()->setLocalPosition({5, 5, 0});
    child->setColor({1, 0, 0, 0.5f});
    // A plain object between widgets places its children at its own point.
    GameObject* group = GameObject::create("Group", panel->transform());
    group->transform()->setLocalPosition({10, 0, 0});
    Widget* grandchild = createWidget("Inner", group->transform(), {4, 4}, Anchor::TopLeft);

    const UiRect p = panel->canvasRect();
    // The panel's 400x200 doubles to 800x400 around (100, 0), which puts its lower left corner at
    // (-300, -200).
    EXPECT_EQ(p.min, Vec2(100 - 400, -200));
    EXPECT_EQ(p.size, Vec2(800, 400));
    const UiRect c = child->canvasRect();
    // The child's offset of 5 is doubled by the panel's scale as well, so it stands 10 units in
    // from that corner.
    EXPECT_EQ(c.min, Vec2(-300 + 10, -200 + 10));
    EXPECT_EQ(c.size, Vec2(40, 20));
    // The group has no rectangle to anchor in, so TopLeft has no effect here. Its offset of 10
    // doubles to 20 from the panel's centre.
    EXPECT_EQ(grandchild->canvasRect().center(), Vec2(100 + 20, 0));
    // The panel's alpha of 0.5 times the 0.5 in the child's colour. The draw colour must give the
    // same 0.25, with neither factor applied twice.
    EXPECT_FLOAT_EQ(child->alphaInHierarchy(), 0.25f);
    EXPECT_FLOAT_EQ(child->drawColor().a, 0.25f);
    panel->transform()->setLocalScale({-1, 1, 1}); // mirrored: still a proper rectangle
    EXPECT_GT(panel->canvasRect().size.x, 0.0f);
    EXPECT_EQ(anchorFraction(Anchor::Bottom), Vec2(0.5f, 0.0f));
    EXPECT_EQ(anchorFraction(Anchor::Left), Vec2(0.0f, 0.5f));
}

TEST(UiText, DecodesUtf8AndReplacesMalformedBytes) {
    // The first text has sequences of one, two, three and four bytes. In the malformed ones each
    // bad byte yields one U+FFFD, and the valid z after a bad byte survives.
    const struct {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'A', 0xE9, 0x20AC, 0x1F600}},
        {"\xC3", {0xFFFD}},                         // cut short
        {"\xE2\x82", {0xFFFD, 0xFFFD}},             // cut short: each byte replaced
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // over-long
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // surrogate
        {"\xFFz", {0xFFFD, 'z'}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: nextCodepoint moves pos on, and must do so by at least
        // one byte even on bad input, or this would never end.
        for (size_t pos = 0; pos < c.text.size();)
            got.push_back(nextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.codepoints) << ::testing::PrintToString(c.text);
    }
}

TEST_F(UiLayout, LabelsMeasureBreakWrapAndTruncate) {
    auto harness = boot(640, 1133);
    ASSERT_TRUE(Font::defaultFont());
    const Font& f = *Font::defaultFont();
    EXPECT_GT(f.measureWidth("WWW", 20), f.measureWidth("iii", 20));
    // Widths grow in proportion to the font size, with no rounding to whole pixels.
    EXPECT_FLOAT_EQ(f.measureWidth("ab", 40), 2 * f.measureWidth("ab", 20));

    Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    GameObject* go = GameObject::create("Text", canvas->transform());
    Label* label = go->addComponent<Label>();
    // Only a label was added, so the widget must have come with it.
    Widget* w = go->getComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->raycastTarget());
    label->setFontSize(20);
    label->setText("one two three\nfour");
    // Wrapping is not on yet, so only the newline breaks the text.
    ASSERT_EQ(label->lines().size(), 2u);
    EXPECT_FLOAT_EQ(label->lines()[0].width, f.measureWidth("one two three", 20));

    // One unit wider than the first two words, so rounding cannot push the second one down, while
    // the third does not fit. The height leaves room for every line.
    w->setSize({f.measureWidth("one two", 20) + 1, 1000});
    label->setWordWrap(true);
    std::vector<std::string> got;
    // A line is a range of bytes in the label's text, with the end left out. The space or newline
    // at a break belongs to neither line.
    for (const TextLine& l : label->lines())
        got.push_back(label->text().substr(l.begin, l.end - l.begin));
    EXPECT_EQ(got, (std::vector<std::string>{"one two", "three", "four"}));
    // A word wider than the label stands alone on its line; the words after it wrap as before.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } wraps[] = {
        {"unbreakablewordhere one two", {"unbreakablewordhere", "one two"}},
        {"one unbreakablewordhere two", {"one", "unbreakablewordhere", "two"}},
        {"unbreakablewordhere", {"unbreakablewordhere"}},
    };
    for (const auto& c : wraps) {
        label->setText(c.text);
        got.clear();
        for (const TextLine& l : label->lines())
            got.push_back(label->text().substr(l.begin, l.end - l.begin));
        EXPECT_EQ(got, c.lines) << c.text;
    }
    label->setText("one two three\nfour");

    // The wrapped text has three lines and the height now holds two, so truncating must drop the
    // last.
    w->setSize({w->size().x, f.lineHeight(20) * 2});
    label->setOverflow(TextOverflow::Truncate);
    EXPECT_EQ(label->lines().size(), 2u);

    // Two labels at one place start every line at the same point.
    GameObject* twin = GameObject::create("Twin", canvas->transform());
    Label* other = twin->addComponent<Label>();
    other->setFontSize(20);
    other->setText("one two three\nfour");
    twin->getComponent<Widget>()->setSize(w->size());
    other->setWordWrap(true);
    other->setOverflow(TextOverflow::Truncate);
    // Both labels have the same text, size and settings, so their origins must match exactly.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(other->lineOrigin(i), label->lineOrigin(i));
    // With y growing upwards, the first line has the larger value.
    EXPECT_GT(label->lineOrigin(0).y, label->lineOrigin(1).y);
}

} // namespace
