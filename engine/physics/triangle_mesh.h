// TriangleMesh: the triangles of a mesh collider in the mesh's own space, with a bounding-volume hierarchy
// over them so that a ray or an overlap only visits the triangles near it.
//
// Queries take the mesh's local-to-world matrix: rays are carried into mesh space (distances stay world
// distances), overlap candidates are carried out to world space and tested there, so any scale gives exact
// answers. Front faces are judged in mesh space: a mirrored placement keeps the outside it is drawn with.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/shapes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class TriangleMesh {
public:
    TriangleMesh() = default;
    // Indices are taken three at a time; a triangle with an index outside the positions, or with no area,
    // is left out (and counted in skippedTriangles()).
    TriangleMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices);

    bool empty() const { return m_triangles.empty(); }
    size_t triangleCount() const { return m_triangles.size(); }
    size_t skippedTriangles() const { return m_skipped; }
    const Bounds& localBounds() const { return m_localBounds; }
    Triangle triangle(size_t i) const { return m_triangles[i]; }

    // Nearest front face along the world ray; the hit normal is in world space.
    bool raycast(const Ray& worldRay, const Mat4& localToWorld, const Mat4& worldToLocal, float maxDistance,
                 RayHitInfo& hit) const;

    // Calls visit(worldTriangle) for triangles whose bounds meet worldBounds until visit returns true;
    // returns whether one did.
    template <typename Visit>
    bool anyTriangle(const Bounds& worldBounds, const Mat4& localToWorld, const Mat4& worldToLocal,
                     Visit&& visit) const;

    Bounds worldBounds(const Mat4& localToWorld) const;

private:
    struct Node {
        Bounds box;
        uint32_t first = 0; // leaf: first triangle; inner: index of the right child (the left follows)
        uint32_t count = 0; // triangles in a leaf, 0 for an inner node
    };
    static constexpr int MAX_DEPTH = 64;

    void build(uint32_t node, uint32_t first, uint32_t count, int depth);

    std::vector<Triangle> m_triangles;
    std::vector<Node> m_nodes;
    Bounds m_localBounds;
    size_t m_skipped = 0;
};

Bounds transformBounds(const Bounds& b, const Mat4& m);

template <typename Visit>
bool TriangleMesh::anyTriangle(const Bounds& worldBounds, const Mat4& localToWorld, const Mat4& worldToLocal,
                               Visit&& visit) const {
    if (m_nodes.empty()) return false;
    const Bounds local = transformBounds(worldBounds, worldToLocal);
    uint32_t stack[MAX_DEPTH * 2 + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = m_nodes[stack[--top]];
        if (!n.box.intersects(local)) continue;
        if (n.count == 0) {
            stack[top++] = static_cast<uint32_t>(&n - m_nodes.data()) + 1;
            stack[top++] = n.first;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i) {
            const Triangle& t = m_triangles[i];
            const Triangle w{Vec3(localToWorld * Vec4(t.a, 1)), Vec3(localToWorld * Vec4(t.b, 1)),
                             Vec3(localToWorld * Vec4(t.c, 1))};
            if (visit(w)) return true;
        }
    }
    return false;
}

} // namespace engine
