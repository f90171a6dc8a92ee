/*
 * Exercises the picker that queues tiles for the track, choosing segments by run speed, area,
 * locks and the time since the last area transition. A case writes segments straight into
 * YBSegmentManager::Segments, sets the area and speed in TempData, and reads the outcome back from
 * TempData::TileSpawnList through the fixture's draw(). The picker sorts the tables into speed
 * bands on the first draw and keeps them until HasSortedLists is cleared, so replacing a table
 * after a draw needs that flag reset. These tables and counters are static, which is why the
 * fixture resets them before and after each test. Two cases also run an engine, because a lock
 * ends only as game time passes.
 */
#include "track/level/segment_manager.h"

#include "track/level/track_routine_host.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/slot.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Seg = YBSegmentManager::YBSegment;
using L = SegmentSpawnLoc;

// The single tile carries the segment's own name, so the names in the queue tell which segments
// were drawn. The zero defaults make a segment that fits each speed band and takes no lock when
// drawn: a maximum of 0 means no upper limit.
std::shared_ptr<Seg> makeSegment(const std::string& name, float min = 0, float max = 0, float lock = 0) {
    auto s = std::make_shared<Seg>();
    s->Name = name;
    s->MinSpawnDistance = min;
    s->MaxSpawnDistance = max;
    s->TimeUntilNextAllowed = lock;
    auto tile = std::make_shared<ZXTile>();
    tile->Name = name;
    s->Definitions = {tile};
    return s;
}

class PickerTest : public ::testing::Test {
protected:
    // The fixed seed makes the random draws the same on each run. Preferences go to memory first,
    // so the tutorial flag that a test saves does not reach stored preferences.
    void SetUp() override {
        engine::Prefs::useMemory();
        SaveData::ResetCaches();
        TempData::ResetToLaunch();
        YBSegmentManager::ResetToLaunch();
        engine::Random::seed(7);
    }
    // The picker's tables are static and would otherwise carry this test's segments and counters
    // into tests that do not use this fixture.
    void TearDown() override {
        YBSegmentManager::ResetToLaunch();
        TempData::ResetToLaunch();
    }
    // Tile names queued by one AddSegments call.
    std::vector<std::string> draw(int n = 1) {
        // Emptied first so that the names returned belong to this call alone, not to an earlier
        // draw in the same test.
        TempData::TileSpawnList.clear();
        YBSegmentManager::AddSegments(n);
        std::vector<std::string> names;
        for (auto& t : TempData::TileSpawnList)
            names.push_back(t->Name);
        return names;
    }
};

TEST(PickerBands, RunSpeedToBand) {
    // The pairs sit on the edges: 0.45 is still band 0, 0.46 and 0.5 share band 1, and 0.8 is band
    // 7. A speed beyond the last band, such as 1.2, goes back to band 0 rather than to an index
    // past the end.
    const std::pair<float, int> cases[] = {{0.3f, 0}, {0.45f, 0}, {0.46f, 1},
                                           {0.5f, 1}, {0.8f, 7},  {1.2f, 0}};
    for (auto [speed, band] : cases)
        EXPECT_EQ(YBSegmentManager::BandForSpeed(speed), band) << speed;
}

TEST_F(PickerTest, SortingIntoBands) {
    YBSegmentManager::Segments[L::City] = {makeSegment("open", 0.5f, 0), makeSegment("narrow", 0.5f, 0.6f),
                                           makeSegment("never", 0.9f, 0)};
    YBSegmentManager::SortSegments();
    EXPECT_TRUE(YBSegmentManager::HasSortedLists);
    auto& bands = YBSegmentManager::SortedSegments[L::City];
    std::vector<std::string> expected[8] = {
        {},       {"open", "narrow"}, {"open", "narrow"}, {"open", "narrow"},
        {"open"}, {"open"},           {"open"},           {"open"}};
    for (int b = 0; b < 8; ++b) {
        std::vector<std::string> names;
        for (auto& s : bands[static_cast<size_t>(b)])
            names.push_back(s->Name);
        EXPECT_EQ(names, expected[b]) << "band " << b;
    }
    // A location the file never held sorts into empty bands.
    EXPECT_TRUE(YBSegmentManager::BandList(L::Park2, 3).empty());
    // Sorting again replaces the lists instead of failing.
    YBSegmentManager::SortSegments();
    // Two and not four: a second sort that appended to the old lists would hold each segment twice
    // and skew the draw.
    EXPECT_EQ(YBSegmentManager::SortedSegments[L::City][1].size(), 2u);
}

TEST_F(PickerTest, EmptyBandFallsBackToBandZero) {
    // A maximum of 0.45 puts this segment in band 0 alone, while the speed of 0.7 set below asks
    // for a higher band. Only the fallback can find it.
    YBSegmentManager::Segments[L::City] = {makeSegment("slow", 0, 0.45f)};
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    TempData::PlayerRunSpeed = 0.7f;
    EXPECT_EQ(draw(), (std::vector<std::string>{"slow"}));
    YBSegmentManager::Segments[L::City].clear();
    // Clearing the table is not enough, because the sorted lists hold their own pointers to the
    // segment. Dropping the flag makes the next draw sort the now empty table.
    YBSegmentManager::HasSortedLists = false;
    EXPECT_TRUE(draw().empty()); // both empty: nothing queued, no failure
}

