// The house-ad list's reading, merge and rotation, without a server.
#include "platform/zx_house_ad.h"

#include "engine/core/log.h"
#include "engine/data/image.h"
#include "engine/ui/sprite_atlas.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given entries in a container element, so each test writes only its ad elements. A
// failed parse is recorded as a failure and then read as an empty list, so a test that goes on to
// assert the size stops there instead of indexing entries that do not exist.
std::vector<HouseAdPtr> Read(const std::string& body) {
    auto list = house_ads::ParseList("<container slotid=\"main\">" + body + "</container>");
    EXPECT_TRUE(list.has_value());
    return list.value_or(std::vector<HouseAdPtr>{});
}

// Fills in every attribute with a readable value, so a test's outcome turns only on the slot and
// time it passes. Ad("bad_time", "soon") is refused for its time alone.
std::string Ad(const std::string& slot, const std::string& time, const std::string& extra = {}) {
    return "<ad slotid=\"" + slot + "\" updatetime=\"" + time + "\" adurl=\"com.example." + slot +
           "\" imgurl=\"http://x/a.png\" hd=\"false\" x=\"0\" y=\"0\" active=\"1\" " + extra + "/>";
}

} // namespace

TEST(HouseAdList, ReadsAttributesAsTheServerWritesThem) {
    const auto list =
        Read("<ad slotid=\"s\" updatetime=\"\" adurl=\"com.a.b\" imgurl=\"http://i\" hd=\"True\" "
             "x=\"0.5\" y=\"\" active=\"true\"/>"
             "<ad slotid=\"t\" updatetime=\"7\" adurl=\"\" imgurl=\"\" hd=\"true\" x=\"1\" "
             "y=\"-1.25\" active=\"1\"/>");
    // Both entries must survive: the empty updatetime and y of the first count as unset, not as
    // faults that would drop the entry.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->updateTime, 0);
    EXPECT_FALSE(list[0]->HD);     // only exactly "true"
    EXPECT_FALSE(list[0]->active); // only exactly "1"
    EXPECT_FLOAT_EQ(list[0]->x, 0.5f);
    EXPECT_TRUE(list[1]->HD);
    EXPECT_TRUE(list[1]->active);
    EXPECT_FLOAT_EQ(list[1]->y, -1.25f);
}

TEST(HouseAdList, BadEntriesAreSkippedAndTheRestKept) {
    engine::LogCapture log;
    // Five entries with three bad ones between the good: a time that is no number, an entry
    // without a slotid, and an x that is no number. Each costs one warning, and a and b keep their
    // order.
    const auto list = Read(Ad("a", "1") + Ad("bad_time", "soon") + "<ad updatetime=\"3\"/>" +
                           "<ad slotid=\"bad_x\" updatetime=\"4\" x=\"left\"/>" + Ad("b", "2"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->slotId, "a");
    EXPECT_EQ(list[1]->slotId, "b");
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3u);
}

TEST(HouseAdList, BrokenDocumentsAreNoListAndEmptyOnesAnEmptyList) {
    for (const char* text : {"", "<container><ad slotid=\"a\"", "<<malformed>> {\"fR\": [", "not xml"})
        EXPECT_FALSE(house_ads::ParseList(text).has_value()) << text;
    // An empty container still gives a value, which lets a caller tell a list without adverts from
    // a document that could not be read.
    const auto empty = house_ads::ParseList("<container slotid=\"main\"/>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(HouseAdList, MergeKeepsReplacesInPlaceAndAppends) {
    std::vector<HouseAdPtr> list = Read(Ad("a", "1") + Ad("b", "1"));
    // A one-pixel atlas plays the part of a picture already loaded. Holding the old pointer in
    // keptA makes the later check one of identity, so an equal copy that had lost its picture
    // would fail.
    list[0]->image = std::make_shared<engine::SpriteAtlas>("x", 1, 1);
    const HouseAdPtr keptA = list[0];
    house_ads::Merge(list, Read(Ad("a", "1") + Ad("b", "2") + Ad("c", "1")));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], keptA); // same slot and time: the old entry and its picture
    EXPECT_EQ(list[1]->updateTime, 2);
    EXPECT_EQ(list[2]->slotId, "c");
    // An advert that a newer list no longer holds stays for the run.
    house_ads::Merge(list, Read(Ad("c", "1")));
    EXPECT_EQ(list.size(), 3u);
    // Two entries of one slot in one document: the later one is kept.
    std::vector<HouseAdPtr> fresh;
    house_ads::Merge(fresh, Read(Ad("s", "100") + Ad("s", "300")));
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]->updateTime, 300);
}

TEST(HouseAdList, RotationRunsBackwardsThroughTheListWithOneCursorPerType) {
    // The cursors are static and outlive a slot, so they are reset here and again at the end.
    // Without that, the expected order would depend on which tests ran before.
    ZXHouseAdSlot::ResetStatics();
    ZXHouseAdSlot slot;
    for (const auto& ad : Read(Ad("a", "1") + Ad("b", "1") + Ad("c", "1")))
        slot.AddAdvert(ad);
    slot.Reverse();
    std::string order;
    for (int i = 0; i < 4; ++i)
        order += slot.GetNextAdvert(AdvertType::Small)->slotId;
    EXPECT_EQ(order, "cbac");
    EXPECT_EQ(slot.GetNextAdvert(AdvertType::FullScreen)->slotId, "c");
    ZXHouseAdSlot other;
    for (const auto& ad : Read(Ad("x", "1") + Ad("y", "1") + Ad("z", "1")))
        other.AddAdvert(ad);
    // Four Small picks from three adverts used the indices 0, 1, 2, 0 and left the cursor at 1,
    // and the FullScreen pick did not move it. This slot was never reversed, so index 1 is y.
    EXPECT_EQ(other.GetNextAdvert(AdvertType::Small)->slotId, "y"); // the shared cursor stood at 1
    engine::LogCapture log;
    EXPECT_EQ(ZXHouseAdSlot{}.GetNextAdvert(AdvertType::Small), nullptr);
    EXPECT_EQ(other.GetNextAdvert(AdvertType::Inactive), nullptr);
    ZXHouseAdSlot::ResetStatics();
}

TEST(HouseAdList, PicturesOfTwentyPixelsOrLessOrNotPicturesAreRefused) {
    // One side at the limit is enough for refusal: this picture is 40 high but only 20 wide. The
    // 21 by 21 one passes with a single pixel to spare on both sides. The buffers hold four bytes
    // a pixel.
    engine::Image tall{20, 40, engine::Bytes(20 * 40 * 4, 255)};
    engine::Image fine{21, 21, engine::Bytes(21 * 21 * 4, 255)};
    const auto tallPng = engine::encodePng(tall), finePng = engine::encodePng(fine);
    ASSERT_TRUE(tallPng && finePng);
    EXPECT_EQ(house_ads::DecodeImage(*tallPng), nullptr);
    EXPECT_NE(house_ads::DecodeImage(*finePng), nullptr);
    const std::string text = "not a picture";
    EXPECT_EQ(house_ads::DecodeImage(std::vector<std::uint8_t>(text.begin(), text.end())), nullptr);
}
