// The level source. Lanes lie at x -1.5, 0 and 1.5; a tile is 40 units long along z, and the source
// counts z from where the runner enters it (0) to where it leaves (40). The files hold positions relative
// to the cell's origin, its centre, so every z is moved back by half a cell on the way out. Each tile teaches
// or tests one thing, and its coins sit where the runner is after doing it: in the free lane past a block, in
// an arc over a jump, in a low row under a slide.
#include "tools/leveldata/packaged_levels.h"

#include "editor/re_settings.h"

#include <array>
#include <map>

using engine::Vec3;
using JT = CoinCurveGenerator::JumpType;
using OT = YBObstacleType;

namespace {

// Describes the levels as code and returns them as tile and segment records. BuildPackagedLevels()
// creates one Builder, lets tutorial() and then area() fill it, and moves the result out. Within
// each of the two, tiles come first, because segments refer to tiles by name and share the same
// records. The four areas use one set of layouts and differ in name, spawn location and obstacle
// types. Coin settings are global editor state, so they are put to their start values for the
// build and restored afterwards.
constexpr float LEFT = -1.5f, MID = 0.0f, RIGHT = 1.5f;
constexpr float HALF_CELL = 20.0f;

// From "units into the tile" to the cell-local position the game places things at.
Vec3 local(Vec3 p) {
    // Entering at z 0 becomes -20, the middle 20 becomes 0, and an obstacle written at 24 ends up
    // at 4.
    return Vec3(p.x, p.y, p.z - HALF_CELL);
}

// Collects the records in order and keeps an index of tiles by name. The static helpers append a
// part to a tile and then set up the last element of its list, so they need no Builder of their
// own.
class Builder {
public:
    PackagedLevels levels;

