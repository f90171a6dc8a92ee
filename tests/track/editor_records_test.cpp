// The editor's level records: notifications and their order, the vector tolerance, the coin layouts and
// the global coin settings.
#include "editor/re_settings.h"
#include "editor/re_tile_data.h"
#include "editor/re_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec3;

namespace {

// One log shared by all recorders, so a test can compare the order of calls across subscribers as
// well as their number. Tests clear it midway to drop the calls made by their own preparation.
std::vector<std::string> g_calls;

// Each entry starts with the recorder's id, which lets "a:pow+" before "b:pow+" prove the order of
// notification.
struct TileRecorder : IRETileSubscriber {
    std::string id;
    explicit TileRecorder(std::string i) : id(std::move(i)) {}
    void note(const std::string& what) { g_calls.push_back(id + ":" + what); }
    void OnCoinCreated(const std::shared_ptr<RECoinData>&) override { note("coin+"); }
    void OnCoinRemoved(const std::shared_ptr<RECoinData>&) override { note("coin-"); }
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>&) override { note("set+"); }
    void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>&) override { note("set-"); }
    void OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>&) override { note("curve+"); }
    void OnCoinCurveRemoved(const std::shared_ptr<RECoinCurveData>&) override { note("curve-"); }
    void OnPowerupCreated(const std::shared_ptr<REPowerupData>& p) override { note("pow+"), last = p; }
    void OnPowerupRemoved(const std::shared_ptr<REPowerupData>&) override { note("pow-"); }
    void OnObstacleCreated(const std::shared_ptr<REObstacleData>&) override { note("obs+"); }
    void OnObstacleRemoved(const std::shared_ptr<REObstacleData>&) override { note("obs-"); }
    // Logs the enum's number, so Run3 appears as "type3".
    void OnTileTypeChanged(enCellType t) override { note("type" + std::to_string(static_cast<int>(t))); }
    std::shared_ptr<REPowerupData> last;
};

// Entries carry no id here: two subscribers hearing one change leave two equal entries.
struct ObstacleRecorder : IREObstacleSubscriber {
    void OnTypeChanged(YBObstacleType) override { g_calls.push_back("type"); }
    void OnAnimationOverrideChanged(ObstacleAnimationType) override { g_calls.push_back("anim"); }
    void OnHitSoundChanged(ObstacleHitSound) override { g_calls.push_back("hit"); }
    void OnIdleSoundChanged(ObstacleIdleSound) override { g_calls.push_back("idle"); }
    void OnScaleChanged(float) override { g_calls.push_back("scale"); }
    void OnSpeedChanged(float v) override {
        // The cast drops the fraction, so whole speeds are needed to tell entries apart.
        g_calls.push_back("speed" + std::to_string(static_cast<int>(v)));
    }
    void OnRotationSpeedChanged(float) override { g_calls.push_back("rotspeed"); }
    void OnActivationDistanceChanged(float) override { g_calls.push_back("act"); }
    void OnRotationActivationDistanceChanged(float) override { g_calls.push_back("rotact"); }
    void OnPositionsChanged(Vec3, Vec3) override { g_calls.push_back("positions"); }
    // Keeps both angles, because a change to either one is reported with the pair.
    void OnRotationsChanged(Vec3 s, Vec3 e) override {
        g_calls.push_back("rotations");
        start = s, end = e;
    }
    void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>&) override { g_calls.push_back("set+"); }
    void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>&) override { g_calls.push_back("set-"); }
    Vec3 start{}, end{};
};

struct CoinSetRecorder : IRECoinSetSubscriber {
    // The answer given to HasCoinMeshes(), set by the test to play an editor object with or
    // without coins on show.
    bool shows = false;
    bool HasCoinMeshes() const override { return shows; }
    void _RemoveFromScene() override { g_calls.push_back("remove"); }
    void _AddToScene(void*, Vec3) override { g_calls.push_back("add"); }
    void OnCoinSetDataPositionChanged(Vec3) override { g_calls.push_back("pos"); }
    void OnCoinSetDataCurveChanged(bool) override { g_calls.push_back("curve"); }
    void OnCoinSetDataLaneOffsetChanged(float) override { g_calls.push_back("x"); }
    void OnCoinSetDataYOffsetChanged(float) override { g_calls.push_back("y"); }
    void OnCoinSetDataZOffsetChanged(float) override { g_calls.push_back("z"); }
    void OnCoinSetDataCoinNumOffsetChanged(int) override { g_calls.push_back("num"); }
};

class EditorRecordsTest : public ::testing::Test {
protected:
    // The coin settings are static and outlive a test. Without the reset, a count of 5 set in one
    // test would break the layouts of 4 coins expected in another.
    void SetUp() override {
        g_calls.clear();
        RESettings::ResetCoinSettings();
    }
    void TearDown() override { RESettings::ResetCoinSettings(); }
};

