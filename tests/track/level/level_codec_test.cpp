/*
 * Checks the text conversions used for level data: flags and vectors read from text, JSON members
 * written to text, and enum values matched to names. The readers run through tables of input and
 * expected result. The writers append in turn to one string, which is compared as a whole.
 */
#include "track/level/level_codec.h"
#include "track/level/level_enums.h"

#include <gtest/gtest.h>

using namespace LevelCodec;

TEST(LevelCodec, Flags) {
    struct Case {
        const char* text;
        // Text that is neither true nor false has no strict value, yet the lenient reading takes
        // it as true, even "0".
        std::optional<bool> strict;
        bool lenient;
    };
    const Case cases[] = {
        {"True", true, true}, {"false", false, false}, {" TRUE ", true, true}, {"FaLsE", false, false},
        {"", {}, false},      {"yes", {}, true},       {"0", {}, true},        {"1", {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strictFlag(c.text), c.strict) << c.text;
        EXPECT_EQ(lenientFlag(c.text), c.lenient) << c.text;
    }
}

TEST(LevelCodec, VectorTexts) {
    struct Case {
        const char* text;
        std::optional<engine::Vec3> value;
    };
    // Spaces around a number and a fourth component are accepted; a missing, empty or non-numeric
    // component fails the whole vector.
    const Case cases[] = {
        {"0.00,0.50,12.00", engine::Vec3(0, 0.5f, 12)},
        {"1.5,0.5,-3,7", engine::Vec3(1.5f, 0.5f, -3)},
        {" 1 , 2 , 3 ", engine::Vec3(1, 2, 3)},
        {"1.5,0.5", {}},
        {"", {}},
        {"1,2,x", {}},
        {"1,,3", {}},
        {"1;2;3", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseVector(c.text), c.value) << c.text;
}

TEST(LevelCodec, PairWriters) {
    std::string out;
    appendName(out, "Name", "a\"b\\c");
    // The writers add no separator, so the caller puts the comma between members.
    out += ',';
    appendFlag(out, "ShouldTest", false);
    out += ',';
    appendInt(out, "MaxPolyCount", -3);
    out += ',';
    appendGeneral(out, "scale", 1.5e-5f);
    out += ',';
    appendGeneralQuoted(out, "MinSpawnDistance", 0.3f);
    out += ',';
    appendFixedQuoted(out, "XOffset", -0.25f);
    out += ',';
    // Vector components get two decimals, so 12.345 becomes 12.35.
    appendVectorPair(out, "location", engine::Vec3(1, -0.5f, 12.345f));
    EXPECT_EQ(out, R"("Name":"a\"b\\c","ShouldTest":"False","MaxPolyCount":-3,"scale":1.5E-05,)"
                   R"("MinSpawnDistance":"0.3","XOffset":"-0.25","location":"1.00,-0.50,12.35")");
}

TEST(LevelEnums, NamesMatchExactlyAndRoundTrip) {
    EXPECT_EQ(enumFromName<YBObstacleType>("RAMP_PINK_SMALL_UP"), YBObstacleType::RAMP_PINK_SMALL_UP);
    EXPECT_EQ(enumFromName<enCellType>("run2"), std::nullopt);
    EXPECT_EQ(enumFromName<SegmentSpawnLoc>("FromPark"), SegmentSpawnLoc::FromPark);
    // Clamp and Once are one value with two names, and writing it gives "Once".
    EXPECT_EQ(enumFromName<PathWrapMode>("Clamp"), PathWrapMode::Once);
    EXPECT_EQ(enumName(PathWrapMode::Clamp), "Once");
    for (int v = 0; v < YB_OBSTACLE_TYPE_COUNT; ++v) {
        auto type = static_cast<YBObstacleType>(v);
        EXPECT_EQ(enumFromName<YBObstacleType>(enumName(type)), type) << v;
    }
}
