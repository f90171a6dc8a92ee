/*
 * Checks the physics queries (rays, overlaps, bounds) against colliders placed in a live scene.
 * The fixture's helpers build one object per collider, and the tests then move, disable, reparent
 * or destroy those objects and query again straight away. Results depend on more than shape:
 * object and parent activity, the collider's own switch, layer masks and trigger handling all
 * decide what is found. Trigger handling has a global setting that a single call can override, so
 * the fixture restores it after each test.
 */
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Clears one bit and keeps the other 31, so allBut(13) gives 0xFFFFDFFF. The layer must be between
// 0 and 31, as a larger shift is undefined.
int32_t allBut(int layer) {
    return ~(1 << layer);
}

class PhysicsQueries : public ::testing::Test {
protected:
    // The setting is static and not part of the fixture, so a test that turns it off would
    // otherwise affect the ones after it.
    void TearDown() override { Physics::setQueriesHitTriggers(true); }

    BoxCollider* box(const char* name, Vec3 position, Vec3 size = Vec3(1), Vec3 euler = Vec3(0)) {
        GameObject* go = GameObject::create(name);
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles(euler);
        BoxCollider* c = go->addComponent<BoxCollider>();
        c->setSize(size);
        return c;
    }
    SphereCollider* sphere(const char* name, Vec3 position, float radius) {
        GameObject* go = GameObject::create(name);
        go->transform()->setPosition(position);
        SphereCollider* c = go->addComponent<SphereCollider>();
        c->setRadius(radius);
        return c;
    }
    // A 10 x 10 floor quad facing up, centred on `position`.
    MeshCollider* floor(const char* name, Vec3 position) {
        GameObject* go = GameObject::create(name);
        go->transform()->setPosition(position);
        // The corner order decides which side can be hit. For the first triangle the edges (0, 0,
        // 10) and (10, 0, 10) have the cross product (0, 100, 0), which points up; reversing the
        // order would turn the floor upside down.
        const std::vector<Vec3> p{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
        const std::vector<uint32_t> i{0, 1, 2, 0, 2, 3};
        MeshCollider* c = go->addComponent<MeshCollider>();
        c->setMesh(p, i);
        return c;
    }

    Engine m_engine;
};

// The objects stand in separate lanes along x, so a ray along z meets only what is in its lane.
// Only lane 0 holds two boxes, to check which is nearer and what happens when a ray starts inside
// one.
TEST_F(PhysicsQueries, RayCases) {
    box("Crate", {0, 0, 10});
    box("Turned", {5, 0, 10}, Vec3(1), {0, 45, 0});
    box("Hidden", {10, 0, 10})->gameObject()->setActive(false);
    box("Off", {15, 0, 10})->setEnabled(false);
    box("Breakable", {20, 0, 10})->gameObject()->setLayer(13);
    floor("Ground", {30, 0, 10});
    sphere("Zone", {40, 0, 10}, 1)->setIsTrigger(true);
    GameObject* pipe = GameObject::create("Pipe");
    pipe->transform()->setPosition({45, 0, 10});
    // Height and radius are left at their defaults; the expected distances below rest on a radius
    // of 0.5 and a full length of 2.
    pipe->addComponent<CapsuleCollider>()->setDirection(CapsuleCollider::Z);
    box("Behind", {0, 0, 14});

    // Distance from the centre of a unit square to its corner, about 0.707; it is also each
    // component of a normal turned 45 degrees.
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        int32_t mask;
        QueryTriggers triggers;
        const char* expected; // nullptr: no hit
        float distance;
        // Left empty where the case does not check the normal.
        std::optional<Vec3> normal;
    };
    const auto ALL = Physics::ALL_LAYERS;
    const auto USE = QueryTriggers::UseGlobal;
    // For the turned box, the nearest corner edge is at z 10 - d in the middle of the lane. The
    // ray passes 0.1 to the side, and the face recedes at 45 degrees, so the hit is 0.1 further
    // on: about 9.393. The ray that starts inside Crate reaches Behind's front face at 13.5, hence
    // 3.5.
    const Case cases[] = {
        {"head on, nearest of two", {0, 0, 0}, {0, 0, 1}, 1000, ALL, USE, "Crate", 9.5f, Vec3(0, 0, -1)},
        {"direction not unit length", {0, 0, 0}, {0, 0, 7}, 1000, ALL, USE, "Crate", 9.5f, Vec3(0, 0, -1)},
        {"starting inside skips that box",
         {0, 0, 10},
         {0, 0, 1},
         1000,
         ALL,
         USE,
         "Behind",
         3.5f,
         Vec3(0, 0, -1)},
        {"grazing the top edge", {0, 0.5f, 0}, {0, 0, 1}, 1000, ALL, USE, "Crate", 9.5f, Vec3(0, 0, -1)},
        {"just over the top", {0, 0.51f, 0}, {0, 0, 1}, 1000, ALL, USE, nullptr, 0, {}},
        {"short of it", {0, 0, 0}, {0, 0, 1}, 9.4f, ALL, USE, nullptr, 0, {}},
        {"rotated box and its face normal",
         {4.9f, 0, 0},
         {0, 0, 1},
         1000,
         ALL,
         USE,
         "Turned",
         10 - d + 0.1f,
         Vec3(-d, 0, -d)},
        {"object inactive", {10, 0, 0}, {0, 0, 1}, 1000, ALL, USE, nullptr, 0, {}},
        {"collider disabled", {15, 0, 0}, {0, 0, 1}, 1000, ALL, USE, nullptr, 0, {}},
        {"mask takes the layer", {20, 0, 0}, {0, 0, 1}, 1000, ALL, USE, "Breakable", 9.5f, {}},
        {"mask leaves the layer out", {20, 0, 0}, {0, 0, 1}, 1000, allBut(13), USE, nullptr, 0, {}},
        {"mesh front face from above", {31, 3, 12}, {0, -1, 0}, 1000, ALL, USE, "Ground", 3, Vec3(0, 1, 0)},
        {"mesh back face from below", {31, -3, 12}, {0, 1, 0}, 1000, ALL, USE, nullptr, 0, {}},
        {"trigger hit by default", {40, 0, 0}, {0, 0, 1}, 1000, ALL, USE, "Zone", 9, Vec3(0, 0, -1)},
        {"trigger skipped when asked",
         {40, 0, 0},
         {0, 0, 1},
         1000,
         ALL,
         QueryTriggers::Ignore,
         nullptr,
         0,
         {}},
        {"capsule side", {47, 0, 10.5f}, {-1, 0, 0}, 1000, ALL, USE, "Pipe", 1.5f, Vec3(1, 0, 0)},
        {"capsule end", {45, 0, 0}, {0, 0, 1}, 1000, ALL, USE, "Pipe", 9, Vec3(0, 0, -1)},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 1000, ALL, USE, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        // The overload without a hit result must give the same answer.
        EXPECT_EQ(Physics::raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found);
        if (!found) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_EQ(hit.transform.get(), hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Distance is in world units whatever the direction's length: the case with length 7 still
        // expects 9.5. The zero direction expects no hit and so never gets to this normalize.
        expectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
        if (c.normal) expectNear(hit.normal, *c.normal);
    }
}

// The objects are created out of order, so a result in creation order would fail. The ray enters
// them at 9.5, 14, 19.5 and 29.5.
TEST_F(PhysicsQueries, RaycastAllIsNearestFirstAndHonoursTheMask) {
    box("Far", {0, 0, 30});
    box("Near", {0, 0, 10});
    box("Middle", {0, 0, 20})->gameObject()->setLayer(9);
    sphere("Zone", {0, 0, 15}, 1)->setIsTrigger(true);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 1000, Physics::ALL_LAYERS, hits), 4u);
    const char* order[] = {"Near", "Zone", "Middle", "Far"};
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].collider->name(), order[i]);

    Physics::setQueriesHitTriggers(false);
    // Three filters act together: the length of 25 drops Far, the mask drops Middle and the global
    // setting drops Zone.
    ASSERT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 25, allBut(9), hits), 1u) << "the vector is refilled";
    EXPECT_EQ(hits[0].collider->name(), "Near");
    // Asking for triggers in the call wins over the global setting, which brings Zone back.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 25, allBut(9), hits, QueryTriggers::Collide), 2u);
}

