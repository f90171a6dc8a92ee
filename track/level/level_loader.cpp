/*
 * Loads the tile and segment files into the tables the run picks from, and deals with a file that
 * cannot be used. The readers in LevelRead walk the JSON, and the small helpers throw a Failure
 * that names the member; ReadTiles and ReadSegments catch it and add file and record, so callers
 * get a LevelLoadError and no exception. Tiles must be loaded before segments, because segments
 * refer to them by name. In a test run the texts come from the editor's temporary files, and a
 * failure leads back to the editor instead of ending the game.
 */
#include "track/level/level_loader.h"

#include "engine/core/check.h"

#include "track/level/level_codec.h"

#include "foundation/test_run_switches.h"
#include "foundation/zx_debug.h"
#include "foundation/zx_file.h"

#include "engine/core/app.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/json.h"
#include "engine/data/number_text.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>

// Leaves out the parts that are empty. With all of them set it reads like: Level file "tiles",
// tile "Bridge" (element 3), member "Obstacles[1].speed": "x" is not a number.
std::string LevelLoadError::message() const {
    std::string m = "Level file \"" + file + "\"";
    if (!record.empty()) m += ", " + record;
    if (!member.empty()) m += ", member \"" + member + "\"";
    return m + ": " + what;
}

namespace LevelRead {

namespace {

using engine::JsonNode;
using engine::Vec3;

// The member path inside the current record and the failure, raised to the record's reader.
struct Failure {
    std::string member;
    std::string what;
};

// Where a member sits inside the current record ("Obstacles[1].speed"). Nearly every file loads cleanly,
// so the words are only put together for a failure.
struct MemberPath {
    // Points at the enclosing path without owning it, so the parent must outlive this one. A
    // temporary passed as an argument lives until the call returns, which is long enough for the
    // readers below; a path stored after its parent is gone would dangle.
    const MemberPath* parent;
    const char* name; // a member by name, or an element (nullptr) by index
    size_t index;

    explicit MemberPath(const char* member) : MemberPath(nullptr, member, 0) {} // of the record itself
    MemberPath(const MemberPath* p, const char* n, size_t i) : parent(p), name(n), index(i) {}