// Each test segment has one tile, so the number of names equals the number of segments drawn.
TEST_F(PickerTest, DrawCountsAndAreas) {
    YBSegmentManager::Segments[L::Park] = {makeSegment("p")};
    YBSegmentManager::Segments[L::City] = {makeSegment("c")};
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    EXPECT_EQ(draw(3), (std::vector<std::string>{"p", "p", "p"}));
    EXPECT_TRUE(draw(0).empty());
    // The Default area has no table of its own here and draws from the City list.
    TempData::CurrentSubTheme = enCellSubTheme::Default;
    EXPECT_EQ(draw(), (std::vector<std::string>{"c"}));
}

TEST_F(PickerTest, EveryUnlockedSegmentCanComeUp) {
    YBSegmentManager::Segments[L::Park] = {makeSegment("a"), makeSegment("b"), makeSegment("c")};
    YBSegmentManager::Segments[L::Park][1]->CanUseSegment = false;
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    std::set<std::string> seen;
    // With two unlocked segments, 60 draws leave next to no chance of missing one if both are
    // equally likely, so the exact set can be compared.
    for (int i = 0; i < 60; ++i)
        seen.insert(draw()[0]);
    EXPECT_EQ(seen, (std::set<std::string>{"a", "c"}));
    // The lists are already sorted by now. The locks still take effect without another sort
    // because tables and lists share the same segment objects.
    YBSegmentManager::Segments[L::Park][0]->CanUseSegment = false;
    YBSegmentManager::Segments[L::Park][2]->CanUseSegment = false;
    EXPECT_TRUE(draw(2).empty()); // all locked: the call ends
}

TEST_F(PickerTest, TransitionDraws) {
    YBSegmentManager::Segments[L::City] = {makeSegment("city")};
    YBSegmentManager::Segments[L::FromCity] = {makeSegment("leave city")};
    YBSegmentManager::Segments[L::Tutorial] = {makeSegment("tutorial")};
    TempData::CurrentSubTheme = enCellSubTheme::City1;
    // Just under the 30 second threshold: the regular list serves, and the draw leaves the count
    // as it was.
    YBSegmentManager::timeSinceTransition = 29.9f;
    EXPECT_EQ(draw(), (std::vector<std::string>{"city"}));
    EXPECT_FLOAT_EQ(YBSegmentManager::timeSinceTransition, 29.9f);
    YBSegmentManager::timeSinceTransition = 30.0f;
    // The first of the two draws finds the count at 30, takes the FromCity segment and sets the
    // count to 0. The second therefore finds no transition due and takes a City segment.
    EXPECT_EQ(draw(2), (std::vector<std::string>{"leave city", "city"}));
    EXPECT_EQ(YBSegmentManager::timeSinceTransition, 0.0f);
    // A locked transition segment gives way to the regular list.
    YBSegmentManager::Segments[L::FromCity][0]->CanUseSegment = false;
    YBSegmentManager::timeSinceTransition = 31.0f;
    EXPECT_EQ(draw(), (std::vector<std::string>{"city"}));
    // The tutorial has no transition list: the count restarts and the tutorial list serves.
    TempData::CurrentSubTheme = enCellSubTheme::Tutorial;
    YBSegmentManager::timeSinceTransition = 40.0f;
    EXPECT_EQ(draw(), (std::vector<std::string>{"tutorial"}));
    EXPECT_EQ(YBSegmentManager::timeSinceTransition, 0.0f);
}

// Time counts towards the next transition only while the game is playing, the tutorial is done and
// the run is not paused.
TEST_F(PickerTest, TickCountsOnlyPlayAfterTheTutorial) {
    struct Case {
        GameState state;
        bool tutorialDone;
        bool paused;
        bool counts;
    };
    // The first row meets all the conditions and each later row breaks exactly one, so a failure
    // points at the condition that was lost.
    const Case cases[] = {{GameState::Playing, true, false, true},
                          {GameState::Playing, true, true, false},
                          {GameState::Playing, false, false, false},
                          {GameState::MainMenu, true, false, false},
                          {GameState::Death, true, false, false}};
    engine::Time::reset();
    // No engine runs here, so the frame time is written by hand. A step of 0.25 is exact in
    // binary, which allows the plain comparison with 1.25.
    engine::Time::state().deltaTime = 0.25f;
    for (const Case& c : cases) {
        TempData::GameState = c.state;
        TempData::IsPaused = c.paused;
        SaveData::SetCompletedTutorial(c.tutorialDone);
        YBSegmentManager::timeSinceTransition = 1.0f;
        YBSegmentManager::Tick();
        EXPECT_EQ(YBSegmentManager::timeSinceTransition, c.counts ? 1.25f : 1.0f)
            << static_cast<int>(c.state);
    }
    YBSegmentManager::ResetData();
    EXPECT_EQ(YBSegmentManager::timeSinceTransition, 0.0f);
    engine::Time::reset();
}