    std::shared_ptr<RETileData> tile(const std::string& name, enCellType type) {
        auto t = std::make_shared<RETileData>();
        t->Name = name;
        t->SetType(type);
        // A second tile of the same name would take over this entry while both stayed in the list,
        // so names must be unique.
        m_byName[name] = t;
        levels.tiles.push_back(t);
        return t;
    }
    // Sets type, both ends, speed, distances and animation explicitly. Start and end are the same
    // point and the speed is 0, so the obstacle stands still unless the caller changes it through
    // the returned reference.
    static REObstacleData& obstacle(RETileData& t, OT type, Vec3 at) {
        t.CreateNewObstacle();
        REObstacleData& o = *t.Obstacles->back();
        o.SetObsType(type);
        o.SetStartPosition(local(at));
        o.SetEndPosition(local(at));
        o.SetSpeed(0);
        o.SetActivationDistance(0);
        o.SetRotationActivationDistance(0);
        o.SetAnimationOverride(ObstacleAnimationType::DEFAULT);
        return o;
    }
    // Starts from a standing obstacle and overrides its end, speed, activation distance and
    // animation. The start point stays as obstacle() set it.
    static void moving(RETileData& t, OT type, Vec3 from, Vec3 to, float speed) {
        REObstacleData& o = obstacle(t, type, from);
        o.SetEndPosition(local(to));
        o.SetSpeed(speed);
        o.SetActivationDistance(60);
        o.SetAnimationOverride(ObstacleAnimationType::HIT_MOVING);
    }
    // extraCoins is added to the basic number of coins and is not a total: with the start settings
    // 0 gives 4 coins and 2 gives 6. The height defaults to 0.5, low enough to collect while
    // running or sliding.
    static void row(RETileData& t, float lane, float z, int extraCoins = 0, float y = 0.5f) {
        t.CreateNewCoinSet();
        RECoinSetData& s = *t.CoinSetData->back();
        s.SetPosition(local(Vec3(lane, y, z)));
        s.SetCoinNumOffset(extraCoins);
    }
    static void arc(RETileData& t, float lane, float z, JT jump) {
        t.CreateNewCoinCurve();
        RECoinCurveData& c = *t.CoinCurveData->back();
        c.SetPosition(local(Vec3(lane, 0.5f, z)));
        c.SetJumpType(jump);
    }
    // With global set, the tile's own chance is stored as 100 and the shared chance is switched
    // on. Otherwise the shared chance is off and the power-up has its own chance of 35.
    static void powerup(RETileData& t, PowerUpType type, float lane, float z, bool global = true) {
        t.CreateNewPowerup();
        REPowerupData& p = *t.Powerups->back();
        p.SetPowType(type);
        p.SetPosition(local(Vec3(lane, 1.0f, z)));
        p.SetSpawnChance(global ? 100.0f : 35.0f);
        p.SetUseGlobalChance(global);
    }
    void segment(const std::string& name, SegmentSpawnLoc loc, std::initializer_list<const char*> tiles,
                 float minSpeed, float maxSpeed) {
        auto s = std::make_shared<RESegmentRecord>();
        s->m_Name = name;
        s->m_SegmentLocation = loc;
        // at() throws for an unknown name, so a segment can only be made after its tiles, and a
        // misspelt name stops the build.
        for (const char* n : tiles)
            s->m_Tiles.push_back(m_byName.at(n));
        s->m_MinSpawn = minSpeed;
        s->m_MaxSpawn = maxSpeed;
        levels.segments.push_back(s);
    }

private:
    std::map<std::string, std::shared_ptr<RETileData>> m_byName;
};

void tutorial(Builder& b) {
    using CT = enCellType;
    // The welcome tile has no step to wait for, so it must not be a slow tile (the runner would stop there).
    auto intro = b.tile("Tutorial Introduction", CT::Run);
    Builder::row(*intro, MID, 10, 2); // 6 coins on the way in
    auto left = b.tile("Tutorial Slow Swipe Left", CT::Run);
    Builder::obstacle(*left, OT::TRASH_CAN, Vec3(MID, 0, 24));
    Builder::row(*left, LEFT, 26); // 4 in the lane the step steers into
    auto right = b.tile("Tutorial Slow Swipe Right", CT::Run);
    Builder::obstacle(*right, OT::HYDRANT, Vec3(LEFT, 0, 24));
    Builder::row(*right, MID, 26);
    auto jump = b.tile("Tutorial Slow Jumping", CT::Run);
    Builder::obstacle(*jump, OT::BARRICADE, Vec3(MID, 0, 20)); // a jump from the stop clears it
    Builder::row(*jump, MID, 20, 1, 1.5f);                     // 5 coins over the barricade
    auto slide = b.tile("Tutorial Slow Sliding", CT::Run);
    Builder::obstacle(*slide, OT::SIGN_DUCK, Vec3(MID, 0, 24));
    Builder::row(*slide, MID, 20); // 4 low coins under the sign
    auto shield = b.tile("Tutorial Slow Invincibility", CT::Run);
    Builder::row(*shield, MID, 14);
    // Has no obstacle: after the middle row the coins lie in both outer lanes, so either side
    // pays.
    auto free = b.tile("Tutorial FreeMove Coins", CT::Run2);
    Builder::row(*free, MID, 4, 2);
    Builder::row(*free, LEFT, 20);
    Builder::row(*free, RIGHT, 20);
    auto end = b.tile("Tutorial End", CT::Run);
    Builder::row(*end, MID, 10, 4);
    b.segment("Tutorial", SegmentSpawnLoc::Tutorial,
              {"Tutorial Introduction", "Tutorial Slow Swipe Left", "Tutorial Slow Swipe Right",
               "Tutorial Slow Jumping", "Tutorial Slow Sliding", "Tutorial Slow Invincibility",
               "Tutorial FreeMove Coins", "Tutorial End"},
              0, 0);
}

// Names the obstacles that fill each role in the shared layouts. The table in
// BuildPackagedLevels() fills these fields by position, so changing their order here would swap
// roles there without a compile error.
struct AreaStyle {
    const char* prefix;
    SegmentSpawnLoc regular;
    SegmentSpawnLoc transition;
    OT jumpOver, jumpOver2, slideUnder, slideUnder2, blocker, blocker2, mover, ramp;
};

// Makes eleven tiles and nine segments for one area. Tile names carry the area's prefix, as in
// "City Open" and "City2 Open", which keeps the areas apart in the shared tile list.
void area(Builder& b, const AreaStyle& a) {
    using CT = enCellType;
    auto name = [&](const char* what) { return std::string(a.prefix) + " " + what; };
    auto t = [&](const char* what, CT type) { return b.tile(name(what), type); };

    auto open = t("Open", CT::Run);
    Builder::row(*open, MID, 4);
    Builder::row(*open, LEFT, 22);
    Builder::powerup(*open, PowerUpType::Random, RIGHT, 30);

    // All three lanes are blocked at the same z, so there is no way round and the runner has to
    // jump. The arc lies over the middle one.
    auto jump = t("Jump", CT::Run2);
    Builder::obstacle(*jump, a.jumpOver, Vec3(LEFT, 0, 20));
    Builder::obstacle(*jump, a.jumpOver, Vec3(MID, 0, 20));
    Builder::obstacle(*jump, a.jumpOver2, Vec3(RIGHT, 0, 20));
    Builder::arc(*jump, MID, 20, JT::STANDARD);

    // Only the middle and left lanes need a slide. The right lane is open and has its own row, so
    // changing lanes is a second way through.
    auto slide = t("Slide", CT::Run3);
    Builder::obstacle(*slide, a.slideUnder, Vec3(MID, 0, 20));
    Builder::obstacle(*slide, a.slideUnder2, Vec3(LEFT, 0, 20));
    Builder::row(*slide, MID, 16);
    Builder::row(*slide, RIGHT, 16);

    // Blocks the left and middle lanes at z 18. The six coins lie in the right lane, the one that
    // stays free.
    auto blockLeft = t("Block Left", CT::Run4);
    Builder::obstacle(*blockLeft, a.blocker, Vec3(LEFT, 0, 18));
    Builder::obstacle(*blockLeft, a.blocker2, Vec3(MID, 0, 18));
    Builder::row(*blockLeft, RIGHT, 10, 2);

    auto blockRight = t("Block Right", CT::Run5);
    Builder::obstacle(*blockRight, a.blocker, Vec3(RIGHT, 0, 18));
    Builder::obstacle(*blockRight, a.blocker2, Vec3(MID, 0, 18));
    Builder::row(*blockRight, LEFT, 10, 2);
    Builder::powerup(*blockRight, PowerUpType::Magnet, LEFT, 32, false);

    auto cross = t("Crossing", CT::CrossRoad);
    // Runs from x -7.5 to 7.5, starting and ending 6 units outside the outer lanes, so it passes
    // through all three.
    Builder::moving(*cross, a.mover, Vec3(LEFT - 6, 0, 24), Vec3(RIGHT + 6, 0, 24), 4);
    Builder::row(*cross, MID, 2);

    auto ramp = t("Ramp", CT::Run);
    Builder::obstacle(*ramp, a.ramp, Vec3(MID, 0, 12));
    Builder::arc(*ramp, MID, 14, JT::RAMP);
    Builder::row(*ramp, LEFT, 6);

    auto spring = t("Spring", CT::Run2);
    // This ramp is the same in every area and does not come from the style. Its arc is placed 2
    // units behind it, as on the ramp tile.
    Builder::obstacle(*spring, OT::RAMP_PINK_SMALL_UP, Vec3(RIGHT, 0, 8));
    Builder::arc(*spring, RIGHT, 10, JT::SPRING);
    Builder::obstacle(*spring, a.blocker, Vec3(LEFT, 0, 26));
    Builder::powerup(*spring, PowerUpType::CoinMultiplier, MID, 30);

    auto weave = t("Weave", CT::Run3);
    Builder::obstacle(*weave, a.blocker, Vec3(LEFT, 0, 10));
    Builder::obstacle(*weave, a.blocker2, Vec3(RIGHT, 0, 28));
    Builder::row(*weave, MID, 4, 4);
    // Moves from z 36 back to 20 in the middle lane, against the runner's direction, between a
    // block on the left at 10 and one on the right at 28.
    Builder::moving(*weave, a.mover, Vec3(MID, 0, 36), Vec3(MID, 0, 20), 2);

    auto curved = t("Coin Hill", CT::Run4);
    Builder::row(*curved, MID, 6, 2);
    // back() is the row added just above, so this has to come before another row is added to the
    // tile.
    curved->CoinSetData->back()->SetCurved(true);
    Builder::obstacle(*curved, a.jumpOver2, Vec3(RIGHT, 0, 20));
    Builder::powerup(*curved, PowerUpType::DoubleJump, LEFT, 24);

    auto leave = t("Leaving", CT::AreaTransition);
    Builder::row(*leave, MID, 8);

    const std::string p = a.prefix;
    // Works like Builder::segment() but puts the prefix before each name and searches the tile
    // list. The full names are built as strings first, because the tiles are passed as bare words
    // such as "Open".
    auto seg = [&](const char* what, std::initializer_list<const char*> tiles, float lo, float hi) {
        std::vector<std::string> names;
        for (const char* n : tiles)
            names.push_back(p + " " + n);
        auto s = std::make_shared<RESegmentRecord>();
        s->m_Name = p + " " + what;
        s->m_SegmentLocation = a.regular;
        // The outer loop goes over the names, so the tiles keep the order in which they are
        // played. A name used twice, like "Open", adds the same shared tile twice, and a name
        // without a tile adds nothing.
        for (const auto& n : names)
            for (const auto& tile : b.levels.tiles)
                if (tile->Name == n) s->m_Tiles.push_back(tile);
        s->m_MinSpawn = lo;
        s->m_MaxSpawn = hi;
        b.levels.segments.push_back(s);
    };
    seg("Warm Up", {"Open", "Coin Hill", "Open"}, 0, 0.55f);
    seg("First Jumps", {"Open", "Jump", "Open", "Slide"}, 0, 0);
    seg("Lanes", {"Block Left", "Open", "Block Right"}, 0.3f, 0.6f);
    seg("Crossing", {"Open", "Crossing", "Jump"}, 0.45f, 0);
    seg("Ramps", {"Ramp", "Open", "Spring"}, 0.5f, 0);
    seg("Weaving", {"Weave", "Slide", "Block Right"}, 0.55f, 0.75f);
    seg("Gauntlet", {"Jump", "Block Left", "Slide", "Weave"}, 0.6f, 0);
    seg("Rush", {"Crossing", "Spring", "Weave", "Coin Hill"}, 0.65f, 0);

    // The way out gets the area's transition location instead of the regular one and ends with the
    // tile of type AreaTransition. Its spawn limits are not set here and keep the record's
    // defaults.
    auto out = std::make_shared<RESegmentRecord>();
    out->m_Name = p + " Way Out";
    out->m_SegmentLocation = a.transition;
    for (const char* n : {"Open", "Coin Hill", "Leaving"})
        for (const auto& tile : b.levels.tiles)
            if (tile->Name == p + " " + n) out->m_Tiles.push_back(tile);
    b.levels.segments.push_back(out);
}

} // namespace