    MemberPath member(const char* n) const { return {this, n, 0}; }
    MemberPath element(size_t i) const { return {this, nullptr, i}; }
    // Builds the text from the outermost parent inwards. "Obstacles", then element 1, then "speed"
    // gives "Obstacles", "Obstacles[1]" and "Obstacles[1].speed": a dot goes before a name that
    // follows something, never before an index.
    std::string text() const {
        std::string t = parent ? parent->text() : std::string();
        if (!name) return t + fmt::format("[{}]", index);
        if (!t.empty()) t += '.';
        return t + name;
    }
};

// Does not return, which is why the helpers can dereference their optional right after calling it.
// Call it only below ReadTiles or ReadSegments, whose catch blocks turn the Failure into a
// LevelLoadError.
[[noreturn]] void fail(const MemberPath& at, std::string what) {
    throw Failure{at.text(), std::move(what)};
}

// A text of 61 characters shows its first 60 followed by three dots; one of exactly 60 is shown
// whole.
std::string quoteText(std::string_view text) {
    constexpr size_t MAX = 60; // outside text in a message stays short
    std::string t(text.substr(0, MAX));
    return "\"" + t + (text.size() > MAX ? "...\"" : "\"");
}

// The scalar's text as JsonNode::text() has it, without a copy when it is a string (as level values are).
std::string_view textOf(JsonNode node, std::string& scratch) {
    // The view points either into the node's string or into scratch. A caller that shares one
    // scratch between members must be done with the first view before reading the next, since a
    // member that is not a string overwrites it.
    if (node.isString()) return node.stringView();
    scratch = node.text();
    return scratch;
}

// E appears in no parameter, so the caller has to name it. An empty text is reported as missing
// rather than as an unknown name; kind is the word used for the value in both messages.
template <typename E> E requiredName(JsonNode node, const MemberPath& at, const char* kind) {
    std::string scratch;
    std::string_view text = textOf(node, scratch);
    if (text.empty()) fail(at, fmt::format("missing {}", kind));
    auto v = enumFromName<E>(text);
    if (!v) fail(at, fmt::format("{} names no {}", quoteText(text), kind));
    return *v;
}

// The default stands in for an empty text only. A name that is present but unknown still fails, so
// a misspelt "HIT_DUKC" is reported and does not quietly become DEFAULT.
template <typename E> E optionalName(JsonNode node, const MemberPath& at, const char* kind, E empty) {
    std::string scratch;
    if (textOf(node, scratch).empty()) return empty;
    return requiredName<E>(node, at, kind);
}

// Absence is checked first so that the message says the number is missing instead of quoting an
// empty text.
float requiredNumber(JsonNode node, const MemberPath& at) {
    if (!node.exists()) fail(at, "missing number");
    std::string scratch;
    std::string_view text = textOf(node, scratch);
    auto v = engine::parseFloatStrict(text);
    if (!v) fail(at, quoteText(text) + " is not a number");
    return *v;
}

float optionalNumber(JsonNode node, const MemberPath& at, float empty) {
    std::string scratch;
    if (textOf(node, scratch).empty()) return empty;
    return requiredNumber(node, at);
}

int optionalInt(JsonNode node, const MemberPath& at, int empty) {
    std::string scratch;
    std::string_view text = textOf(node, scratch);
    if (text.empty()) return empty;
    auto v = engine::parseIntStrict(text);
    if (!v) fail(at, quoteText(text) + " is not an integer");
    return *v;
}

// Unlike the lenient flags of segments, a text such as "yes" fails the record here.
bool optionalStrictFlag(JsonNode node, const MemberPath& at, bool empty) {
    std::string scratch;
    std::string_view text = textOf(node, scratch);
    if (text.empty()) return empty;
    auto v = LevelCodec::strictFlag(text);
    if (!v) fail(at, quoteText(text) + " is neither true nor false");
    return *v;
}

// A missing member needs no check of its own: an empty text has no comma, so parseVector rejects
// it.
Vec3 vector(JsonNode node, const MemberPath& at) {
    std::string scratch;
    std::string_view text = textOf(node, scratch);
    auto v = LevelCodec::parseVector(text);
    if (!v) fail(at, quoteText(text) + " is not a vector of three numbers");
    return *v;
}

Vec3 optionalVector(JsonNode node, const MemberPath& at) {
    std::string scratch;
    if (textOf(node, scratch).empty()) return Vec3(0, 0, 0);
    return vector(node, at);
}

// Each element must be a full vector, as an empty entry is not taken for the origin. The index
// goes into the path, so the third bad node of an obstacle shows up as "locationNodes[2]".
std::vector<Vec3> vectors(JsonNode array, const MemberPath& at) {
    std::vector<Vec3> out;
    out.reserve(array.size());
    size_t i = 0;
    for (JsonNode n : array)
        out.push_back(vector(n, at.element(i++)));
    return out;
}

// The defaults 6, 12 and false repeat those of ZXCoinCurveDefinition and have to be changed
// together with them. JumpType is required although the struct has a default for it.
ZXCoinCurveDefinition readCoinCurve(JsonNode n, const MemberPath& at) {
    ZXCoinCurveDefinition c;
    c.Position = optionalVector(n["Position"], at.member("Position"));
    c.MinCoins = optionalInt(n["MinCoins"], at.member("MinCoins"), 6);
    c.MaxCoins = optionalInt(n["MaxCoins"], at.member("MaxCoins"), 12);
    c.FromCenter = optionalStrictFlag(n["FromCenter"], at.member("FromCenter"), false);
    c.JumpType = requiredName<CoinJumpType>(n["JumpType"], at.member("JumpType"), "jump type");
    return c;
}

// Only the type is required. Without the other members the power-up gets a chance of 100, follows
// the global chance and sits at the origin.
ZXPowerupDefinition readPowerup(JsonNode n, const MemberPath& at) {
    ZXPowerupDefinition p;
    p.Type = requiredName<PowerUpType>(n["type"], at.member("type"), "power-up type");
    p.Chance = optionalNumber(n["chance"], at.member("chance"), 100.0f);
    p.UseGlobalPowerupChance = optionalStrictFlag(n["UseGlobalChance"], at.member("UseGlobalChance"), true);
    p.Position = optionalVector(n["location"], at.member("location"));
    return p;
}

// Members are read in a fixed order and the first bad one ends the record, so a message names one
// problem at a time. Type, at least one location node, both activation distances and the speed are
// required; the names of animation, sounds and wrap mode may be left out.
YBObstacleDefinition readObstacle(JsonNode n, const MemberPath& at) {
    YBObstacleDefinition o;
    o.Type = requiredName<YBObstacleType>(n["type"], at.member("type"), "obstacle type");
    o.animationToPlay =
        optionalName(n["animation"], at.member("animation"), "animation", ObstacleAnimationType::DEFAULT);
    o.hitSoundToPlay =
        optionalName(n["hitSound"], at.member("hitSound"), "hit sound", ObstacleHitSound::DEFAULT);
    o.idleSoundToPlay =
        optionalName(n["idleSound"], at.member("idleSound"), "idle sound", ObstacleIdleSound::DEFAULT);
    o.PositionNodes = vectors(n["locationNodes"], at.member("locationNodes"));
    // The obstacle is placed at its first node: without one it has no place on the cell.
    if (o.PositionNodes.empty()) fail(at.member("locationNodes"), "an obstacle needs at least one node");
    o.RotationNodes = vectors(n["rotationNodes"], at.member("rotationNodes"));
    o.MovementActivationDistance = requiredNumber(n["activationDistance"], at.member("activationDistance"));
    o.RotationActivationDistance =
        requiredNumber(n["rotationActivationDistance"], at.member("rotationActivationDistance"));
    o.MovementSpeed = requiredNumber(n["speed"], at.member("speed"));
    o.NodeWrapMode = optionalName(n["wrapMode"], at.member("wrapMode"), "wrap mode", PathWrapMode::Once);
    // The one number here that is read leniently: it does not go through fail(), so its text
    // cannot reject the tile. The default of 1 applies only when the member is absent; one that is
    // present but empty goes to the lenient parser.
    JsonNode rotationSpeed = n["rotationSpeed"];
    std::string scratch;
    o.RotationSpeed =
        rotationSpeed.exists() ? engine::parseFloatLenient(textOf(rotationSpeed, scratch)) : 1.0f;
    o.CoinLocations = vectors(n["CoinLocations"], at.member("CoinLocations"));
    return o;
}

// Reads one element of "Tiles". The name is taken as it is, and whether it is unique is checked by
// ReadTiles; any bad member in a nested list fails the whole tile.
std::shared_ptr<ZXTile> readTile(JsonNode n) {
    auto tile = std::make_shared<ZXTile>();
    tile->Name = n["Name"].text();
    tile->Type = requiredName<enCellType>(n["Type"], MemberPath("Type"), "tile type");
    tile->CoinLocations = vectors(n["CoinLocations"], MemberPath("CoinLocations"));
    const MemberPath curves("CoinCurveData"), powerups("Powerups"), obstacles("Obstacles");
    JsonNode list = n["CoinCurveData"];
    tile->CoinCurves.reserve(list.size());
    size_t i = 0;
    for (JsonNode c : list)
        tile->CoinCurves.push_back(readCoinCurve(c, curves.element(i++)));
    list = n["Powerups"];
    tile->Powerups.reserve(list.size());
    // The index starts again for each list, because it becomes the element number in the path of a
    // failure.
    i = 0;
    for (JsonNode p : list)
        tile->Powerups.push_back(readPowerup(p, powerups.element(i++)));
    list = n["Obstacles"];
    tile->Obstacles.reserve(list.size());
    i = 0;
    for (JsonNode o : list)
        tile->Obstacles.push_back(readObstacle(o, obstacles.element(i++)));
    return tile;
}

// Record and member stay empty, as text that does not parse has neither, so the message goes
// straight from the file name to the parser's error.
std::optional<LevelLoadError> parseFailure(const engine::JsonDocument& doc, std::string_view file) {
    if (doc.ok()) return std::nullopt;
    return LevelLoadError{std::string(file), "", "", "not JSON: " + doc.error()};
}

} // namespace

// No name means Anywhere, while an unknown name gives nullopt, so that the caller can tell a
// segment without a location from a misspelt one.
std::optional<SegmentSpawnLoc> GetSpawnLocFromName(std::string_view name) {
    if (name.empty()) return SegmentSpawnLoc::Anywhere;
    return enumFromName<SegmentSpawnLoc>(name);
}

std::optional<PathWrapMode> GetWrapModeFromName(std::string_view name) {
    if (name.empty()) return PathWrapMode::Once;
    return enumFromName<PathWrapMode>(name);
}

// Adds to the table without clearing it. Names already there count as duplicates, and tiles read
// before a failure remain in it, so after an error the table must not be taken for a complete
// file.
std::optional<LevelLoadError> ReadTiles(std::string_view text, std::string_view file, TileTable& table) {
    auto doc = engine::JsonDocument::parse(text);
    if (auto e = parseFailure(doc, file)) return e;
    size_t index = 0;
    for (JsonNode n : doc.root()["Tiles"]) {
        // A lambda, so that the text is put together only when an error is returned. It captures
        // index by reference and therefore names the element being read at that moment.
        auto record = [&] { return fmt::format("tile {} (element {})", quoteText(n["Name"].text()), index); };
        try {
            auto tile = readTile(n);
            if (table.count(tile->Name))
                return LevelLoadError{std::string(file), record(), "Name", "a second tile of this name"};
            table.emplace(tile->Name, std::move(tile));
        } catch (const Failure& f) {
            return LevelLoadError{std::string(file), record(), f.member, f.what};
        }
        ++index;
    }
    return std::nullopt;
}

// Sorts the segments into one list per location, keeping those marked for testing in a second set,
// and hands out one of the two sets at the end. Since out is cleared first and filled last, it is
// empty after an error.
std::optional<LevelLoadError> ReadSegments(std::string_view text, std::string_view file,
                                           const TileTable& tiles, bool testingMode, SegmentTable& out) {
    out.clear();
    auto doc = engine::JsonDocument::parse(text);
    if (auto e = parseFailure(doc, file)) return e;
    std::array<YBSegmentManager::SegmentList, SEGMENT_SPAWN_LOC_COUNT> main, test;
    // A segment for Anywhere goes into all ten lists, so a picker looking at City or Tutorial
    // finds it without knowing about Anywhere. The lists share the one segment object.
    auto add = [](auto& lists, SegmentSpawnLoc loc, const YBSegmentManager::SegmentPtr& seg) {
        if (loc == SegmentSpawnLoc::Anywhere)
            for (auto& l : lists)
                l.push_back(seg);
        else
            lists[static_cast<size_t>(loc)].push_back(seg);
    };
    JsonNode segments = doc.root()["Segments"];
    // Only a member of the wrong kind is refused here. A file without "Segments" passes.
    if (segments.exists() && !segments.isArray())
        return LevelLoadError{std::string(file), "", "Segments", "not an array"};
    std::string scratch, tileName;
    for (size_t index = 0; index < segments.size(); ++index) {
        JsonNode n = segments[index];
        auto record = [&] {
            return fmt::format("segment {} (element {})", quoteText(n["Name"].text()), index);
        };
        // Skipped before anything else is read, so an unfinished segment cannot fail the load. The
        // flag is lenient: "1" or "yes" skips the segment as "true" does, and only an empty text
        // or "false" keeps it.
        if (LevelCodec::lenientFlag(textOf(n["EditorDev"], scratch))) continue;
        try {
            auto seg = std::make_shared<YBSegmentManager::YBSegment>();
            seg->Name = n["Name"].text();
            const MemberPath tileList("Tiles");
            JsonNode names = n["Tiles"];
            seg->Definitions.reserve(names.size());
            size_t t = 0;
            for (JsonNode name : names) {
                // One name buffer for the whole file: the table is keyed by std::string.
                tileName.assign(textOf(name, scratch));
                auto it = tiles.find(tileName);
                if (it == tiles.end())
                    fail(tileList.element(t), quoteText(tileName) + " names no loaded tile");
                // Copies the pointer, not the tile: segments that name the same tile share the
                // object in the tile table.
                seg->Definitions.push_back(it->second);
                ++t;
            }
            seg->MinSpawnDistance = requiredNumber(n["MinSpawnDistance"], MemberPath("MinSpawnDistance"));
            seg->MaxSpawnDistance = requiredNumber(n["MaxSpawnDistance"], MemberPath("MaxSpawnDistance"));
            seg->TimeUntilNextAllowed =
                requiredNumber(n["TimeUntilNextAllowed"], MemberPath("TimeUntilNextAllowed"));
            // locText may point into scratch, so it has to be used up, in the message too, before
            // ShouldTest is read into the same buffer below.
            std::string_view locText = textOf(n["location"], scratch);
            auto loc = GetSpawnLocFromName(locText);
            if (!loc) fail(MemberPath("location"), quoteText(locText) + " names no segment location");
            bool shouldTest = LevelCodec::lenientFlag(textOf(n["ShouldTest"], scratch));
            // A segment without tiles would queue nothing and the picker would ask again and again.
            if (seg->Definitions.empty()) {
                engine::Log::warningf("Level file \"{}\", {}: no tiles; the segment is left out", file,
                                      record());
                // Numbers and location have been read by now, so a bad one fails the load even for
                // a segment that is left out here.
                continue;
            }
            // A segment under test goes into both sets, so main is complete whether or not the
            // test set is chosen.
            if (shouldTest && testingMode) add(test, *loc, seg);
            add(main, *loc, seg);
        } catch (const Failure& f) {
            return LevelLoadError{std::string(file), record(), f.member, f.what};
        }
    }
    using L = SegmentSpawnLoc;
    // One test segment in any of these four areas switches every location to the test set. With a
    // single one for City, Park and Tutorial come out empty, which CheckPlayable accepts in a test
    // run. One for Tutorial alone does not switch, but one for Anywhere does, as it is in all four
    // lists.
    bool useTest = false;
    for (L l : {L::City, L::City2, L::Park, L::Park2})
        useTest |= !test[static_cast<size_t>(l)].empty();
    auto& chosen = useTest ? test : main;
    // Every location but Anywhere gets an entry, even an empty one, so copying the table over
    // replaces old lists everywhere. Anywhere needs none, as its segments are already in the
    // others.
    for (L l : {L::City, L::City2, L::Park, L::Park2, L::FromCity, L::FromCity2, L::FromPark, L::FromPark2,
                L::Tutorial})
        out[l] = chosen[static_cast<size_t>(l)];
    return std::nullopt;
}

// Looks at the four areas and the tutorial; the From locations may be empty. A table with nothing
// in these five fails even in a test run. Otherwise a normal run needs all five: with Park and
// Park2 empty the message names Park, the first in order, while a test run passes.
std::optional<LevelLoadError> CheckPlayable(const SegmentTable& table, std::string_view file, bool testRun) {
    using L = SegmentSpawnLoc;
    std::string empty;
    bool any = false;
    for (L l : {L::City, L::City2, L::Park, L::Park2, L::Tutorial}) {
        auto it = table.find(l);
        bool has = it != table.end() && !it->second.empty();
        any |= has;
        if (!has && empty.empty()) empty = std::string(enumName(l));
    }
    if (!any) return LevelLoadError{std::string(file), "", "Segments", "no playable segment"};
    if (!testRun && !empty.empty())
        return LevelLoadError{std::string(file), "", "Segments", "no playable segment for " + empty};
    return std::nullopt;
}

} // namespace LevelRead

