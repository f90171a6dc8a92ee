/*
 * Tests loading of tiles and segments at two levels. The first calls the readers directly on JSON
 * texts built by small helpers and looks at the returned tables or at the error, whose message
 * must name the file and the member at fault. Tiles are read before segments throughout, since a
 * segment refers to its tiles by name. The second goes through the static Load calls of the two
 * scene loaders, which depend on installed slots and on shared state: the test-run switch, the
 * in-memory files, the segment lists and the fatal message. That fixture resets this state before
 * and after each test.
 */
#include "level_test_support.h"

#include "track/level/level_loader.h"

#include "editor/re_main.h"
#include "foundation/zx_file.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <functional>

using namespace leveltest;
using engine::Vec3;

namespace {

// The members an obstacle can't do without, apart from its type. With these present, a failing
// case can fail only through the extra member it adds.
const std::string OBSTACLE_REQUIRED =
    R"("locationNodes":["0,0,0"],"activationDistance":0,"rotationActivationDistance":0,"speed":0)";
std::string obstacle(const std::string& extra) {
    // The comma goes in only when there is an extra member, because a trailing comma would make
    // the text invalid JSON and hide what the case is about.
    return "\"Obstacles\":[{\"type\":\"TREE\"," + OBSTACLE_REQUIRED + (extra.empty() ? "" : "," + extra) +
           "}]";
}

// One row of the table. A null failingMember means the text must load; otherwise the read must
// fail and check is not used.
struct TileCase {
    const char* name;
    std::string text;
    std::function<void(const ZXTile&)> check; // on success: the tile named "A"
    const char* failingMember;                // on failure: a fragment of the message
};

class TileLoadTest : public ::testing::TestWithParam<TileCase> {};

// On failure the message must hold both the file name and the row's fragment, so that a level
// author can find the faulty entry.
TEST_P(TileLoadTest, LoadsOrFailsNamingTheMember) {
    const TileCase& c = GetParam();
    LevelRead::TileTable table;
    auto error = LevelRead::ReadTiles(c.text, "ServerData_tiles", table);
    if (c.failingMember) {
        ASSERT_TRUE(error.has_value());
        std::string m = error->message();
        EXPECT_NE(m.find("ServerData_tiles"), std::string::npos) << m;
        EXPECT_NE(m.find(c.failingMember), std::string::npos) << m;
        return;
    }
    // The streamed text is evaluated only when the assertion fails, so the error is not
    // dereferenced while it is empty.
    ASSERT_FALSE(error.has_value()) << error->message();
    // A row without a check only has to load. The empty tile list needs this, as it has no tile
    // "A" to look up.
    if (c.check) {
        ASSERT_TRUE(table.count("A"));
        c.check(*table.at("A"));
    }
}

// Must stay below OBSTACLE_REQUIRED: globals in one source file are initialised from top to
// bottom, and these rows call obstacle(), which reads that string.
const TileCase TILE_CASES[] = {
    {"EmptyTileList", tileFile(""), nullptr, nullptr},
    {"MagnetDefaults", tileFile(tile("A", R"("Powerups":[{"type":"Magnet"}])")),
     [](const ZXTile& t) {
         // A powerup that gives only its type gets chance 100, the global chance switched on and a
         // position at the origin.
         ASSERT_EQ(t.Powerups.size(), 1u);
         EXPECT_EQ(t.Powerups[0].Type, PowerUpType::Magnet);
         EXPECT_EQ(t.Powerups[0].Chance, 100.0f);
         EXPECT_TRUE(t.Powerups[0].UseGlobalPowerupChance);
         EXPECT_EQ(t.Powerups[0].Position, Vec3(0, 0, 0));
     },
     nullptr},
    {"QuotedAndUnquotedNumbersReadAlike",
     tileFile(tile("A", R"("Powerups":[{"type":"Sprint","chance":50,"UseGlobalChance":" FALSE "}])")),
     [](const ZXTile& t) {
         // The chance is a bare number here and the flag has spaces and capitals; both are still
         // understood, although the files themselves write quoted values.
         EXPECT_EQ(t.Powerups[0].Chance, 50.0f);
         EXPECT_FALSE(t.Powerups[0].UseGlobalPowerupChance);
     },
     nullptr},
    {"CoinCurveDefaults", tileFile(tile("A", R"("CoinCurveData":[{"JumpType":"RAMP"}])")),
     [](const ZXTile& t) {
         ASSERT_EQ(t.CoinCurves.size(), 1u);
         // Everything but the jump type comes from defaults, including the 6 and 12. Comparing the
         // whole definition catches a change in any field that its equality covers.
         EXPECT_EQ(t.CoinCurves[0], (ZXCoinCurveDefinition{CoinJumpType::RAMP, Vec3(0, 0, 0), 6, 12, false}));
     },
     nullptr},
    {"RotationSpeedAbsentIsOne", tileFile(tile("A", obstacle(""))),
     [](const ZXTile& t) {
         // An absent rotation speed is 1, but one that is present and not a number is 0, as the
         // next case shows. Unlike a bad chance or MinCoins, it does not fail the load.
         EXPECT_EQ(t.Obstacles[0].RotationSpeed, 1.0f);
         EXPECT_EQ(t.Obstacles[0].NodeWrapMode, PathWrapMode::Once);
         EXPECT_EQ(t.Obstacles[0].animationToPlay, ObstacleAnimationType::DEFAULT);
     },
     nullptr},
    {"RotationSpeedNotANumberIsZero", tileFile(tile("A", obstacle(R"("rotationSpeed":"fast")"))),
     [](const ZXTile& t) { EXPECT_EQ(t.Obstacles[0].RotationSpeed, 0.0f); }, nullptr},
    {"AllNodesKept",
     tileFile(tile(
         "A",
         R"("Obstacles":[{"type":"TREE","locationNodes":["0,0,0","1,0,0","2,0,0"],)"
         R"("activationDistance":"20.5","rotationActivationDistance":0,"speed":3,"wrapMode":"PingPong"}])")),
     [](const ZXTile& t) {
         // A path may have more than two nodes, and none of the three may be dropped or merged.
         EXPECT_EQ(t.Obstacles[0].PositionNodes.size(), 3u);
         EXPECT_EQ(t.Obstacles[0].MovementActivationDistance, 20.5f);
         EXPECT_EQ(t.Obstacles[0].NodeWrapMode, PathWrapMode::PingPong);
     },
     nullptr},
    {"NotJson", "{\"Tiles\":[", nullptr, "not JSON"},
    {"UnknownType", tileFile(R"({"Name":"A","Type":"Run9"})"), nullptr, "member \"Type\""},
    {"TypeCaseMatters", tileFile(R"({"Name":"A","Type":"run"})"), nullptr, "member \"Type\""},
    {"MissingType", tileFile(R"({"Name":"A"})"), nullptr, "missing tile type"},
    {"BadCoinVector", tileFile(tile("A", R"("CoinLocations":["1,2"])")), nullptr, "CoinLocations[0]"},
    {"ChanceNotANumber", tileFile(tile("A", R"("Powerups":[{"type":"Magnet","chance":"lots"}])")), nullptr,
     "Powerups[0].chance"},
    {"BadStrictFlag", tileFile(tile("A", R"("Powerups":[{"type":"Magnet","UseGlobalChance":"yes"}])")),
     nullptr, "Powerups[0].UseGlobalChance"},
    {"MinCoinsNotANumber", tileFile(tile("A", R"("CoinCurveData":[{"JumpType":"RAMP","MinCoins":"x"}])")),
     nullptr, "CoinCurveData[0].MinCoins"},
    {"JumpTypeRequired", tileFile(tile("A", R"("CoinCurveData":[{}])")), nullptr,
     "CoinCurveData[0].JumpType"},
    {"SpeedRequired",
     tileFile(tile("A", R"("Obstacles":[{"type":"TREE","locationNodes":["0,0,0"],"activationDistance":0,)"
                        R"("rotationActivationDistance":0}])")),
     nullptr, "Obstacles[0].speed"},
    {"ObstacleWithoutNodes",
     tileFile(tile(
         "A",
         R"("Obstacles":[{"type":"TREE","activationDistance":0,"rotationActivationDistance":0,"speed":0}])")),
     nullptr, "tile \"A\" (element 0), member \"Obstacles[0].locationNodes\""},
    {"BadWrapMode", tileFile(tile("A", obstacle(R"("wrapMode":"Bounce")"))), nullptr,
     "Obstacles[0].wrapMode"},
    {"BadRotationNode", tileFile(tile("A", obstacle(R"("rotationNodes":["0,0,0","x"])"))), nullptr,
     "tile \"A\" (element 0), member \"Obstacles[0].rotationNodes[1]\": \"x\" is not a vector"},
    {"NumberForAVector", tileFile(tile("A", R"("CoinLocations":["0,0,0",2.5])")), nullptr,
     "member \"CoinLocations[1]\": \"2.5\" is not a vector"},
    {"BadHitSound", tileFile(tile("A", obstacle(R"("hitSound":"BANG")"))), nullptr, "Obstacles[0].hitSound"},
    {"DuplicateName", tileFile(tile("A") + "," + tile("A")), nullptr, "(element 1), member \"Name\""},
};
// The lambda turns the row's name into the test's name. GoogleTest needs these to be unique and
// made of letters and digits only, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, TileLoadTest, ::testing::ValuesIn(TILE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Tiles go into the table as they are read. The third one repeats "A" and fails, yet "A" and "B"
// remain, so after an error a caller must not take the table as untouched. ReadSegments behaves
// differently and hands nothing over.
TEST(TileLoad, TilesBeforeAFailureStay) {
    LevelRead::TileTable table;
    EXPECT_TRUE(LevelRead::ReadTiles(tileFile(tile("A") + "," + tile("B") + "," + tile("A")), "f", table));
    EXPECT_EQ(table.size(), 2u);
}

TEST(TileLoad, StraightEmptyIsAnEmptyRunTile) {
    const ZXTile& t = *ZXTile::StraightEmpty();
    EXPECT_EQ(t.Type, enCellType::Run);
    EXPECT_EQ(t.Name, "Straight empty");
    EXPECT_TRUE(t.CoinLocations.empty() && t.CoinCurves.empty() && t.Powerups.empty() && t.Obstacles.empty());
    // Both calls must return the same shared object, not two equal tiles.
    EXPECT_EQ(ZXTile::StraightEmpty(), ZXTile::StraightEmpty());
}

// --- Segments -----------------------------------------------------------------------------------------

class SegmentLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The segments in these tests can use only "A" and "B"; any other tile name is one that
        // cannot be found.
        ASSERT_FALSE(LevelRead::ReadTiles(tileFile(tile("A") + "," + tile("B")), "tiles", tiles));
    }
    // Location name -> segment names in that handed-over list.
    std::map<SegmentSpawnLoc, std::vector<std::string>> load(const std::string& segments,
                                                             bool testing = false) {
        LevelRead::SegmentTable table;
        auto error = LevelRead::ReadSegments(segmentFile(segments), "segments", tiles, testing, table);
        EXPECT_FALSE(error.has_value()) << error->message();
        // Gets an entry only for a location whose list has a segment. Indexing any other location
        // in the result adds an empty vector, which the tests compare as an empty list.
        std::map<SegmentSpawnLoc, std::vector<std::string>> names;
        for (auto& [loc, list] : table)
            for (auto& s : list)
                names[loc].push_back(s->Name);
        // A successful read makes nine lists, even where some stay empty. Anywhere has none of its
        // own, because its segments are put into the nine others.
        EXPECT_EQ(table.size(), 9u);
        EXPECT_FALSE(table.count(SegmentSpawnLoc::Anywhere));
        return names;
    }
    LevelRead::TileTable tiles;
};

