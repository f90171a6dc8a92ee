/*
 * Checks a mixed set of helpers: colour and text conversion, maths, device lookup, JSON and XML
 * storage, and shared textures. Most are plain calls compared with fixed results. The rest depend
 * on state outside the call, namely the random generator, a file on disk and the texture cache, so
 * those tests read or clear that state around the calls. One small Item type carries the data
 * through both the JSON and the XML forms.
 */
#include "foundation/device_profiles.h"
#include "foundation/extensions.h"
#include "foundation/json_helper.h"
#include "foundation/smart_assets.h"
#include "foundation/xml_serializer.h"
#include "foundation/zx_maths.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(ColorExtension, HexTexts) {
    // Alpha 80 is 128 of 255, about 0.502. Six digits leave alpha at 1.
    engine::Color c = ColorExtension::Hex("FF000080");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(ColorExtension::Hex("00ff00").g, 1.0f);
    EXPECT_FLOAT_EQ(ColorExtension::Hex("00ff00").a, 1.0f);
    engine::LogCapture capture;
    // Three digits are both the wrong length and an odd count, so both messages are logged and
    // white comes back.
    EXPECT_EQ(ColorExtension::Hex("F00"), engine::Color::white());
    EXPECT_TRUE(capture.contains("hex length: 3"));
    EXPECT_TRUE(capture.contains("hex % 2 == 1"));
    EXPECT_EQ(ColorExtension::Hex("GG0000"), engine::Color::white()); // no crash on a bad digit
}

TEST(IListExtension, RandomAndShuffle) {
    std::vector<int> empty;
    EXPECT_EQ(IListExtension::GetRandom(empty), nullptr);
    std::vector<int> one{4};
    auto before = engine::Random::state();
    IListExtension::Shuffle(one);
    auto after = engine::Random::state();
    EXPECT_EQ(one, std::vector<int>{4});
    EXPECT_EQ(before.s[0], after.s[0]); // no draw for one element
    std::vector<int> many{1, 2, 3, 4, 5};
    IListExtension::Shuffle(many);
    // The order after a shuffle depends on the generator, so the test sorts and checks only that
    // no element was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(IListExtension::CreateArrayWithDefault(3, 7), (std::vector<int>{7, 7, 7}));
}

TEST(Generic, TextHelpers) {
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(ZXUtils::Generic::SecondsToTimeFormat(3725), "01h02m05s");
    EXPECT_EQ(ZXUtils::Generic::SecondsToTimeFormat(59.4), "00h00m59s");
    EXPECT_EQ(ZXUtils::Generic::FixURL("http:\\/\\/a\\/b"), "http://a/b");
    enum class E { A, B, C };
    // Both bounds are included: 0 to 2 gives three values.
    EXPECT_EQ(ZXUtils::Generic::GetEnumValues<E>(0, 2), (std::vector<E>{E::A, E::B, E::C}));
}

