// The engine's template members: a template with a mesh, a material, colliders, sound and animation
// builds the components they stand for, identical members share one mesh and one material, and a bad
// member is refused at load with its place named.
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "engine/standard/standard_types.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Crate and Lid spell out the same box and colour, which the sharing checks need; changing one of
// them alone breaks those. The clip's empty path moves Crate itself, and its keys hold a time and
// then x, y, z: from y 0 at the start to y 1 after one second.
const char* CRATE = R"({
  "name": "Crate",
  "mesh": {"primitive": "box", "size": [1, 2, 1]},
  "material": {"color": [1, 0.5, 0, 1]},
  "colliders": [{"type": "box", "center": [0, 1, 0], "size": [1, 2, 1]}, {"type": "sphere", "radius": 2, "trigger": true}],
  "animation": {"clip": "bob", "clips": [{"name": "bob", "wrapMode": "Loop", "length": 1,
               "tracks": [{"path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}]},
  "children": [{"name": "Lid", "mesh": {"primitive": "box", "size": [1, 2, 1]}, "material": {"color": [1, 0.5, 0, 1]}}]
})";

// Registers the member types before parsing, since the text uses them. Each test does so for
// itself and can run alone.
TEST(StandardMembers, BuildTheirComponentsAndShareMeshesAndMaterials) {
    registerStandardTypes();
    HeadlessHarness h;
    std::string err;
    auto t = Template::parse(CRATE, "Crate", err);
    ASSERT_TRUE(t) << err;
    GameObject* go = instantiate(*t);
    auto* renderer = go->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh(), nullptr);
    // Green is the only channel at 0.5, so a mixed-up channel order would show.
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->color().g, 0.5f);
    auto colliders = go->getComponents<Collider>();
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_EQ(colliders[0]->type(), ColliderType::Box) << "the first collider stays first";
    EXPECT_TRUE(colliders[1]->isTrigger());
    EXPECT_NE(go->getComponent<Animation>(), nullptr);
    auto* lid = go->transform()->find("Lid")->gameObject()->getComponent<MeshRenderer>();
    // These compare pointers: an equal but separate mesh or material would fail.
    EXPECT_EQ(lid->mesh(), renderer->mesh());
    EXPECT_EQ(lid->sharedMaterial(), renderer->sharedMaterial());
    // Thirty frames of 1/60 s are half of the one-second clip, so a straight rise would stand near
    // 0.5. The bound of 0.1 leaves room for another curve between the keys.
    h.step(30);
    EXPECT_GT(go->transform()->position().y, 0.1f) << "the bob clip plays";
}

TEST(StandardMembers, BadMembersAreRefusedAtLoad) {
    registerStandardTypes();
    // Each text is paired with the start of its error: the source name F, the template A, the
    // member, then the place in it. 1e300 and 1e39 are finite as doubles but too large for a
    // float, while -20000 and 1e6 fit a float and are refused for their size or sign. An entry of
    // a list is named by its index, as in [0].size.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"A","mesh":{"primitive":"teapot"}})", "F: A: mesh: primitive"},
        {R"({"name":"A","mesh":{"primitive":"box","size":[1,1e300,1]}})",
         "F: A: mesh: size: expected a finite"},
        {R"({"name":"A","mesh":{"primitive":"box","size":[1,1,-20000]}})", "F: A: mesh: size: "},
        {R"({"name":"A","mesh":{"primitive":"sphere","radius":1e39}})", "F: A: mesh: radius: "},
        {R"({"name":"A","mesh":{"primitive":"plane","width":10,"depth":1e6}})", "F: A: mesh: depth: "},
        {R"({"name":"A","material":{"color":[1,"x",0]}})", "F: A: material: color"},
        {R"({"name":"A","colliders":[{"type":"box","size":[1,1]}]})", "F: A: colliders: [0].size"},
        {R"({"name":"A","colliders":[{"type":"cone"}]})", "F: A: colliders: [0].type"},
        {R"({"name":"A","audio":[{"volume":"loud"}]})", "F: A: audio: "},
    };
    for (const auto& [text, expected] : cases) {
        // Fresh for each case, so no message carries over from the one before.
        std::string err;
        EXPECT_FALSE(Template::parse(text, "F", err)) << text;
        // A search backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(err.rfind(expected, 0), 0u) << "got: " << err;
    }
}

} // namespace