// The two dev segments name a tile that does not exist, so the load succeeds only if they are
// skipped before their tiles are looked up. "maybe" also marks a dev segment, which shows that
// this flag is read leniently.
TEST_F(SegmentLoadTest, LocationsAndTheEditorDevFlag) {
    auto names =
        load(segment("Every", "", R"("A")") + "," + segment("ParkOnly", "FromPark", R"("A","B","A")") + "," +
             segment("Dev", "City", R"("Missing")", R"("EditorDev":"True")") + "," +
             segment("DevToo", "City", R"("Missing")", R"("EditorDev":"maybe")"));
    for (auto& [loc, list] : names) {
        std::vector<std::string> expected{"Every"};
        // Lists keep the order of the file: "Every" stands before "ParkOnly" there, so it comes
        // first here too.
        if (loc == SegmentSpawnLoc::FromPark) expected.push_back("ParkOnly");
        EXPECT_EQ(list, expected) << static_cast<int>(loc);
    }
}

TEST_F(SegmentLoadTest, SegmentsShareTheTileObjects) {
    LevelRead::SegmentTable table;
    ASSERT_FALSE(
        LevelRead::ReadSegments(segmentFile(segment("S", "", R"("A","B","A")")), "s", tiles, false, table));
    const auto& seg = table[SegmentSpawnLoc::Park].at(0);
    ASSERT_EQ(seg->Definitions.size(), 3u);
    // Compares pointers: the first and third entries are the very tile held in the table, not
    // copies of it.
    EXPECT_EQ(seg->Definitions[0], tiles.at("A"));
    EXPECT_EQ(seg->Definitions[2], tiles.at("A"));
    EXPECT_EQ(table[SegmentSpawnLoc::City].at(0), seg); // one object in every list, so a lock holds in all
}