TEST(Maths, Helpers) {
    EXPECT_EQ(ZXMathFunctions::NumberCoder(1234567, ","), "1,234,567");
    // The sign does not count as a digit, so no comma follows it.
    EXPECT_EQ(ZXMathFunctions::NumberCoder(-123, ","), "-123");
    EXPECT_FLOAT_EQ(ZXUtils::ZXMaths::SmootherStep(0.5f), 0.5f);
    // 2 cubed would be 8; the result is held to 1.
    EXPECT_FLOAT_EQ(ZXUtils::ZXMaths::PowerClamp(2.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(MathS::Lerp(0, 10, 1.5f), 10);
    // The range runs downwards from 10 to 0. 12 lies before its start and gives 0; -1 lies past
    // its end and gives 1.
    EXPECT_FLOAT_EQ(MathS::InverseLerp(10, 0, 12), 0);
    EXPECT_FLOAT_EQ(MathS::InverseLerp(10, 0, -1), 1);
    // 25 is past the end of 10 to 20, so the result stops at 100 rather than 150.
    EXPECT_FLOAT_EQ(MathS::SuperLerp(0, 100, 10, 20, 25), 100);
    EXPECT_FLOAT_EQ(ZXMathFunctions::AngleBetweenTwoPoints({1, 1}, {1, 1}), 0);
    EXPECT_NEAR(ZXMathFunctions::AngleBetweenTwoPoints({0, 1}, {0, 0}), 90, 1e-4);
    // A quarter turn takes the x axis to the y axis. The tolerance is there because the cosine of
    // 90 degrees does not come out as exactly 0 in floating point.
    engine::Vec2 r = ZXMathFunctions::RotatePoint({1, 0}, {0, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-5);
    EXPECT_NEAR(r.y, 1, 1e-5);
}

TEST(DeviceProfiles, KnownAndUnknownModels) {
    const auto* moto = DeviceProfiles::Find("motorola MotoA953");
    ASSERT_TRUE(moto);
    EXPECT_FLOAT_EQ(moto->DPI, 144);
    EXPECT_TRUE(moto->ThrottleLowFrameRate);
    EXPECT_EQ(DeviceProfiles::Find("Unknown Phone"), nullptr);
}

// The members ToXml and FromXml serve the XML test; the free functions to_json and from_json serve
// the JSON one.
struct Item {
    int id = 0;
    std::string name;
    void ToXml(engine::XmlNode& node) const {
        node.attribute("id", std::to_string(id));
        node.child("Name").text = name;
    }
    static std::optional<Item> FromXml(const engine::XmlElement& root) {
        auto id = root.attributeNumber<int>("id");
        // The id is required: without a usable number there is no item at all, rather than one
        // with id 0.
        if (!id) return std::nullopt;
        return Item{*id, root.firstChild("Name").text()};
    }
};
// Must stay in the same namespace as Item, since nlohmann::json finds it by argument-dependent
// lookup.
void to_json(nlohmann::json& j, const Item& i) {
    j = nlohmann::json{{"id", i.id}, {"name", i.name}};
}
void from_json(const nlohmann::json& j, Item& i) {
    // at() throws when the key is absent, so an incomplete object does not become a half-filled
    // item.
    j.at("id").get_to(i.id);
    j.at("name").get_to(i.name);
}

TEST(JsonHelper, WrappedAndBatchForms) {
    std::vector<Item> items{{1, "a"}, {2, "b"}};
    EXPECT_EQ(JsonHelper::ToJson(items), R"({"Items":[{"id":1,"name":"a"},{"id":2,"name":"b"}]})");
    auto back = JsonHelper::FromJson<Item>(JsonHelper::ToJson(items));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[1].name, "b");
    // An object without the Items key is a failure, shown by an empty result. The batch form is a
    // bare array, where "[]" is a valid list of no items.
    EXPECT_FALSE(JsonHelper::FromJson<Item>("{}"));
    EXPECT_EQ(JsonHelper::ToJsonBatch(std::vector<Item>{}), "[]");
    EXPECT_TRUE(JsonHelper::FromJsonBatch<Item>("[]").empty());
    EXPECT_EQ(JsonHelper::FromJsonBatch<Item>(JsonHelper::ToJsonBatch(items)).size(), 2u);
}

TEST(XmlSerializer, RoundTripUtf8AndFailureKeepsTheOldFile) {
    auto dir = std::filesystem::temp_directory_path() / ("foundation_xml_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "item.xml").string();
    ASSERT_TRUE(XmlSerializer::Serialize(Item{5, "caf\xc3\xa9"}, path, "Item"));
    auto back = XmlSerializer::Deserialize<Item>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 5);
    EXPECT_EQ(back->name, "caf\xc3\xa9");
    // An XML name cannot start with a digit, so the write is refused. Reading id 5 again shows
    // that the earlier file was not touched.
    EXPECT_FALSE(XmlSerializer::Serialize(Item{6, "x"}, path, "1bad name"));
    EXPECT_EQ(XmlSerializer::Deserialize<Item>(path)->id, 5);
    EXPECT_FALSE(XmlSerializer::Deserialize<Item>((dir / "missing.xml").string()));
    std::filesystem::remove_all(dir);
}

TEST(SmartMaterial, SharedCacheCountsLoads) {
    // The cache is shared by all instances, so it is emptied first to make the counts below exact.
    ZXSmartMaterial::ClearCache();
    engine::LogCapture capture; // the textures do not exist: entries are made all the same
    ZXSmartMaterial a, b;
    a.Mat = std::make_shared<engine::Material>();
    b.Mat = std::make_shared<engine::Material>();
    a.TexturePath = b.TexturePath = "Tests/NoSuchTexture";
    a.Load();
    b.Load();
    ASSERT_EQ(ZXSmartMaterial::CachedTextures().size(), 1u);
    // Two loads of one path share a single entry with count 2. The first Unload leaves the entry
    // in place, the second removes it.
    EXPECT_EQ(ZXSmartMaterial::CachedTextures().begin()->second.RefCount, 2);
    a.Unload();
    EXPECT_EQ(ZXSmartMaterial::CachedTextures().size(), 1u);
    b.Unload();
    EXPECT_TRUE(ZXSmartMaterial::CachedTextures().empty());
    ZXSmartMaterial none;
    // Unloading what was never loaded is reported in the log.
    none.Unload();
    EXPECT_TRUE(capture.contains("Problem Unloading texture: "));
}

} // namespace