TEST_F(PhysicsQueries, BoundsOfARotatedScaledBox) {
    GameObject* parent = GameObject::create("Cell");
    parent->transform()->setPosition({0, 0, 40});
    parent->transform()->setLocalScale({2, 2, 2});
    BoxCollider* c = box("Log", {0, 0, 0}, {1, 1, 3}, {0, 90, 0});
    // Passing false keeps the local values, so the box takes on the parent's scale and its place
    // at z 40. Its size becomes 2 x 2 x 6 and its centre offset 1.
    c->transform()->setParent(parent->transform(), false);
    c->setCenter({0, 0.5f, 0});

    // Local z (3 long, scaled to 6) now runs along world x; the centre sits 1 up after the scale.
    Bounds b = c->bounds();
    expectNear(b.min, {-3, 0, 39});
    expectNear(b.max, {3, 2, 41});
    EXPECT_TRUE(b.contains(Vec3(3, 2, 41))) << "corners are inside";
    EXPECT_FALSE(b.contains(Vec3(3.01f, 1, 40)));

    // A disabled collider has empty bounds, which contain no point, not even its own centre.
    c->setEnabled(false);
    EXPECT_TRUE(c->bounds().isEmpty());
    EXPECT_FALSE(c->bounds().contains(Vec3(0, 1, 40)));
    c->setEnabled(true);
    parent->setActive(false);
    EXPECT_FALSE(c->bounds().contains(Vec3(0, 1, 40))) << "an inactive parent hides it too";
    parent->setActive(true);
    EXPECT_TRUE(c->bounds().contains(Vec3(0, 1, 40)));
}