namespace {

constexpr const char* TEST_TILES = "tempeditorfile_tiles.json";
constexpr const char* TEST_SEGMENTS = "tempeditorfile_segments.json";

// The text of a level file and the name used for it in messages; none when it is missing.
std::optional<std::string> levelText(std::string_view baseName, const char* testFile, std::string& fileName) {
    // A test run ignores baseName. In both branches fileName is set before the text is looked for,
    // so the report of a missing file can still name it.
    if (TestRunSwitches::IsInTestingMode) {
        fileName = testFile;
        if (!ZXFile::Exists(testFile)) return std::nullopt;
        return ZXFile::ReadAllText(testFile);
    }
    fileName = std::string(baseName);
    auto asset = engine::Resources::loadText("JSON/LevelData/" + std::string(baseName));
    if (!asset) return std::nullopt;
    return asset->text;
}

// The first failure that ended a normal run; empty while there has been none.
std::string s_fatalMessage;

} // namespace

bool ZXTileLoader::Load(std::string_view baseName) {
    // A scene without its loader has no levels at all: a wiring mistake, never a good load.
    if (!TIBBET_CHECK(m_Instance, "no tile loader in the scene to load the tiles")) return false;
    return m_Instance->LoadNonStatic(baseName);
}

// Reads straight into dict, the loader's own table, and reports any error itself; the caller only
// has to stop on false.
bool ZXTileLoader::LoadNonStatic(std::string_view baseName) {
    std::string file;
    auto text = levelText(baseName, TEST_TILES, file);
    bool testRun = TestRunSwitches::IsInTestingMode;
    if (!text) {
        LevelLoadFailure::Report({file, "", "", "the file is missing"}, testRun);
        return false;
    }
    if (auto e = LevelRead::ReadTiles(*text, file, dict)) {
        LevelLoadFailure::Report(*e, testRun);
        return false;
    }
    return true;
}