TEST_F(EditorRecordsTest, TileNotifiesSubscribersInOrderAndMarksDirty) {
    RETileData tile;
    TileRecorder a("a"), b("b");
    tile.SubscribedTiles = {&a, &b};
    // The flag is cleared by hand so that finding it set later proves that the call in between did
    // it.
    tile.m_IsDirty = false;
    tile.CreateNewPowerup();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:pow+", "b:pow+"}));
    // Both subscribers receive the very record stored in the tile, not copies of it.
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.last, tile.Powerups->at(0));
    EXPECT_TRUE(tile.m_IsDirty);

    // A type set to the current one tells nobody and leaves the flag.
    g_calls.clear();
    tile.m_IsDirty = false;
    // A new tile is already a StartTile, which makes this the call that changes nothing.
    tile.SetType(enCellType::StartTile);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(tile.m_IsDirty);
    tile.SetType(enCellType::Run3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:type3", "b:type3"}));
    EXPECT_TRUE(tile.m_IsDirty);

    // Removing another tile's obstacle changes nothing but the flag.
    RETileData other;
    other.CreateNewObstacle();
    g_calls.clear();
    tile.m_IsDirty = false;
    // The obstacle is not in this tile's list, so no subscriber hears of a removal and the other
    // tile keeps it, yet the tile still counts as changed.
    tile.RemoveObstacle(other.Obstacles->at(0));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(tile.m_IsDirty);
    EXPECT_EQ(other.Obstacles->size(), 1u);

    tile.CreateNewCoinSet();
    tile.RemoveCoinSet(tile.CoinSetData->at(0));
    // The log was empty before these two calls, so it holds exactly their four entries: each
    // change reaches both subscribers before the next begins.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:set+", "b:set+", "a:set-", "b:set-"}));
}

TEST_F(EditorRecordsTest, CopySharesListsButNotSubscribers) {
    RETileData source, destination;
    TileRecorder s("s"), d("d");
    source.SubscribedTiles = {&s};
    destination.SubscribedTiles = {&d};
    source.SetType(enCellType::Run2);
    // Drops the "s:type2" entry, leaving the log to show what happens from the copy onward.
    g_calls.clear();
    RETileData::Copy(source, destination);
    destination.CreateNewPowerup();
    // The powerup was added to the destination but shows up in the source: after a copy both tiles
    // hold the same list, and an edit through one is an edit to both.
    EXPECT_EQ(source.Powerups->size(), 1u);
    // The copied type reaches the destination's own subscribers, and the source's hear nothing of
    // the later powerup.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d:type2", "d:pow+"}));
}

TEST_F(EditorRecordsTest, ObstacleSettersAndTolerance) {
    REObstacleData o;
    ObstacleRecorder a, b;
    o.SubscribedObstacles = {&a, &b};
    // Speed starts at 1, so this is no change and stays silent.
    o.SetSpeed(1);
    EXPECT_TRUE(g_calls.empty());
    o.SetSpeed(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"speed2", "speed2"}));
    g_calls.clear();
    // A shift of a millionth is within the tolerance, so the setter drops the value altogether:
    // the stored position stays at exactly zero.
    o.SetStartPosition(Vec3(1e-6f, 0, 0));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(o.StartPosition(), Vec3(0, 0, 0));
    o.SetStartRotation(Vec3(0, 45, 0));
    o.SetEndRotation(Vec3(0, 90, 0));
    EXPECT_EQ(a.start, Vec3(0, 45, 0));
    // The end angle arrived with the second call while the start angle of 45 was kept, so neither
    // setter disturbs the other's value.
    EXPECT_EQ(a.end, Vec3(0, 90, 0));

    o.SetScale(2);
    o.SetRotationSpeed(3);
    o.CreateNewCoinSet();
    // Copying an obstacle is selective. The speed of 2 carries over, but scale and rotation speed,
    // set to 2 and 3, are back at 1, and coin sets and subscribers are not taken along.
    REObstacleData copy(o);
    EXPECT_EQ(copy.Speed(), 2.0f);
    EXPECT_EQ(copy.Scale(), 1.0f);
    EXPECT_EQ(copy.RotationSpeed(), 1.0f);
    EXPECT_TRUE(copy.CoinSetData.empty());
    EXPECT_TRUE(copy.SubscribedObstacles.empty());

    REPowerupData p;
    p.SetUseGlobalChance(true);
    // A powerup's copy likewise does not take over the global chance flag.
    EXPECT_FALSE(REPowerupData(p).UseGlobalChance());
}

