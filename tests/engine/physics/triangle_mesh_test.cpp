/*
 * Builds triangle meshes from vertex and index lists and checks which rays hit under different
 * placements, which triangles the constructor drops, and whether the hierarchy answers as a loop
 * over the triangles does. Rays and distance limits are given in world space, with the placement
 * matrix and its inverse beside them. The brute-force loops read their triangles back from the
 * mesh, so both sides of the comparison work on the same set.
 */
#include "engine/physics/triangle_mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// A closed unit cube with every face wound clockwise as seen from outside.
struct Cube {
    // For each index triple a, b, c, cross(b - a, c - a) points out of the cube: 0, 3, 2 gives
    // (0,1,0) x (1,1,0) = (0,0,-1), the -z side. Swapping two indices would turn that triangle
    // into a back face.
    std::vector<Vec3> positions{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    std::vector<uint32_t> indices{0, 3, 2, 0, 2, 1,  // -z
                                  4, 5, 6, 4, 6, 7,  // +z
                                  0, 1, 5, 0, 5, 4,  // -y
                                  3, 7, 6, 3, 6, 2,  // +y
                                  0, 4, 7, 0, 7, 3,  // -x
                                  1, 2, 6, 1, 6, 5}; // +x
};

Ray ray(Vec3 o, Vec3 d) {
    return {o, glm::normalize(d)};
}

TEST(TriangleMesh, RaysHitOutsideFacesOnlyUnderAnyPlacement) {
    Cube cube;
    const TriangleMesh mesh(cube.positions, cube.indices);
    ASSERT_EQ(mesh.triangleCount(), 12u);

    struct Placement {
        const char* name;
        Mat4 m;
    };
    const Mat4 moved = glm::translate(Mat4(1), Vec3(0, 0, 10));
    // Mirroring reverses the winding in world space, so a facing test must allow for the matrix or
    // the front would be taken for a back.
    const Placement placements[] = {
        {"moved", moved},
        {"stretched along z", glm::scale(moved, Vec3(1, 1, 4))},
        {"mirrored in x", glm::scale(moved, Vec3(-1, 1, 1))},
        {"turned", glm::rotate(moved, glm::radians(90.0f), Vec3(0, 1, 0))},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        const Mat4 inv = glm::inverse(p.m);
        // The length of the z column is the scale along z: stretched by 4, the near face stands at
        // 10 - 2 = 8, otherwise at 9.5.
        const float front = 10 - 0.5f * glm::length(Vec3(p.m[2]));
        RayHitInfo hit;
        // When only moved, the cube is hit right on the diagonal shared by its two -z triangles (x
        // == y), so a hit on an edge has to count.
        ASSERT_TRUE(mesh.raycast(ray({0.1f, 0.1f, 0}, {0, 0, 1}), p.m, inv, 100, hit));
        EXPECT_NEAR(hit.distance, front, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
        EXPECT_FALSE(mesh.raycast(ray({0.1f, 0.1f, 10}, {0, 0, 1}), p.m, inv, 100, hit)) << "from inside";
        EXPECT_FALSE(mesh.raycast(ray({0.1f, 0.1f, 0}, {0, 0, 1}), p.m, inv, front - 0.01f, hit));
    }
}

TEST(TriangleMesh, BadIndicesAndFlatTrianglesAreLeftOut) {
    Cube cube;
    // Index 99 is past the 8 positions, and 2, 2, 3 repeats a corner and has no area.
    cube.indices.insert(cube.indices.end(), {0, 1, 99, 2, 2, 3});
    cube.indices.push_back(5); // an incomplete triple is ignored
    const TriangleMesh mesh(cube.positions, cube.indices);
    EXPECT_EQ(mesh.triangleCount(), 12u);
    EXPECT_EQ(mesh.skippedTriangles(), 2u);
    EXPECT_TRUE(TriangleMesh({}, {}).empty());
}

// Many triangles, so the hierarchy has depth: its answers must match testing every triangle.
TEST(TriangleMesh, HierarchyAgreesWithBruteForce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-10, 10);
    std::vector<Vec3> pos;
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < 600; ++i) {
        const Vec3 c(u(rng), u(rng), u(rng));
        pos.insert(pos.end(),
                   {c, c + Vec3(u(rng), u(rng), u(rng)) * 0.1f, c + Vec3(u(rng), u(rng), u(rng)) * 0.1f});
        idx.insert(idx.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    const TriangleMesh mesh(pos, idx);
    const Mat4 m(1), inv(1);
    for (int q = 0; q < 300; ++q) {
        const Ray r = ray({u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)});
        // Each hit lowers the limit for the triangles after it, which leaves the nearest distance.
        float best = 30;
        bool any = false;
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            RayHitInfo h;
            if (geom::raycast(r, mesh.triangle(t), best, h)) {
                best = h.distance;
                any = true;
            }
        }
        RayHitInfo hit;
        ASSERT_EQ(mesh.raycast(r, m, inv, 30, hit), any);
        if (any) {
            EXPECT_FLOAT_EQ(hit.distance, best);
        }

        const Sphere s{{u(rng), u(rng), u(rng)}, 1.5f};
        bool overlapsBrute = false;
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            overlapsBrute |= geom::overlap(s, mesh.triangle(t));
        // The box around the sphere also takes in triangles near its corners that the sphere
        // misses, so the callback makes the exact test.
        EXPECT_EQ(
            mesh.anyTriangle(geom::bounds(s), m, inv, [&](const Triangle& t) { return geom::overlap(s, t); }),
            overlapsBrute);
    }
}

} // namespace