TEST_F(SegmentLoadTest, TestSelection) {
    const std::string marked = R"("ShouldTest":"TRUE")";
    // "P" and "T" are marked, "C" and "Any" are not. The same text is loaded with and without a
    // test run, so only the switch can explain a difference.
    const std::string set = segment("P", "Park", R"("A")", marked) + "," +
                            segment("T", "Tutorial", R"("A")", marked) + "," +
                            segment("C", "City", R"("A")") + "," + segment("Any", "", R"("A")");
    // Outside a test run the marks change nothing.
    EXPECT_EQ(load(set, false)[SegmentSpawnLoc::City], (std::vector<std::string>{"C", "Any"}));
    // One marked Park segment: only marked segments are handed over.
    auto testing = load(set, true);
    // Without the selection this list would also hold "Any", which belongs everywhere but has no
    // mark.
    EXPECT_EQ(testing[SegmentSpawnLoc::Park], (std::vector<std::string>{"P"}));
    EXPECT_EQ(testing[SegmentSpawnLoc::Tutorial], (std::vector<std::string>{"T"}));
    EXPECT_TRUE(testing[SegmentSpawnLoc::City].empty());
    // Marks only outside City, City2, Park and Park2: the whole set is used.
    auto unmarkedAreas =
        load(segment("T", "Tutorial", R"("A")", marked) + "," + segment("F", "FromCity", R"("A")", marked) +
                 "," + segment("C", "City", R"("A")"),
             true);
    EXPECT_EQ(unmarkedAreas[SegmentSpawnLoc::City], (std::vector<std::string>{"C"}));
}