TEST_F(EditorRecordsTest, CoinSetLayout) {
    RECoinSetData set;
    // Four coins over a length of 8 leave three gaps of 8 / 3, hence 2.67 and 5.33 after rounding
    // to two decimals. The result is a bare run of quoted vectors without enclosing brackets.
    EXPECT_EQ(set.ConstructJSONString(),
              R"("0.00,0.50,0.00","0.00,0.50,2.67","0.00,0.50,5.33","0.00,0.50,8.00")");
    set.SetCurved(true);
    const auto& curved = set.CoinPositions();
    ASSERT_EQ(curved.size(), 4u);
    // Curving lifts the coins in between but keeps the first and last where the straight row had
    // them.
    EXPECT_EQ(curved.front(), Vec3(0, 0.5f, 0));
    EXPECT_NEAR(curved.back().z, 8.0f, 1e-5f);
    EXPECT_GT(curved[1].y, 0.5f);
    set.SetYOffset(1);
    // The offset adds to the base height: 0.5 + 1 = 1.5.
    EXPECT_NEAR(set.CoinPositions().back().y, 1.5f, 1e-5f);

    RECoinSetData straight;
    // With 4 coins by default, -4 would leave none, so it is refused and the offset stays 0. The
    // -3 below leaves one coin, which sits at the start because there is no gap to divide the
    // length by.
    straight.SetCoinNumOffset(-4);
    EXPECT_EQ(straight.CoinNumOffset(), 0);
    straight.SetCoinNumOffset(-3);
    EXPECT_EQ(straight.CoinPositions(), (std::vector<Vec3>{Vec3(0, 0.5f, 0)}));
}

TEST_F(EditorRecordsTest, GlobalCoinSettingsRelayEverySetWhileItLives) {
    RECoinSetData set;
    CoinSetRecorder shown, hidden;
    shown.shows = true;
    set.SubscribedEditorCoinSets = {&hidden, &shown};
    RESettings::SetCoinNumberPerSpawn(5);
    EXPECT_EQ(set.CoinPositions().size(), 5u);
    // Two subscribers but a single remove and add: coins are rebuilt just for a subscriber that
    // reports having meshes, while both are told the position.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"remove", "add", "pos", "pos"}));

    // Counts the listeners already present, including the one for the set above, so the block
    // below can be measured against it.
    size_t before = RESettings::OnCoinSettingsChanged.count();
    {
        RECoinSetData dropped;
        RECoinCurveData curve;
        // A coin set and a coin curve each register one listener when created, and leaving the
        // block must take both away again.
        EXPECT_EQ(RESettings::OnCoinSettingsChanged.count(), before + 2);
    }
    EXPECT_EQ(RESettings::OnCoinSettingsChanged.count(), before);
    RESettings::SetCoinNumberPerSpawn(RESettings::CoinNumberPerSpawn + 1); // nothing dangling is called
}

TEST_F(EditorRecordsTest, CoinCurvePreview) {
    RECoinCurveData curve;
    const auto& standard = curve.CoinPositions();
    ASSERT_EQ(standard.size(), 6u);
    EXPECT_EQ(standard.front(), Vec3(0, 0.5f, 0));
    EXPECT_NEAR(standard.back().z, 7.5f, 1e-5f);
    curve.SetJumpType(CoinCurveGenerator::JumpType::SPRING);
    // The spring's curve is 2.5 times as long as the standard one: 7.5 * 2.5 = 18.75.
    EXPECT_NEAR(curve.CoinPositions().back().z, 18.75f, 1e-4f);
    // Looks for the highest coin instead of naming an index, so the check holds wherever along the
    // curve the peak falls.
    float top = 0;
    for (const Vec3& p : curve.CoinPositions())
        top = std::max(top, p.y);
    EXPECT_GT(top, 3.0f); // raised toward the 5.3 control height
}

TEST_F(EditorRecordsTest, JSONParsingHelpers) {
    auto doc = engine::JsonDocument::parse(R"({"flag":"yes","n":"abc","f":"1.5","v":"1,2"})");
    engine::JsonNode o = doc.root();
    using JP = REUtility::JSONParsing;
    EXPECT_TRUE(JP::SafeParse(o, "flag", false));
    // A key that is present but unreadable as a number gives 0; the default of 7 is for a missing
    // key.
    EXPECT_EQ(JP::SafeParse(o, "n", 7), 0);
    EXPECT_EQ(JP::SafeParse(o, "missing", 7), 7);
    EXPECT_EQ(JP::SafeParse(o, "f", 0.0f), 1.5f);
    // A vector with two parts gives no value at all, which callers can tell apart from the default
    // returned for a missing key.
    EXPECT_EQ(JP::SafeParse(o, "v", Vec3(1, 1, 1)), std::nullopt);
    EXPECT_EQ(JP::SafeParse(o, "missing", Vec3(1, 1, 1)), Vec3(1, 1, 1));
    // The float nearest to 12.345 lies slightly above it, so two decimals round up to 12.35.
    EXPECT_EQ(JP::Vec3ToJSON(Vec3(1, -0.5f, 12.345f)), "\"1.00,-0.50,12.35\"");
    std::string sb;
    // In C++ a string literal converts to bool more readily than to std::string, so an overload
    // set without a match for text would pick the flag version.
    JP::AppendKeyValueJSONPair("Name", "x", sb); // a text, not a flag
    EXPECT_EQ(sb, R"("Name":"x")");
}

} // namespace
