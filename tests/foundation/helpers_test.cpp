/*
 * Checks text formatting, rounding, word wrapping, URL escaping, Bezier curves and weighted random
 * picks. The cases pin behaviour at the edges: halves, negative numbers, zero widths, malformed
 * bytes, empty lists and zero weights. Almost all compare one call with a fixed result; the
 * weighted pick is tested both by statistics over many seeded draws and by fixed draw values.
 */
#include "foundation/composite_format.h"
#include "foundation/weighted.h"
#include "foundation/zx_utility.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CompositeFormat, Placeholders) {
    struct Case {
        std::string got;
        const char* want;
    };
    // A positive width pads on the left and a negative one on the right. Doubled braces give
    // literal ones, and a placeholder whose index has no argument stays in the text as it was.
    const Case cases[] = {
        {CompositeFormat("pauses = {0}", {3}), "pauses = 3"},
        {CompositeFormat("{1} {0}", {"a", "b"}), "b a"},
        {CompositeFormat("{0:0.00}s", {1.5f}), "1.50s"},
        {CompositeFormat("{0:N2}{1}", {1.5, "KB"}), "1.50KB"},
        {CompositeFormat("{0:N2}", {1024.0}), "1,024.00"},
        {CompositeFormat("{0:N0}", {-1234567}), "-1,234,567"},
        {CompositeFormat("{0}", {0.1f}), "0.1"},
        {CompositeFormat("{0}", {true}), "True"},
        {CompositeFormat("{{{0}}}", {5}), "{5}"},
        {CompositeFormat("{0,4}|{1,-3}|", {7, "x"}), "   7|x  |"},
        {CompositeFormat("{2}", {1}), "{2}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(ZXUtility, Rounding) {
    // 2.5 goes down to 2, and -2.7 gives -2 and not -3, so this is not rounding to the nearest for
    // negative values.
    EXPECT_EQ(ZXUtility::RoundFloatToInt(2.5f), 2);
    EXPECT_EQ(ZXUtility::RoundFloatToInt(2.6f), 3);
    EXPECT_EQ(ZXUtility::RoundFloatToInt(-2.7f), -2);
    EXPECT_EQ(ZXUtility::RoundUp(2.1f), 3);
    EXPECT_EQ(ZXUtility::RoundUp(2.0f), 2);
    // Goes down to a multiple: 25 gives 20, and even 9 gives 0.
    EXPECT_EQ(ZXUtility::RoundToNumber(25, 10), 20);
    EXPECT_EQ(ZXUtility::RoundToNumber(9, 10), 0);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Negative digits round
    // left of the point: -2 means hundreds.
    EXPECT_DOUBLE_EQ(ZXUtility::Round(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(ZXUtility::Round(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(ZXUtility::Round(1234.0, -2), 1200.0);
    EXPECT_THROW(ZXUtility::Round(1.0, 16), std::out_of_range);
}

TEST(ZXUtility, TextLayout) {
    // "aaa bbb" is exactly 7 wide and fits. Each wrapped line ends in a newline, the last one too,
    // but a width of 0 returns the text untouched.
    EXPECT_EQ(ZXUtility::WordWrap("aaa bbb ccc", 7), "aaa bbb\nccc\n");
    EXPECT_EQ(ZXUtility::WordWrap("abcdefghij", 4), "abcd\nefgh\nij\n");
    EXPECT_EQ(ZXUtility::WordWrap("a\n\nb", 5), "a\n\nb\n");
    EXPECT_EQ(ZXUtility::WordWrap("keep", 0), "keep");
    EXPECT_EQ(ZXUtility::ShortenName("Joe Bloggs", 20), "Joe Bloggs");
    // "Joe B." takes exactly the 6 characters allowed. With only 4 there is no room for an
    // initial, so the first name is cut.
    EXPECT_EQ(ZXUtility::ShortenName("Joe Bloggs", 6), "Joe B.");
    EXPECT_EQ(ZXUtility::ShortenName("Joseph Bloggs", 4), "Jose");
    EXPECT_EQ(ZXUtility::NumberWithCommas(1234567), "1,234,567");
}

TEST(ZXUtility, UrlEscape) {
    EXPECT_EQ(ZXUtility::URLEscape("a=x y&b=1"), "a=x%20y&b=1");
    EXPECT_EQ(ZXUtility::URLEscape("q=\xc3\xa9\"%"), "q=%C3%A9%22%25");
    engine::LogCapture capture;
    // The byte ff cannot occur in UTF-8, so the text comes back unchanged and the failure is
    // logged.
    EXPECT_EQ(ZXUtility::URLEscape("bad\xff"), "bad\xff");
    EXPECT_TRUE(capture.contains("ZXUtility.URLEscape Exception on URL [bad"));
    // A different function with other rules: a space becomes + and & is escaped too, while the
    // scheme and slashes stay.
    EXPECT_EQ(ZXSharedScripts::Utility::URLEscape("http://host/a b/c&d"), "http://host/a+b/c%26d");
}

TEST(ZXUtility, Bezier) {
    std::vector<engine::Vec3> one{{1, 2, 3}};
    EXPECT_EQ(ZXUtility::Bezier(one, 0.7f), engine::Vec3(1, 2, 3));
    std::vector<engine::Vec3> two{{0, 0, 0}, {10, 0, 0}};
    EXPECT_FLOAT_EQ(ZXUtility::Bezier(two, 0.25f).x, 2.5f);
    // t is held to 1, so 3.0 gives the end point.
    EXPECT_FLOAT_EQ(ZXUtility::Bezier(two, 3.0f).x, 10.0f);
    std::vector<engine::Vec3> three{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    // The weights at 0.5 are 0.25, 0.5 and 0.25, so y = 0.5 * 2 = 1: the curve does not reach the
    // middle point.
    EXPECT_FLOAT_EQ(ZXUtility::Bezier(three, 0.5f).y, 1.0f);
    EXPECT_EQ(ZXUtility::Bezier({}, 0.5f), engine::VEC3_ZERO);
}

struct Item : WeightedInterface {
    explicit Item(float c) : c(c) {}
    float Chance() const override { return c; }
    void SetChance(float v) override { c = v; }
    float c;
};

TEST(WeightedPick, ItemsOfWeightZeroAreNeverDrawn) {
    Item a(1), zero(0), c(3);
    std::vector<WeightedInterface*> list{&a, &zero, &c};
    // A fixed seed makes the counts the same on each run.
    engine::Random::seed(3);
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) {
        WeightedInterface* got = GetRandomFromWeightedList::GetRandomItem(list);
        counts[got == &a ? 0 : got == &zero ? 1 : 2]++;
    }
    EXPECT_EQ(counts[1], 0);
    // The first item has weight 1 of 1 + 0 + 3, a quarter, so about 1000 of 4000 draws; the
    // tolerance allows 120 either way.
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    // The walk itself: a draw at or past the total falls back to the last positive item, not a 0 one.
    Item trailingZero(0);
    std::vector<WeightedInterface*> withTail{&a, &c, &trailingZero};
    // The first item covers draws from 0 up to 1 and the second from 1 up to 4. A draw of exactly
    // 1 thus belongs to the second.
    EXPECT_EQ(GetRandomFromWeightedList::PickAt(withTail, 0.5f), &a);
    EXPECT_EQ(GetRandomFromWeightedList::PickAt(withTail, 1.0f), &c);
    EXPECT_EQ(GetRandomFromWeightedList::PickAt(withTail, 4.0f), &c);
    // No positive weight: the first; nothing: none.
    std::vector<WeightedInterface*> zeros{&zero, &trailingZero};
    EXPECT_EQ(GetRandomFromWeightedList::GetRandomItem(zeros), &zero);
    EXPECT_EQ(GetRandomFromWeightedList::GetRandomItem({}), nullptr);
}

} // namespace