TEST_F(SegmentLoadTest, SegmentWithoutTilesIsLeftOutWithAWarning) {
    // Has to exist before the load to catch its warning. The load itself still succeeds, since a
    // segment without tiles is not an error.
    engine::LogCapture log;
    auto names = load(segment("Empty", "City", "") + "," + segment("Full", "City", R"("A")"));
    EXPECT_EQ(names[SegmentSpawnLoc::City], (std::vector<std::string>{"Full"}));
    EXPECT_TRUE(log.contains("segment \"Empty\" (element 0): no tiles"));
}

// The last case starts with a good segment and fails on the second. The table must still be empty,
// so segments are handed over only once the whole file has been read.
TEST_F(SegmentLoadTest, FailuresHandNothingOver) {
    struct Case {
        std::string segments;
        const char* fragment;
    };
    const Case cases[] = {
        {segment("S", "City", R"("A","Nope")"), "member \"Tiles[1]\": \"Nope\" names no loaded tile"},
        {segment("S", "Downtown", R"("A")"), "member \"location\""},
        {R"({"Name":"S","Tiles":["A"],"MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})",
         "MinSpawnDistance"},
        {R"({"Name":"S","Tiles":["A"],"MinSpawnDistance":"a","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"})",
         "MinSpawnDistance"},
        {segment("OK", "City", R"("A")") +
             R"(,{"Name":"S","Tiles":["A"],"MinSpawnDistance":"0","MaxSpawnDistance":"0"})",
         "segment \"S\" (element 1), member \"TimeUntilNextAllowed\""},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so that the emptiness checked below says something about
        // this read alone.
        LevelRead::SegmentTable table;
        auto error = LevelRead::ReadSegments(segmentFile(c.segments), "segs", tiles, false, table);
        ASSERT_TRUE(error.has_value()) << c.segments;
        EXPECT_NE(error->message().find(c.fragment), std::string::npos) << error->message();
        EXPECT_TRUE(table.empty());
    }
}