// Round shapes keep their roundness under scale: the radius takes the largest scale across the shape.
TEST_F(PhysicsQueries, BoundsOfScaledSpheresAndCapsules) {
    // The 3 along y applies to the whole sphere: 0.5 x 3 gives 1.5 on each axis.
    SphereCollider* s = sphere("Ball", {0, 0, 0}, 0.5f);
    s->transform()->setLocalScale({1, 3, 1});
    expectNear(s->bounds().min, {-1.5f, -1.5f, -1.5f});
    expectNear(s->bounds().max, {1.5f, 1.5f, 1.5f});

    GameObject* go = GameObject::create("Log");
    go->transform()->setPosition({0, 0, 5});
    // The 2 lies along the capsule's own axis, so it stretches the length and leaves the radius
    // alone.
    go->transform()->setLocalScale({2, 1, 1});
    CapsuleCollider* c = go->addComponent<CapsuleCollider>();
    c->setDirection(CapsuleCollider::X);
    c->setHeight(4);
    // 4 long scaled by 2 along x, caps included; radius 0.5 across.
    expectNear(c->bounds().min, {-4, -0.5f, 4.5f});
    expectNear(c->bounds().max, {4, 0.5f, 5.5f});
    // The turn swings the long axis from x to z, so the 4 units each way now run from z 1 to 9.
    go->transform()->setEulerAngles({0, 90, 0});
    expectNear(c->bounds().min, {-0.5f, -0.5f, 1});
    expectNear(c->bounds().max, {0.5f, 0.5f, 9});
    c->setHeight(0.5f); // shorter than its width: a sphere
    expectNear(c->bounds().max, {0.5f, 0.5f, 5.5f});
}

