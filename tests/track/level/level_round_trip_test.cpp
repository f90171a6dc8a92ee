// The writers' exact texts, and the two round trips: editor write -> game read, editor read -> write.
#include "editor/re_segment_record.h"
#include "editor/re_settings.h"
#include "track/level/level_loader.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using engine::Vec3;

namespace {

std::string readResource(const std::string& name) {
    std::ifstream in(std::string(TIBBET_SOURCE_DIR) + "/resources/JSON/LevelData/" + name + ".json",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

engine::JsonNode parsed(engine::JsonDocument& keep, const std::string& text) {
    // The caller owns the document so that it outlives the returned node. Parsing into the same
    // document again replaces its content, so finish with one node before asking for the next.
    keep = engine::JsonDocument::parse(text);
    return keep.root();
}

TEST(LevelWriters, WrittenExamplesComeOutByteForByte) {
    auto tutorialSlow = std::make_shared<RETileData>();
    tutorialSlow->Name = "Tutorial Slow";
    auto swipeLeft = std::make_shared<RETileData>();
    swipeLeft->Name = "Swipe Left";
    RESegmentRecord seg;
    seg.m_Name = "Tutorial";
    seg.m_SegmentLocation = SegmentSpawnLoc::Tutorial;
    seg.m_Tiles = {tutorialSlow, swipeLeft};
    // The expected text fixes the member order and the quoting: spawn distances are quoted
    // numbers, while MaxPolyCount is a bare one.
    EXPECT_EQ(
        seg.ConstructJSONString(),
        R"({"Name":"Tutorial","ShouldTest":"False","EditorDev":"False","MaxPolyCount":0,"location":"Tutorial",)"
        R"("Tiles":["Tutorial Slow","Swipe Left"],"MinSpawnDistance":"0","MaxSpawnDistance":"0",)"
        R"("TimeUntilNextAllowed":"0"})");

    // The tile list is a sequence, so a tile used twice must be written twice and in its place.
    seg.m_Tiles = {tutorialSlow, swipeLeft, tutorialSlow};
    EXPECT_NE(seg.ConstructJSONString().find(R"("Tiles":["Tutorial Slow","Swipe Left","Tutorial Slow"])"),
              std::string::npos);

    // Serves as input and as expected output, so anything lost, reordered or formatted differently
    // on the way shows up.
    const std::string powerup =
        R"({"type":"Magnet","chance":"50","location":"1.50,0.50,12.25","UseGlobalChance":"False"})";
    engine::JsonDocument doc;
    EXPECT_EQ(REPowerupData::FromJSON(parsed(doc, powerup))->ConstructJSONString(), powerup);

    // Apart from the activation distance these are the values of a new obstacle, which starts with
    // two position nodes and two rotation nodes at the origin.
    REObstacleData obstacle;
    obstacle.SetActivationDistance(20.5f);
    EXPECT_EQ(obstacle.ConstructJSONString(),
              R"({"type":"BARRICADE","locationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],)"
              R"("rotationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],"CoinLocations":[],"CoinSetData":[],)"
              R"("scale":1,"activationDistance":20.5,"rotationActivationDistance":0,"wrapMode":"","speed":1,)"
              R"("rotationSpeed":1,"animation":"HIT_LARGE","hitSound":"DEFAULT","idleSound":"DEFAULT"})");
}

TEST(LevelWriters, TileBakesCoinSetsAndEscapesItsName) {
    // The coin settings are shared between tests and decide how many coins a new set has, so the
    // count below needs their defaults.
    RESettings::ResetCoinSettings();
    RETileData tile;
    tile.Name = "Say \"hi\" \\ there";
    tile.SetType(enCellType::CrossRoad);
    tile.CreateNewCoinSet();
    tile.CreateNewCoinSet();
    tile.CoinSetData->at(1)->SetCoinNumOffset(-3); // one coin
    tile.CreateNewCoin();                          // never saved
    std::string text = tile.ConstructJSONString();
    // Position 1 is right behind the opening brace, so these members must come first and in this
    // order.
    EXPECT_EQ(text.find("\"Name\":\"Say \\\"hi\\\" \\\\ "
                        "there\",\"Type\":\"CrossRoad\",\"Powerups\":[],\"Obstacles\":[],"),
              1u);
    LevelRead::TileTable table;
    ASSERT_FALSE(LevelRead::ReadTiles("{\"Tiles\":[" + text + "]}", "t", table));
    const ZXTile& read = *table.at(tile.Name);
    // The untouched set gives 4 coins and the one with offset -3 gives 4 - 3 = 1, so 5 in total.
    // The unsaved coin adds none.
    EXPECT_EQ(read.CoinLocations.size(), 5u);
    EXPECT_EQ(read.Type, enCellType::CrossRoad);
}