PackagedLevels BuildPackagedLevels() {
    // The coins are baked with the editor's start settings, whatever a session changed.
    int coins = RESettings::CoinNumberPerSpawn;
    // Read before the reset below; read after it, the restore at the end would only put the start
    // values back.
    float length = RESettings::CoinLength, height = RESettings::CoinHeightCurve;
    RESettings::ResetCoinSettings();
    Builder b;
    tutorial(b);
    using L = SegmentSpawnLoc;
    // The second city and park draw mostly on the obstacles of the first but give them other
    // roles: TRASH_CAN is a blocker in City and something to jump over in City2.
    const AreaStyle areas[] = {
        {"City", L::City, L::FromCity, OT::BARRICADE, OT::HYDRANT, OT::TELEPHONE_LINE, OT::SIGN_DUCK,
         OT::POST_BOX, OT::TRASH_CAN, OT::FLYING_BIRDS, OT::RAMP_BLUE_LONG_UP},
        {"Park", L::Park, L::FromPark, OT::BENCH, OT::WOODEN_LOG, OT::TREE_BRANCH, OT::BUNTING, OT::TREE,
         OT::POND, OT::FLYING_BIRDS, OT::RAMP_PINK_LONG_UP},
        {"City2", L::City2, L::FromCity2, OT::TRASH_CAN, OT::BARRICADE, OT::SIGN_DUCK, OT::TELEPHONE_LINE,
         OT::HYDRANT, OT::POST_BOX, OT::FLYING_BIRDS, OT::RAMP_BLUE_SMALL_UP},
        {"Park2", L::Park2, L::FromPark2, OT::WOODEN_LOG, OT::BENCH, OT::BUNTING, OT::TREE_BRANCH_FLIPPED,
         OT::POND, OT::TREE, OT::FLYING_BIRDS, OT::RAMP_PINK_SMALL_UP},
    };
    for (const AreaStyle& a : areas)
        area(b, a);
    RESettings::CoinNumberPerSpawn = coins;
    RESettings::CoinLength = length;
    RESettings::CoinHeightCurve = height;
    // The tiles were just generated, so they are handed over as unchanged, not as edits waiting to
    // be saved.
    for (auto& t : b.levels.tiles)
        t->m_IsDirty = false;
    // levels is a member of b, and a member is not moved on return by itself, so without std::move
    // both lists would be copied.
    return std::move(b.levels);
}