bool ZXSegmentLoader::Load(std::string_view baseName) {
    if (!TIBBET_CHECK(m_Instance, "no segment loader in the scene to load the segments")) return false;
    return m_Instance->LoadNonStatic(baseName);
}

// Expects the tiles to be loaded already. The segments are read into a local table and published
// only once they have passed both checks, so after a failure YBSegmentManager still holds what it
// had.
bool ZXSegmentLoader::LoadNonStatic(std::string_view baseName) {
    std::string file;
    auto text = levelText(baseName, TEST_SEGMENTS, file);
    bool testRun = TestRunSwitches::IsInTestingMode;
    if (!text) {
        LevelLoadFailure::Report({file, "", "", "the file is missing"}, testRun);
        return false;
    }
    static const LevelRead::TileTable NO_TILES;
    // There may be no tile table yet. The empty one then makes the first segment that names a tile
    // fail with a proper message instead of a null access.
    const LevelRead::TileTable* tiles = ZXTileLoader::tileList();
    LevelRead::SegmentTable table;
    auto error = LevelRead::ReadSegments(*text, file, tiles ? *tiles : NO_TILES, testRun, table);
    // Checked only when reading went well, so the reader's more exact error is not replaced by a
    // complaint about empty lists.
    if (!error) error = LevelRead::CheckPlayable(table, file, testRun);
    if (auto e = error) {
        LevelLoadFailure::Report(*e, testRun);
        return false;
    }
    // Each location is replaced, so a second load never leaves segments of an earlier one behind.
    for (auto& [loc, list] : table)
        YBSegmentManager::Segments[loc] = std::move(list);
    using L = SegmentSpawnLoc;
    auto count = [](L l) { return YBSegmentManager::Segments[l].size(); };
    ZXDebug::Log(fmt::format("City segments length: {}", count(L::City)));
    ZXDebug::Log(fmt::format("City2 segments length: {}", count(L::City2)));
    ZXDebug::Log(fmt::format("Park segments length: {}", count(L::Park)));
    ZXDebug::Log(fmt::format("Park2 segments length: {}", count(L::Park2)));
    ZXDebug::Log(fmt::format("Tutorial segments length: {}", count(L::Tutorial)));
    // The flag described the lists just replaced, so it must not stay set for the new ones.
    YBSegmentManager::HasSortedLists = false;
    return true;
}

namespace LevelLoadFailure {

// Logs every failure, then takes one of two ways out: a test run returns to the editor and the
// program goes on, while a normal run keeps the message and quits. Callers must still return
// false, since the code after this call runs on.
void Report(const LevelLoadError& error, bool testRun) {
    std::string message = error.message();
    engine::Log::error(message);
    if (testRun) {
        // Turned off before the scene changes, so that later loads read the game's own files
        // again. A load started after a failed test load would do so too, which is why callers
        // should stop at the first false.
        TestRunSwitches::IsInTestingMode = false;
        if (engine::SceneManager::hasScene("Editor")) engine::SceneManager::loadScene("Editor");
        return;
    }
    // Later failures are often consequences of the first, so the first message is kept and the
    // others are only logged.
    if (s_fatalMessage.empty()) s_fatalMessage = message;
    engine::App::quit();
}

const std::string& FatalMessage() {
    return s_fatalMessage;
}
// After this the next fatal failure is recorded again; without it the old message would stay.
void Clear() {
    s_fatalMessage.clear();
}

} // namespace LevelLoadFailure