// The first draw sorts the table and sets the flag. If the reset left the flag set, the replaced
// table would not be sorted in and the next draw would still give the old segment.
TEST_F(PickerTest, EditorResetForgetsTheSortedLists) {
    YBSegmentManager::Segments[L::Park] = {makeSegment("old")};
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    EXPECT_EQ(draw(), (std::vector<std::string>{"old"}));
    YBSegmentManager::EditorReset();
    EXPECT_FALSE(YBSegmentManager::HasSortedLists);
    YBSegmentManager::Segments[L::Park] = {makeSegment("new")};
    EXPECT_EQ(draw(), (std::vector<std::string>{"new"}));
}

TEST_F(PickerTest, LockHoldsForItsTimeInGameTime) {
    // Frames last 0.25 s of game time, so the frame counts below translate directly into seconds.
    engine::Engine engine(engine::EngineOptions{true, 0.25f, false, 1});
    engine::SceneManager::registerScene("picker", [](engine::Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("picker"));
    auto locking = makeSegment("locking", 0, 0, 5.0f);
    YBSegmentManager::Segments[L::Park] = {locking, makeSegment("other")};
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    // Draw until the locking segment comes up, then it must not come again within 5 s of game time.
    for (int i = 0; i < 50 && locking->CanUseSegment; ++i)
        draw();
    ASSERT_FALSE(locking->CanUseSegment);
    for (int frame = 0; frame < 18; ++frame) { // 4.5 s
        EXPECT_EQ(draw(), (std::vector<std::string>{"other"}));
        engine.step();
    }
    // Together with the 18 frames above this makes 21 frames or 5.25 s, just past the 5 s lock.
    engine.stepFrames(3);
    EXPECT_TRUE(locking->CanUseSegment);
    // The lock outlives a reload that drops the segment from the tables.
    for (int i = 0; i < 50 && locking->CanUseSegment; ++i)
        draw();
    YBSegmentManager::EditorReset();
    // With the tables reset and this pointer gone, the running lock has to finish on a segment the
    // test no longer holds. The 24 frames that follow are 6 s, enough to carry it past its end.
    locking.reset();
    engine.stepFrames(24);
    engine.shutdown();
    engine::SceneManager::clearRegistry();
}

// The run controller's stand-in: the host of the track's routines while it lives.
class TrackHost : public engine::Component, public TrackRoutineHost {
public:
    // The slot is taken on Awake and given up in OnDestroy, so a lookup does not return a host
    // that has been destroyed.
    void Awake() override { m_slot.take(this); }
    void OnDestroy() override { m_slot.release(); }
    // Routines started through the host run on this component, which is why destroying its object
    // ends them.
    engine::Component* RoutineComponent() override { return this; }

private:
    engine::SlotInstall<TrackRoutineHost> m_slot;
};

TEST_F(PickerTest, LocksRunOnTheInstalledHostAndEndWithIt) {
    engine::Engine engine(engine::EngineOptions{true, 0.25f, false, 1});
    engine::SceneManager::registerScene("picker", [](engine::Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow("picker"));
    engine::GameObject* hostObject = engine::GameObject::create("Run");
    hostObject->addComponent<TrackHost>();
    auto locking = makeSegment("locking", 0, 0, 1.0f);
    YBSegmentManager::Segments[L::Park] = {locking, makeSegment("other")};
    TempData::CurrentSubTheme = enCellSubTheme::Park1;
    for (int i = 0; i < 50 && locking->CanUseSegment; ++i)
        draw();
    ASSERT_FALSE(locking->CanUseSegment);
    EXPECT_FALSE(engine::findObject("YBSegmentManager locks")) << "no hidden host while one is installed";
    // The host goes before the lock is up: the lock goes with it, and the segment stays locked.
    engine::destroy(hostObject);
    // Eight frames are 2 s, twice the length of the lock, so a routine that had outlived its host
    // would have unlocked the segment by now.
    engine.stepFrames(8);
    EXPECT_FALSE(locking->CanUseSegment);
    EXPECT_FALSE(engine::Slot<TrackRoutineHost>::get());
    // With no host left the picker makes its hidden one.
    locking->CanUseSegment = true;
    // The segment was unlocked by hand just before, since the routine that should have done it
    // ended with the host. Drawing it again starts a new lock, this time with the slot empty.
    for (int i = 0; i < 50 && locking->CanUseSegment; ++i)
        draw();
    EXPECT_TRUE(engine::findObject("YBSegmentManager locks"));
    // The same 2 s as before, but now the hidden host is alive and the 1 s lock runs out.
    engine.stepFrames(8);
    EXPECT_TRUE(locking->CanUseSegment);
    engine.shutdown();
    engine::SceneManager::clearRegistry();
}

} // namespace
