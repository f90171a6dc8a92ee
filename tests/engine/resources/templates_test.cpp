// Templates: instantiating a tree with its components, the round trip through JSON, and error messages
// that say where the fault is.
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Its Awake notes whether children were already attached, which is how the order of building is
// seen from outside.
struct Spin : Component {
    float speed = 0;
    bool childSeenInAwake = false;
    void Awake() override { childSeenInAwake = transform()->childCount() > 0; }
};

struct Painted : Component {
    std::string colour;
};

// Registers the names the JSON texts rely on. Each test here calls it first, so in one process the
// same names are registered repeatedly.
void registerTypes() {
    // Runs when a template is instantiated, not when it is parsed; returning false with `err` set
    // refuses the component.
    ComponentRegistry::add<Spin>("Spin", [](Component& c, const JsonNode& m, std::string& err) {
        if (m.has("speed") && !m["speed"].isNumber()) {
            err = "speed: not a number";
            return false;
        }
        // The check above lets through only a number or no speed at all, so the conversion never
        // meets a string, and a missing speed gives 0.
        static_cast<Spin&>(c).speed = m["speed"].exists() ? m["speed"].raw()->get<float>() : 0.0f;
        return true;
    });
    // The first callback checks the value and the second applies it. The check already runs in
    // Template::parse, which is why a paint of 3 fails there and the second callback can take the
    // value as text.
    registerTemplateMember(
        "paint", {[](const JsonNode& v, std::string& err) {
                      if (!v.isString()) err = "not a colour name";
                      return v.isString();
                  },
                  [](GameObject* go, const JsonNode& v) { go->addComponent<Painted>()->colour = v.text(); }});
}

// Legs is switched off while its child Leg has no "active" of its own, so the two kinds of active
// can be told apart.
const char* BENCH = R"({
  "name": "Bench", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Obstacle", "layer": 0,
  "components": [ { "type": "Spin", "speed": 2.5 } ],
  "children": [
    { "name": "Seat", "position": [0, 0.5, 0], "layer": 13, "paint": "red" },
    { "name": "Legs", "active": false, "children": [ { "name": "Leg" } ] }
  ]
})";

TEST(Templates, InstantiateBuildsTheTreeBeforeAnythingWakes) {
    registerTypes();
    Engine engine;
    std::string err;
    auto t = Template::parse(BENCH, "Obstacles/Bench", err);
    ASSERT_TRUE(t) << err;
    GameObject* go = instantiate(*t);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Bench");
    EXPECT_EQ(go->tag(), "Obstacle");
    EXPECT_NEAR(go->transform()->position().z, 3.0f, 1e-5f);
    auto* spin = go->getComponent<Spin>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->speed, 2.5f);
    // True only if Seat and Legs were attached before Spin's Awake ran.
    EXPECT_TRUE(spin->childSeenInAwake);
    GameObject* seat = go->transform()->find("Seat")->gameObject();
    EXPECT_EQ(seat->layer(), 13);
    ASSERT_NE(seat->getComponent<Painted>(), nullptr);
    EXPECT_EQ(seat->getComponent<Painted>()->colour, "red");
    EXPECT_FALSE(go->transform()->find("Legs")->gameObject()->activeSelf());
    EXPECT_FALSE(go->transform()->find("Legs/Leg")->gameObject()->activeInHierarchy());
    // Placed where asked.
    GameObject* other = instantiate(*t, {0, 0, 40}, quatIdentity());
    // The position passed in replaces the template's own; added to it, z would be 43.
    EXPECT_NEAR(other->transform()->position().z, 40.0f, 1e-5f);
}

TEST(Templates, RoundTripThroughJson) {
    registerTypes();
    std::string err;
    auto a = Template::parse(BENCH, "Bench", err);
    ASSERT_TRUE(a) << err;
    std::string text = a->toJson().dump();
    auto b = Template::parse(text, "Bench", err);
    ASSERT_TRUE(b) << err;
    // Compares the two trees of JSON, not the text of BENCH, so the writer may lay things out
    // differently as long as it reads its own output back unchanged.
    EXPECT_EQ(b->toJson(), a->toJson());
}

struct ErrorCase {
    const char* text;
    const char* expected; // the start of the error
};

TEST(Templates, ErrorsNameFileObjectAndMember) {
    registerTypes();
    const ErrorCase cases[] = {
        {R"({"name":"A","position":[1,2]})", "F: A: position: expected an array of three numbers"},
        {R"({"name":"A","children":[{"name":"B","layer":40}]})",
         "F: A/B: layer: expected an integer from 0 to 31"},
        {R"({"name":"A","colour":"red"})", "F: A: colour: unknown member"},
        {R"({"name":"A","components":[{"type":"Nope"}]})",
         "F: A: components[0]: unknown component type 'Nope'"},
        {R"({"name":"A","children":[{"name":"B","paint":3}]})", "F: A/B: paint: not a colour name"},
        {R"({"name":"A",)", "F: (root): (json): "},
        {R"([1,2])", "F: (root): (object): not an object"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(Template::parse(c.text, "F", err)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the JSON parser's own wording after "(json): " stays open.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err;
    }
}

TEST(Templates, ConfigureErrorSkipsTheComponentAndLogs) {
    registerTypes();
    Engine engine;
    std::string err;
    auto t = Template::parse(R"({"name":"A","components":[{"type":"Spin","speed":"fast"}]})", "F", err);
    // Parsing succeeds although the speed is a string, because a component's values are checked
    // only when it is configured. The object is then built without its Spin.
    ASSERT_TRUE(t);
    LogCapture log;
    GameObject* go = instantiate(*t);
    EXPECT_EQ(go->getComponent<Spin>(), nullptr);
    EXPECT_TRUE(log.contains("F: A: Spin: speed: not a number"));
}

TEST(Resources, SamePathSameObjectUntilUnused) {
    registerTypes();
    auto dir = std::filesystem::temp_directory_path() / "tibbet-res-test";
    std::filesystem::create_directories(dir / "Obstacles");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // anything loads them.
    std::ofstream(dir / "Obstacles/Bench.prefab.json") << BENCH;
    std::ofstream(dir / "Keys.json") << R"({"a":1})";
    std::ofstream(dir / "Broken.prefab.json") << R"({"name":"B","layer":99})";
    App::setResourcesPath(dir.string());
    // Drops what was cached before, so the paths are looked up under the new folder.
    Resources::clearCache();
    auto a = Template::load("Obstacles/Bench");
    auto b = Template::load("Obstacles/Bench");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(Resources::loadText("Keys")->text, R"({"a":1})");
    LogCapture log;
    // A missing file, a layer above 31 and a path climbing out of the folder each give no
    // template.
    EXPECT_FALSE(Template::load("Missing"));
    EXPECT_FALSE(Template::load("Broken"));
    EXPECT_FALSE(Template::load("../etc/passwd"));
    EXPECT_TRUE(log.contains("Broken: B: layer"));
    // Both handles must go first, since a held template still counts as used. The two or more
    // unloaded then include Bench and the Keys text, whose handle was a temporary.
    a.reset();
    b.reset();
    EXPECT_GE(Resources::unloadUnused(), 2u);
    std::filesystem::remove_all(dir);
}

} // namespace
