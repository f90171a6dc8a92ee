/*
 * Checks the pure geometry beneath the physics queries: rays, bounds, overlaps and segment
 * distances on plain shape values, with no engine or scene. Small helpers turn readable sizes and
 * angles into the shapes' own form, and tables of named cases hold the expected results. The cases
 * gather around the borders where rounding or a changed comparison would show: touching, grazing,
 * starting inside or on a face, and missing by a hair.
 */
#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Takes the full size and angles in degrees, while the box itself stores half extents and a
// rotation matrix.
OrientedBox boxAt(Vec3 center, Vec3 size, Vec3 eulerDegrees = Vec3(0)) {
    return {center, glm::mat3_cast(quatFromEuler(eulerDegrees)), size * 0.5f};
}

// Normalises so that hit distances come out in world units. The direction must not be zero, since
// its length is divided out.
Ray ray(Vec3 origin, Vec3 direction) {
    return {origin, glm::normalize(direction)};
}

void expectNear(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct RayCase {
    std::string name;
    Ray ray;
    float maxDistance;
    bool hits;
    // Distance and normal are read only when the case expects a hit. A zero normal means its
    // direction is not compared, though its length must still be 1.
    float distance;
    Vec3 normal;
};

// A unit box at the origin, and the same box turned 45 degrees about y.
TEST(ShapesRaycast, BoxCases) {
    const OrientedBox unit = boxAt(Vec3(0), Vec3(1));
    const OrientedBox turned = boxAt(Vec3(0), Vec3(1), Vec3(0, 45, 0));
    const float corner = std::sqrt(0.5f);
    // A ray starting on a face hits at distance 0 when heading in and misses when heading out; one
    // starting inside misses. The diagonal ray covers 2.5 on both axes before the corner edge,
    // about 3.54 in all, and the x face supplies the normal when both are reached together. For
    // the turned box the ray at x -0.1 travels 5.1 - 0.707, about 4.39, while x 0.75 lies beyond
    // the corner at 0.707.
    const RayCase cases[] = {
        {"front face", ray({0, 0, -5}, {0, 0, 1}), 100, true, 4.5f, {0, 0, -1}},
        {"from above", ray({0.2f, 3, 0.1f}, {0, -1, 0}), 100, true, 2.5f, {0, 1, 0}},
        {"starts inside", ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"starts inside near a face", ray({0, 0, 0.49f}, {0, 0, -1}), 100, false, 0, {}},
        {"pointing away", ray({0, 0, -5}, {0, 0, -1}), 100, false, 0, {}},
        {"too short", ray({0, 0, -5}, {0, 0, 1}), 4.4f, false, 0, {}},
        {"exactly long enough", ray({0, 0, -5}, {0, 0, 1}), 4.5f, true, 4.5f, {0, 0, -1}},
        {"grazing the top edge", ray({0, 0.5f, -5}, {0, 0, 1}), 100, true, 4.5f, {0, 0, -1}},
        {"just above the top", ray({0, 0.5001f, -5}, {0, 0, 1}), 100, false, 0, {}},
        {"along an edge line", ray({-5, 0.5f, 0.5f}, {1, 0, 0}), 100, true, 4.5f, {-1, 0, 0}},
        {"on the face, heading in", ray({0, 0, -0.5f}, {0, 0, 1}), 100, true, 0, {0, 0, -1}},
        {"on the face, heading out", ray({0, 0, 0.5f}, {0, 0, 1}), 100, false, 0, {}},
        {"diagonal", ray({-3, 0, -3}, {1, 0, 1}), 100, true, std::sqrt(2.0f) * 2.5f, {-1, 0, 0}},
        {"turned box, hits the corner edge", ray({0, 0, -5}, {0, 0, 1}), 100, true, 5 - corner, {}},
        {"turned box, face normal",
         ray({-0.1f, 0, -5}, {0, 0, 1}),
         100,
         true,
         5.1f - corner,
         {-corner, 0, -corner}},
        {"turned box, missing past the corner", ray({0.75f, 0, -5}, {0, 0, 1}), 100, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name picks the box: any name that begins with "turned" is tested against the
        // turned one, so renaming a case can change what it checks.
        const OrientedBox& box = c.name.starts_with("turned") ? turned : unit;
        RayHitInfo hit;
        ASSERT_EQ(geom::raycast(c.ray, box, c.maxDistance, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (glm::length(c.normal) > 0) expectNear(hit.normal, c.normal);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    }
}

TEST(ShapesRaycast, SphereAndCapsule) {
    RayHitInfo hit;
    // The sphere spans z 8 to 12, so the ray starting at 10.5 is inside it and finds nothing.
    const Sphere s{{0, 0, 10}, 2};
    ASSERT_TRUE(geom::raycast(ray({0, 0, 0}, {0, 0, 1}), s, 100, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    expectNear(hit.normal, {0, 0, -1});
    EXPECT_FALSE(geom::raycast(ray({0, 0, 10.5f}, {0, 0, 1}), s, 100, hit)) << "starts inside";
    EXPECT_FALSE(geom::raycast(ray({0, 2.01f, 0}, {0, 0, 1}), s, 100, hit));

    // Upright capsule from y 0 to y 2 with radius 0.5, centred on x = z = 0.
    const Capsule c{{0, 0, 0}, {0, 2, 0}, 0.5f};
    ASSERT_TRUE(geom::raycast(ray({-5, 1, 0}, {1, 0, 0}), c, 100, hit)) << "round side";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    expectNear(hit.normal, {-1, 0, 0});
    // The cap adds the radius beyond the segment's end, putting the top at 2.5, so the ray falls
    // 7.5.
    ASSERT_TRUE(geom::raycast(ray({0, 10, 0}, {0, -1, 0}), c, 100, hit)) << "top cap";
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    expectNear(hit.normal, {0, 1, 0});
    ASSERT_TRUE(geom::raycast(ray({0.3f, -5, 0}, {0, 1, 0}), c, 100, hit)) << "bottom cap, off centre";
    // At 0.3 off the axis the cap's surface is sqrt(0.25 - 0.09) = 0.4 below the segment's end, so
    // the distance is 4.6 and not 4.5.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.25f - 0.09f), 1e-4f);
    EXPECT_FALSE(geom::raycast(ray({0, 1, 0}, {1, 0, 0}), c, 100, hit)) << "starts inside";
    EXPECT_FALSE(geom::raycast(ray({-5, 2.6f, 0}, {1, 0, 0}), c, 100, hit)) << "passes over the cap";
}

TEST(ShapesRaycast, TriangleFrontFaceOnly) {
    // Clockwise seen from -z, so its front faces -z.
    const Triangle t{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    RayHitInfo hit;
    ASSERT_TRUE(geom::raycast(ray({0.25f, 0.25f, -3}, {0, 0, 1}), t, 100, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-5f);
    expectNear(hit.normal, {0, 0, -1});
    EXPECT_FALSE(geom::raycast(ray({0.25f, 0.25f, 3}, {0, 0, -1}), t, 100, hit)) << "back face";
    // The long edge is where x + y = 1, and it belongs to the triangle; the next ray, with a sum
    // of 1.2, is outside.
    EXPECT_TRUE(geom::raycast(ray({0.5f, 0.5f, -3}, {0, 0, 1}), t, 100, hit)) << "on the long edge";
    EXPECT_FALSE(geom::raycast(ray({0.6f, 0.6f, -3}, {0, 0, 1}), t, 100, hit));
    EXPECT_FALSE(geom::raycast(ray({0, 0, -3}, {1, 0, 0}), t, 100, hit)) << "parallel";
}

TEST(ShapesBounds, RotatedBoxAndOthers) {
    // 2 x 1 x 4 box turned 90 degrees about y swaps its x and z extents.
    Bounds b = geom::bounds(boxAt({1, 2, 3}, {2, 1, 4}, {0, 90, 0}));
    // The x extent is now 1 ± 2 and the z extent 3 ± 1.
    expectNear(b.min, {-1, 1.5f, 2});
    expectNear(b.max, {3, 2.5f, 4});

    // A unit cube turned 45 degrees about y reaches sqrt(0.5) along x and z.
    b = geom::bounds(boxAt({0, 0, 0}, {1, 1, 1}, {0, 45, 0}));
    const float r = std::sqrt(0.5f);
    expectNear(b.min, {-r, -0.5f, -r});
    expectNear(b.max, {r, 0.5f, r});
    EXPECT_TRUE(b.contains(Vec3(r, 0.5f, 0))) << "faces are inside";
    EXPECT_FALSE(b.contains(Vec3(r + 1e-3f, 0, 0)));

    b = geom::bounds(Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f});
    expectNear(b.min, {-0.5f, -0.5f, -0.5f});
    expectNear(b.max, {0.5f, 2.5f, 0.5f});

    // A default Bounds is empty, not a point at the origin: it contains and meets nothing, and
    // merging it with another box gives that box back unchanged. That makes it a proper start for
    // adding up bounds.
    const Bounds empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(Vec3(0)));
    EXPECT_FALSE(empty.intersects(b));
    EXPECT_EQ(merged(empty, b), b);
}

// The overlap is worked out while the table is being built, so the loop only compares two stored
// flags.
struct OverlapCase {
    std::string name;
    bool expected;
    bool actual;
};

TEST(ShapesOverlap, Cases) {
    const OrientedBox unit = boxAt(Vec3(0), Vec3(1));
    const OrientedBox turned = boxAt(Vec3(0), Vec3(1), Vec3(0, 45, 0));
    // Half the diagonal of the unit square, which is how far the turned box reaches along x.
    const float d = std::sqrt(0.5f);
    const Capsule upright{{0, 0, 0}, {0, 2, 0}, 0.5f};
    // Lies flat at y 0 with its long edge along x + z = 0; points with a positive sum are past
    // that edge.
    const Triangle floor{{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}};
    // Several cases would pass a test on bounds alone. The sphere off the corner is 0.4 away on
    // each axis, about 0.69 in all, which is more than its radius of 0.6. The two turned boxes
    // have centres 1.41 apart along a shared face normal but reach only 0.5 each. Touching counts
    // as overlap, as with spheres of radius 1 whose centres are 2 apart.
    const OverlapCase cases[] = {
        {"sphere touching a face", true, geom::overlap(Sphere{{0, 0, 1}, 0.5f}, unit)},
        {"sphere short of a face", false, geom::overlap(Sphere{{0, 0, 1.01f}, 0.5f}, unit)},
        {"sphere off a corner", false, geom::overlap(Sphere{{0.9f, 0.9f, 0.9f}, 0.6f}, unit)},
        {"tiny sphere inside", true, geom::overlap(Sphere{{0.1f, 0.2f, 0.3f}, 0.001f}, unit)},
        {"tiny sphere at the turned corner", true, geom::overlap(Sphere{{d, 0, 0}, 0.001f}, turned)},
        {"tiny sphere past the turned corner", false,
         geom::overlap(Sphere{{d + 0.01f, 0, 0}, 0.001f}, turned)},
        {"spheres touching", true, geom::overlap(Sphere{{0, 0, 0}, 1}, Sphere{{2, 0, 0}, 1})},
        {"spheres apart", false, geom::overlap(Sphere{{0, 0, 0}, 1}, Sphere{{2.01f, 0, 0}, 1})},
        {"sphere beside the capsule", true, geom::overlap(Sphere{{1, 1, 0}, 0.5f}, upright)},
        {"sphere over the capsule", false, geom::overlap(Sphere{{0, 3.1f, 0}, 0.5f}, upright)},
        {"sphere on the triangle", true, geom::overlap(Sphere{{0, 0.4f, 0}, 0.5f}, floor)},
        {"sphere past the triangle's long edge", false,
         geom::overlap(Sphere{{0.8f, 0.1f, 0.8f}, 0.3f}, floor)},
        {"boxes on separated faces", false, geom::overlap(unit, boxAt({1.01f, 0, 0}, Vec3(1)))},
        {"boxes touching faces", true, geom::overlap(unit, boxAt({1, 0, 0}, Vec3(1)))},
        // Their bounds overlap; the boxes themselves stand apart along their turned faces.
        {"turned boxes apart, bounds overlapping", false,
         geom::overlap(boxAt({0, 0, 0}, Vec3(1), {0, 45, 0}), boxAt({1.0f, 0, 1.0f}, Vec3(1), {0, 45, 0}))},
        {"turned box into a corner", true, geom::overlap(unit, boxAt({1.2f, 0, 0}, Vec3(1), {0, 45, 0}))},
        {"box through the capsule", true, geom::overlap(boxAt({0, 1, 0}, {3, 0.1f, 0.1f}), upright)},
        {"box beside the capsule", false, geom::overlap(boxAt({1.1f, 1, 0}, Vec3(1)), upright)},
        {"box diagonal to the capsule end", false,
         geom::overlap(boxAt({0.8f, -0.8f, 0}, Vec3(0.5f)), upright)},
        {"box resting on the triangle", true, geom::overlap(boxAt({0, 0.5f, 0}, Vec3(1)), floor)},
        {"box above the triangle", false, geom::overlap(boxAt({0, 0.6f, 0}, Vec3(1)), floor)},
        {"box past the triangle's long edge", false, geom::overlap(boxAt({1, 0, 1}, Vec3(0.5f)), floor)},
        {"crossed capsules", true, geom::overlap(upright, Capsule{{-2, 1, 0.9f}, {2, 1, 0.9f}, 0.5f})},
        {"parallel capsules apart", false, geom::overlap(upright, Capsule{{1.1f, 0, 0}, {1.1f, 2, 0}, 0.5f})},
        {"capsule piercing the triangle", true, geom::overlap(Capsule{{0, -1, 0}, {0, 1, 0}, 0.01f}, floor)},
        {"capsule lying above the triangle", false,
         geom::overlap(Capsule{{-1, 0.6f, 0}, {1, 0.6f, 0}, 0.5f}, floor)},
    };
    for (const OverlapCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ShapesClosest, SegmentDistances) {
    // The results are squared distances. These segments cross at right angles one unit apart in y.
    EXPECT_NEAR(geom::segmentDistanceSq({0, 0, 0}, {2, 0, 0}, {1, 1, -1}, {1, 1, 1}), 1.0f, 1e-5f);
    // Both segments lie on one line with a gap of 2, hence 4. Being parallel, they have no single
    // crossing point to solve for.
    EXPECT_NEAR(geom::segmentDistanceSq({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}), 4.0f, 1e-5f);
    // A segment running alongside a turned box, past its corner.
    const OrientedBox turned = boxAt(Vec3(0), Vec3(1), Vec3(0, 45, 0));
    const float d = std::sqrt(0.5f);
    // The box's corner edge is at x 0.707 and the segment runs one unit further out, so the
    // squared distance is 1.
    EXPECT_NEAR(geom::segmentDistanceSq({d + 1, -5, 0}, {d + 1, 5, 0}, turned), 1.0f, 1e-4f);
}

} // namespace