TEST_F(SegmentLoadTest, AbsentSegmentsMemberLoadsEmptyLists) {
    LevelRead::SegmentTable table;
    // The reader accepts a file without the member and leaves nine empty lists. Whether there is
    // anything to play is a separate question, which CheckPlayable answers.
    EXPECT_FALSE(LevelRead::ReadSegments(R"({"Version":1})", "s", tiles, false, table));
    for (auto& [loc, list] : table)
        EXPECT_TRUE(list.empty());
}

// An ordinary run needs segments for the areas: with City, Park, Park2 and Tutorial filled, City2
// is still reported. A test run is content with City alone, but it too fails when there is no
// segment at all.
TEST_F(SegmentLoadTest, FilesThatPlayNothingAreLoadFailures) {
    const std::string all = segment("Every", "", R"("A")");
    struct Case {
        std::string text;
        bool testRun;
        const char* fragment; // nullptr: loads
    };
    const Case cases[] = {
        {R"({"Segments":{"Name":"S"}})", false, "member \"Segments\": not an array"},
        {R"({"Segments":"City"})", true, "member \"Segments\": not an array"},
        {segmentFile(""), false, "member \"Segments\": no playable segment"},
        {segmentFile(""), true, "no playable segment"},
        {segmentFile(segment("Empty", "", "")), false, "no playable segment"},
        {segmentFile(segment("C", "City", R"("A")") + "," + segment("P", "Park", R"("A")") + "," +
                     segment("T", "Tutorial", R"("A")") + "," + segment("P2", "Park2", R"("A")")),
         false, "no playable segment for City2"},
        {segmentFile(segment("OnlyTransitions", "FromCity", R"("A")")), false, "no playable segment"},
        {segmentFile(segment("C", "City", R"("A")")), true, nullptr}, // a test run plays what it was given
        {segmentFile(all), false, nullptr},
    };
    for (const Case& c : cases) {
        LevelRead::SegmentTable table;
        auto error = LevelRead::ReadSegments(c.text, "ServerData_segments", tiles, c.testRun, table);
        // Runs only after a good read, so that a read error is kept and not replaced by a
        // complaint about the empty table it left behind.
        if (!error) error = LevelRead::CheckPlayable(table, "ServerData_segments", c.testRun);
        if (!c.fragment) {
            EXPECT_FALSE(error) << c.text << ": " << error->message();
            continue;
        }
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->message().find("\"ServerData_segments\""), std::string::npos);
        EXPECT_NE(error->message().find(c.fragment), std::string::npos) << error->message();
    }
}

// --- The scene components -----------------------------------------------------------------------------

class LoaderComponentsTest : public ::testing::Test {
protected:
    // The state cleared here is static and would carry over from earlier tests. The static Load
    // calls find their loader through the slot, so both must be installed before a test can load
    // anything.
    void SetUp() override {
        YBSegmentManager::ResetToLaunch();
        REMain::ResetTestSwitches();
        ZXFile::Clear();
        LevelLoadFailure::Clear();
        engine::Slot<ZXTileLoader>::install(&tileLoader);
        engine::Slot<ZXSegmentLoader>::install(&segmentLoader);
    }
    void TearDown() override {
        // The loaders are members of the fixture and die with it, so they must leave the slots
        // first or the slots would point at destroyed objects.
        engine::Slot<ZXTileLoader>::remove(&tileLoader);
        engine::Slot<ZXSegmentLoader>::remove(&segmentLoader);
        YBSegmentManager::ResetToLaunch();
        REMain::ResetTestSwitches();
        ZXFile::Clear();
        LevelLoadFailure::Clear();
    }
    ZXTileLoader tileLoader;
    ZXSegmentLoader segmentLoader;
};

