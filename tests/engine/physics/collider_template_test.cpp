/*
 * Checks that the "colliders" array of a prefab turns into working collider components, and that
 * faulty entries are refused with a useful message. Each test registers the collider templates,
 * then wraps a piece of JSON in a small prefab and parses it. The good case goes on to instantiate
 * the template, read the components back and cast a ray at them. The bad cases stop at parsing and
 * look only at the error text.
 */
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_template.h"
#include "engine/physics/physics.h"
#include "engine/resources/template.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class ColliderTemplates : public ::testing::Test {
protected:
    void SetUp() override { registerColliderTemplates(); }
    // The argument is pasted in as raw JSON, so a test can pass something that is not an array.
    // The file name given here is the one the error messages must repeat.
    std::shared_ptr<Template> parse(const std::string& colliders, std::string& error) {
        return Template::parse(R"({"name": "Crate", "position": [0, 0, 10], "colliders": )" + colliders + "}",
                               "Crate.prefab.json", error);
    }
    Engine m_engine;
};

TEST_F(ColliderTemplates, EntriesBecomeColliders) {
    std::string error;
    auto t = parse(R"([{"type": "box", "center": [0, 0.5, 0], "size": [2, 1, 1]},
                       {"type": "sphere", "radius": 2, "trigger": true},
                       {"type": "capsule", "height": 3, "direction": "z", "enabled": false},
                       {"type": "mesh", "positions": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1]], "indices": [0, 1, 2]}])",
                   error);
    ASSERT_TRUE(t) << error;
    GameObject* go = instantiate(*t);
    ASSERT_TRUE(go);

    auto* box = go->getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));
    // The centre is (0, 0.5, 10) and the size 2 x 1 x 1, so this point lies on the box's edge,
    // which counts as inside.
    EXPECT_TRUE(box->bounds().contains(Vec3(1, 1, 10)));
    ASSERT_TRUE(go->getComponent<SphereCollider>());
    EXPECT_TRUE(go->getComponent<SphereCollider>()->isTrigger());
    auto* capsule = go->getComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(capsule->direction(), CapsuleCollider::Z);
    auto* mesh = go->getComponent<MeshCollider>();
    ASSERT_TRUE(mesh && mesh->mesh());
    EXPECT_EQ(mesh->mesh()->triangleCount(), 1u);

    // The sphere is in front of the box on this ray, at about z 8.1 against 9.5, but it is a
    // trigger and gets ignored. The capsule is disabled and the flat mesh lies below the ray,
    // which leaves the box.
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::raycast({0.5f, 0.5f, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider.get(), box);
}

// The number in brackets is the entry's place in the array, counted from 0, so a fault in the
// second box is reported at [1]. In the last case "index 2" is the slot holding the 5, which
// points past the single position.
TEST_F(ColliderTemplates, BadEntriesNameTheirMember) {
    struct Case {
        const char* colliders;
        const char* expected; // a part of the error
    };
    const Case cases[] = {
        {R"({"type": "box"})", "not an array"},
        {R"([{"size": [1, 1, 1]}])", "[0].type"},
        {R"([{"type": "cone"}])", "unknown collider type 'cone'"},
        {R"([{"type": "box"}, {"type": "box", "size": [1, 1]}])", "[1].size"},
        {R"([{"type": "sphere", "radius": "big"}])", "[0].radius"},
        {R"([{"type": "capsule", "direction": "w"}])", "[0].direction"},
        {R"([{"type": "box", "trigger": 1}])", "[0].trigger"},
        {R"([{"type": "mesh", "positions": [[0, 0, 0]], "indices": [0, 0]}])", "whole triangles"},
        {R"([{"type": "mesh", "positions": [[0, 0, 0]], "indices": [0, 0, 5]}])", "index 2"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.colliders, error)) << c.colliders;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.colliders << " -> " << error;
        EXPECT_NE(error.find("Crate.prefab.json"), std::string::npos) << error;
    }
}

} // namespace