TEST(LevelWriters, EditorReadKeepsWhatTheGameReads) {
    // Records the editor once rewrote with another meaning: each must come back to the same definition.
    const std::string tile =
        R"({"Name":"T","Type":"Run","Powerups":[{"type":"Magnet"}],)"
        R"("CoinCurveData":[{"JumpType":"SPRING","FromCenter":"true"}],)"
        R"("Obstacles":[{"type":"TREE","locationNodes":["1,0,2","1,0,9"],"rotationNodes":["0,0,0","0,90,0"],)"
        R"("activationDistance":5,)"
        R"("rotationActivationDistance":1,"speed":2}]})";
    // The game reads the text as it stands and again after the editor has rewritten it. Members
    // left out at first may be written out the second time, so the definitions are compared and
    // not the texts.
    LevelRead::TileTable before, after;
    ASSERT_FALSE(LevelRead::ReadTiles("{\"Tiles\":[" + tile + "]}", "t", before));
    engine::JsonDocument doc;
    auto record = RETileData::CreateFromJSONNode(parsed(doc, tile));
    ASSERT_TRUE(record);
    // Reading alone must not count as an edit.
    EXPECT_FALSE(record->m_IsDirty);
    ASSERT_FALSE(LevelRead::ReadTiles("{\"Tiles\":[" + record->ConstructJSONString() + "]}", "t", after));
    EXPECT_TRUE(before.at("T")->sameContent(*after.at("T"))) << record->ConstructJSONString();

    engine::LogCapture log;
    auto seg =
        RESegmentRecord::Parse("", parsed(doc, R"({"Name":"S","location":"","EditorDev":"True"})"), {});
    EXPECT_EQ(seg->m_SegmentLocation, SegmentSpawnLoc::Anywhere);
    int parsingMessages = 0;
    for (const auto& m : log.messages())
        parsingMessages += m.text.rfind("Exception on le parsing: ", 0) == 0 ? 1 : 0;
    // The empty location falls back to Anywhere and is reported once; the valid members around it
    // must add no message of this kind.
    EXPECT_EQ(parsingMessages, 1);
    EXPECT_TRUE(seg->m_IsEditorDevVersion);
    EXPECT_FALSE(seg->m_IsDirty);
    // A name passed in takes precedence over the one in the JSON.
    EXPECT_EQ(RESegmentRecord::Parse("Server name", parsed(doc, R"({"Name":"S"})"), {})->m_Name,
              "Server name");
}

// The editor fails a tile as a whole for a bad coin set vector, and gives the reason. An unknown
// tile type falls back to StartTile, and an obstacle with an unknown type or a bad node is dropped
// while the rest of the tile is kept.
TEST(LevelWriters, EditorReadFailures) {
    engine::JsonDocument doc;
    std::string why;
    EXPECT_EQ(RETileData::CreateFromJSONNode(
                  parsed(doc, R"({"Name":"T","CoinSetData":[{"Position":"1,2"}]})"), &why),
              nullptr);
    EXPECT_NE(why.find("not a vector"), std::string::npos);
    auto tile = RETileData::CreateFromJSONNode(
        parsed(doc, R"({"Name":"T","Type":"Nope","Obstacles":[{"type":"NOPE"},{"type":"TREE"},)"
                    R"({"type":"TREE","locationNodes":["x"]}]})"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Type(), enCellType::StartTile);
    ASSERT_EQ(tile->Obstacles->size(), 1u);
    // The middle obstacle is the one left. Its absent speed reads as 0 and its animation as
    // DEFAULT, whereas an obstacle newly made in the editor starts with speed 1 and HIT_LARGE.
    const REObstacleData& tree = *tile->Obstacles->at(0);
    EXPECT_EQ(tree.Speed(), 0.0f);
    EXPECT_EQ(tree.Scale(), 1.0f);
    EXPECT_EQ(tree.AnimationOverride(), ObstacleAnimationType::DEFAULT);
}

TEST(PackagedLevels, GameLoadsThemAndEditorRoundTripIsIdempotent) {
    std::string tiles = readResource("ServerData_tiles"), segments = readResource("ServerData_segments");
    // A file that can't be opened reads as empty, so this stops the test before it compares
    // nothing with nothing.
    ASSERT_FALSE(tiles.empty());
    LevelRead::TileTable gameTiles;
    auto e = LevelRead::ReadTiles(tiles, "ServerData_tiles", gameTiles);
    ASSERT_FALSE(e) << e->message();
    LevelRead::SegmentTable table;
    e = LevelRead::ReadSegments(segments, "ServerData_segments", gameTiles, false, table);
    ASSERT_FALSE(e) << e->message();

    RESettings::ResetCoinSettings();
    std::vector<std::shared_ptr<RETileData>> editorTiles;
    std::vector<std::shared_ptr<RESegmentRecord>> editorSegments;
    ASSERT_TRUE(RELevelFiles::Read(tiles, segments, editorTiles, editorSegments));
    // The editor must write back exactly the text it read, so opening and saving the packaged
    // levels without an edit leaves the files unchanged.
    EXPECT_EQ(RELevelFiles::TileFileText(editorTiles), tiles);
    EXPECT_EQ(RELevelFiles::SegmentFileText(editorSegments), segments);
}

} // namespace