TEST_F(PhysicsQueries, OverlapsWithTriggersOnAndOff) {
    BoxCollider* solid = box("Solid", {0, 0, 0});
    SphereCollider* zone = sphere("Zone", {1.5f, 0, 0}, 1);
    zone->setIsTrigger(true);
    box("Breakable", {0, 0, 3})->gameObject()->setLayer(13);
    std::vector<Collider*> out;

    // Names whatever the last query left in out. They are sorted so that the test does not depend
    // on the order in which overlaps are found.
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : out)
            n.push_back(c->name());
        std::sort(n.begin(), n.end());
        return n;
    };
    using Names = std::vector<std::string>;

    // The solid box ends at x 0.5 and the zone begins there. The probe spans x 0.45 to 1.05 and so
    // reaches both.
    EXPECT_EQ(Physics::overlapSphere({0.75f, 0, 0}, 0.3f, Physics::ALL_LAYERS, out), 2u);
    EXPECT_EQ(names(), (Names{"Solid", "Zone"}));
    EXPECT_EQ(Physics::overlapSphere({0.75f, 0, 0}, 0.3f, Physics::ALL_LAYERS, out, QueryTriggers::Ignore),
              1u);
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ(Physics::overlapSphere({0.75f, 0, 0}, 0.3f, Physics::ALL_LAYERS, out), 1u);
    EXPECT_EQ(Physics::overlapSphere({0.75f, 0, 0}, 0.3f, Physics::ALL_LAYERS, out, QueryTriggers::Collide),
              2u);

    // The collision probe's tiny sphere: inside the box, on its face, and just off it.
    EXPECT_TRUE(Physics::checkSphere({0.2f, 0.1f, -0.3f}, 0.001f));
    EXPECT_TRUE(Physics::checkSphere({0, 0, 0.5f}, 0.001f));
    // The centre is 0.002 off the face, twice the probe's radius.
    EXPECT_FALSE(Physics::checkSphere({0, 0, 0.502f}, 0.001f));

    // A box reaching from the solid one to the breakable one, with and without its layer.
    const Quat none = quatIdentity();
    // The second argument holds half extents, so the box runs from z 0.5 to 2.5. It just touches
    // Solid on one end and Breakable on the other, and touching counts as overlap.
    EXPECT_EQ(Physics::overlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.0f}, none, Physics::ALL_LAYERS, out), 2u);
    EXPECT_EQ(names(), (Names{"Breakable", "Solid"}));
    EXPECT_EQ(Physics::overlapBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.0f}, none, allBut(13), out), 1u);
    // Turned 90 degrees the same box lies across, touching neither.
    EXPECT_FALSE(Physics::checkBox({0, 0, 1.5f}, {0.2f, 0.2f, 1.0f}, quatFromEuler({0, 90, 0})));

    solid->setEnabled(false);
    EXPECT_FALSE(Physics::checkSphere({0, 0, 0}, 0.001f));
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, -1, Physics::ALL_LAYERS, out), 0u) << "negative radius";
}

// No sync step: whatever happened to a collider earlier in the frame is what the next query sees.
TEST_F(PhysicsQueries, ChangesAreSeenByTheNextQuery) {
    BoxCollider* c = box("Obstacle", {0, 0, 10});
    RaycastHit hit;
    auto hitsLane = [&](float x) {
        return Physics::raycast({x, 0, 0}, {0, 0, 1}, 1000, Physics::ALL_LAYERS, hit);
    };
    ASSERT_TRUE(hitsLane(0));

    c->transform()->setPosition({1.5f, 0, 10});
    EXPECT_FALSE(hitsLane(0));
    EXPECT_TRUE(hitsLane(1.5f));

    // Far enough to leave its place in the tree, then a parent moving it back.
    c->transform()->setPosition({500, 0, 10});
    EXPECT_FALSE(hitsLane(1.5f));
    GameObject* cell = GameObject::create("Cell");
    // Passing true keeps the world position at x 500. Moving the parent by -498.5 then brings the
    // collider to 1.5 without touching its own transform.
    c->transform()->setParent(cell->transform(), true);
    cell->transform()->setPosition({-498.5f, 0, 0});
    EXPECT_TRUE(hitsLane(1.5f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Growing to 5 along z moves the front face from 9.5 to 7.5.
    c->setSize({1, 1, 5});
    ASSERT_TRUE(hitsLane(1.5f));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    c->gameObject()->setLayer(13);
    EXPECT_FALSE(Physics::raycast({1.5f, 0, 0}, {0, 0, 1}, 1000, allBut(13), hit));
    c->gameObject()->setLayer(0);

    cell->setActive(false);
    EXPECT_FALSE(hitsLane(1.5f));
    cell->setActive(true);
    EXPECT_TRUE(hitsLane(1.5f));
    c->setEnabled(false);
    EXPECT_FALSE(hitsLane(1.5f));
    // The collider's own raycast must also respect the switch, not just the scene-wide query.
    EXPECT_FALSE(c->raycast({1.5f, 0, 0}, {0, 0, 1}, 1000, hit));
    c->setEnabled(true);
    EXPECT_TRUE(c->raycast({1.5f, 0, 0}, {0, 0, 1}, 1000, hit));

    // The checks follow a full engine step, so they do not settle whether the collider goes at the
    // destroy call or during the step.
    destroy(cell);
    m_engine.step();
    EXPECT_FALSE(hitsLane(1.5f)) << "destroyed with its parent";
    // The count covers the whole physics world, so a collider that outlived its object would show
    // here even if no ray met it.
    EXPECT_EQ(Physics::colliderCount(), 0u);
}

} // namespace