TEST_F(LoaderComponentsTest, TestRunReadsTheEditorFilesAndReloadReplaces) {
    // With this switch on, Load ignores the name it is given and reads the two temporary editor
    // files.
    REMain::IsInTestingMode = true;
    ZXFile::WriteAllText("tempeditorfile_tiles.json", tileFile(tile("A") + "," + tile("B")));
    ZXFile::WriteAllText("tempeditorfile_segments.json", segmentFile(segment("One", "City", R"("A")")));
    ASSERT_TRUE(ZXTileLoader::Load("ignored"));
    ASSERT_TRUE(ZXSegmentLoader::Load("ignored"));
    // Set by hand to stand for lists that were already sorted. The next load must clear it, or the
    // new segments would be taken as sorted.
    YBSegmentManager::HasSortedLists = true;
    // Only the segment file changes and the tiles are not loaded again, so "B" is found in the
    // tile list kept from the first load.
    ZXFile::WriteAllText("tempeditorfile_segments.json", segmentFile(segment("Two", "Park", R"("B")")));
    ASSERT_TRUE(ZXSegmentLoader::Load("ignored"));
    // "One" must be gone: a reload replaces the lists and does not add to them.
    EXPECT_TRUE(YBSegmentManager::Segments[SegmentSpawnLoc::City].empty());
    ASSERT_EQ(YBSegmentManager::Segments[SegmentSpawnLoc::Park].size(), 1u);
    EXPECT_EQ(YBSegmentManager::Segments[SegmentSpawnLoc::Park][0]->Name, "Two");
    EXPECT_FALSE(YBSegmentManager::HasSortedLists);
    EXPECT_EQ(YBSegmentManager::Segments.size(), 9u);
}

// A fault in an editor file ends the test run and is logged, but it sets no fatal message. That is
// kept for packaged files, without which there is no game to go back to.
TEST_F(LoaderComponentsTest, FailedTestRunGoesBackToTheEditor) {
    REMain::IsInTestingMode = true;
    ZXFile::WriteAllText("tempeditorfile_tiles.json", tileFile(R"({"Name":"A","Type":"Nope"})"));
    engine::LogCapture log;
    EXPECT_FALSE(ZXTileLoader::Load("ignored"));
    EXPECT_FALSE(REMain::IsInTestingMode);
    EXPECT_TRUE(log.contains("tempeditorfile_tiles.json"));
    EXPECT_TRUE(LevelLoadFailure::FatalMessage().empty());
}

TEST_F(LoaderComponentsTest, EmptyTestRunGoesBackToTheEditor) {
    REMain::IsInTestingMode = true;
    ZXFile::WriteAllText("tempeditorfile_tiles.json", tileFile(tile("A")));
    ZXFile::WriteAllText("tempeditorfile_segments.json", segmentFile(""));
    engine::LogCapture log;
    // The tiles are good, so the test run goes on and the segment loader still reads the editor
    // file. It is the empty segment list that ends the run.
    ASSERT_TRUE(ZXTileLoader::Load("ignored"));
    EXPECT_FALSE(ZXSegmentLoader::Load("ignored"));
    EXPECT_FALSE(REMain::IsInTestingMode);
    EXPECT_TRUE(log.contains("no playable segment"));
}

TEST_F(LoaderComponentsTest, MissingPackagedFileIsFatal) {
    engine::LogCapture log;
    // The fixture has switched test mode off, so the given name is used. The fatal message names
    // the file, while the reason goes to the log.
    EXPECT_FALSE(ZXTileLoader::Load("NoSuchLevel_tiles"));
    EXPECT_NE(LevelLoadFailure::FatalMessage().find("NoSuchLevel_tiles"), std::string::npos);
    EXPECT_TRUE(log.contains("the file is missing"));
}

// A scene wired without its loaders has no levels: the check names it (and stops the sanitizer build), and
// the load fails rather than passing for a good one.
TEST_F(LoaderComponentsTest, NoLoaderInTheSceneIsAWiringMistakeAndAFailedLoad) {
    engine::Slot<ZXTileLoader>::remove(&tileLoader);
    engine::Slot<ZXSegmentLoader>::remove(&segmentLoader);
#ifdef TIBBET_ABORT_ON_WIRING_ERROR
    // The message goes to the log, which a test before this one may have taken from the console.
    EXPECT_DEATH(ZXTileLoader::Load("ServerData_tiles"), "");
    // A death test runs its statement in a child process, so this process keeps its state and the
    // checks below still apply. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(ZXSegmentLoader::Load("ServerData_segments"), "");
#else
    EXPECT_FALSE(ZXTileLoader::Load("ServerData_tiles"));
    EXPECT_FALSE(ZXSegmentLoader::Load("ServerData_segments"));
#endif
    // After a failed load there must be no tile list and not even empty segment lists, which could
    // pass for a level that loaded.
    EXPECT_EQ(ZXTileLoader::tileList(), nullptr);
    EXPECT_TRUE(YBSegmentManager::Segments.empty());
}

} // namespace
