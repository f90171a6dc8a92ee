// Content lint of the packaged levels: what the picker and the tutorial rely on, checked on the files as
// the game loads them, and the files being exactly what the level source writes.
#include "tools/leveldata/packaged_levels.h"
#include "track/level/level_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string readResource(const std::string& name) {
    // Binary mode keeps line endings as they are, which the exact comparison with the level source
    // needs. A file that can't be opened gives an empty string.
    std::ifstream in(std::string(TIBBET_SOURCE_DIR) + "/resources/JSON/LevelData/" + name + ".json",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PackagedContent : public ::testing::Test {
protected:
    // Runs once for the suite, and the tests share the two tables. Tiles must be read first
    // because the segments find theirs by name in that table.
    static void SetUpTestSuite() {
        auto e = LevelRead::ReadTiles(readResource("ServerData_tiles"), "ServerData_tiles", tiles);
        ASSERT_FALSE(e) << e->message();
        e = LevelRead::ReadSegments(readResource("ServerData_segments"), "ServerData_segments", tiles, false,
                                    segments);
        ASSERT_FALSE(e) << e->message();
    }
    static inline LevelRead::TileTable tiles;
    static inline LevelRead::SegmentTable segments;
};

TEST_F(PackagedContent, FilesAreWhatTheLevelSourceWrites) {
    PackagedLevels levels = BuildPackagedLevels();
    EXPECT_EQ(levels.tileText(), readResource("ServerData_tiles")) << "run tibbet-leveldata";
    EXPECT_EQ(levels.segmentText(), readResource("ServerData_segments")) << "run tibbet-leveldata";
}

TEST_F(PackagedContent, EveryReachableListHasABandZeroSegment) {
    using L = SegmentSpawnLoc;
    for (L loc : {L::City, L::City2, L::Park, L::Park2, L::FromCity, L::FromCity2, L::FromPark, L::FromPark2,
                  L::Tutorial}) {
        const auto& list = segments[loc];
        ASSERT_FALSE(list.empty()) << enumName(loc);
        bool bandZero = false;
        for (const auto& s : list) {
            EXPECT_FALSE(s->Definitions.empty()) << s->Name;
            // A MaxSpawnDistance of 0 means no upper limit: 0.2 to 0 covers 0.45, while 0.2 to 0.4
            // does not.
            bandZero |=
                s->MinSpawnDistance <= 0.45f && (s->MaxSpawnDistance == 0 || s->MaxSpawnDistance >= 0.45f);
        }
        EXPECT_TRUE(bandZero) << enumName(loc);
    }
    for (L loc : {L::City, L::City2, L::Park, L::Park2}) {
        EXPECT_GE(segments[loc].size(), 8u) << enumName(loc);
        // Holds band indexes, so two segments that cover the same band count once and a size of 8
        // means no band is left out.
        std::set<int> bands;
        for (const auto& s : segments[loc])
            for (int b = 0; b < 8; ++b) {
                float v = YBSegmentManager::spawnSpeeds[static_cast<size_t>(b)];
                if (s->MinSpawnDistance <= v && (s->MaxSpawnDistance == 0 || s->MaxSpawnDistance >= v))
                    bands.insert(b);
            }
        EXPECT_EQ(bands.size(), 8u) << enumName(loc) << ": some speed band has nothing of its own";
    }
    for (L loc : {L::FromCity, L::FromCity2, L::FromPark, L::FromPark2})
        for (const auto& s : segments[loc]) {
            int transitions = 0;
            for (const auto& t : s->Definitions)
                transitions += t->Type == enCellType::AreaTransition;
            // One transition in total, and that one in last place, rules out an area change in the
            // middle of the segment.
            EXPECT_EQ(transitions, 1) << s->Name;
            EXPECT_EQ(s->Definitions.back()->Type, enCellType::AreaTransition) << s->Name;
        }
}

TEST_F(PackagedContent, TilesObstaclesAndReachability) {
    std::set<enCellType> types;
    // Compares addresses, which works because segments point at the tile objects of the table. A
    // segment holding a copy would make its tile look unused.
    std::set<const ZXTile*> reachable;
    for (auto& [loc, list] : segments)
        for (const auto& s : list)
            for (const auto& t : s->Definitions)
                reachable.insert(t.get());
    for (const auto& [name, tile] : tiles) {
        types.insert(tile->Type);
        EXPECT_TRUE(reachable.count(tile.get())) << name << " is in no segment";
        for (const auto& o : tile->Obstacles) {
            EXPECT_FALSE(enumName(o.Type).empty()) << name;
            EXPECT_GE(o.PositionNodes.size(), 1u) << name;
        }
    }
    for (enCellType t : {enCellType::Run, enCellType::Run2, enCellType::Run3, enCellType::Run4,
                         enCellType::Run5, enCellType::CrossRoad})
        EXPECT_TRUE(types.count(t)) << enumName(t);
}

TEST_F(PackagedContent, TutorialTeachesEachStepOnItsOwnTile) {
    const auto& list = segments[SegmentSpawnLoc::Tutorial];
    ASSERT_EQ(list.size(), 1u); // so no Anywhere segment joins it
    const auto& tutorial = list[0];
    // The x position the player should be in after the swipes so far, starting in the middle at 0.
    float lane = 0;
    int coins = 0;
    std::set<std::string> steps;
    for (const auto& t : tutorial->Definitions) {
        const std::string& n = t->Name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        ASSERT_EQ(n.rfind("Tut", 0), 0u) << n;
        EXPECT_NE(t->Type, enCellType::AreaTransition);
        auto endsWith = [&](const char* e) {
            std::string s(e);
            return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0;
        };
        // The lane moves before this tile's coins are counted, so they must lie in the lane swiped
        // into. From 0, a left swipe gives -1.5: a coin at x -1.5 counts and one at 0 does not.
        if (endsWith("Swipe Left")) lane -= 1.5f, steps.insert("left");
        if (endsWith("Swipe Right")) lane += 1.5f, steps.insert("right");
        if (endsWith("Jumping")) steps.insert("jump");
        if (endsWith("Sliding")) steps.insert("slide");
        if (endsWith("Invincibility")) steps.insert("shield");
        if (n.rfind("Tutorial FreeMove", 0) == 0) steps.insert("free");
        bool stepTile =
            endsWith("Swipe Left") || endsWith("Swipe Right") || endsWith("Jumping") || endsWith("Sliding");
        // Works both ways: a swipe, jump or slide tile must have an obstacle, and any other tile,
        // the shield and free-move ones included, must have none.
        EXPECT_EQ(!t->Obstacles.empty(), stepTile) << n << ": obstacles only where a step teaches them";
        for (const auto& c : t->CoinLocations)
            coins += std::fabs(c.x - lane) < 0.01f;
    }
    // Each step has to occur at least once; their order is not checked.
    EXPECT_EQ(steps, (std::set<std::string>{"left", "right", "jump", "slide", "shield", "free"}));
    EXPECT_GE(coins, 25) << "coins in the lanes the tutorial steers into";
}

} // namespace
