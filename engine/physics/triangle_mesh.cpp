/*
 * Builds a tree of bounding boxes over a mesh's triangles once, in the constructor, and walks it
 * to find the nearest ray hit. Building reorders the triangle array so that each leaf owns a
 * contiguous run of it, which means triangle numbers do not follow the input order. Queries leave
 * the tree unchanged and use a fixed stack of node indices instead of recursion.
 */
#include "engine/physics/triangle_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr uint32_t LEAF_SIZE = 4;

Vec3 centroid(const Triangle& t) {
    return (t.a + t.b + t.c) * (1.0f / 3.0f);
}
} // namespace

Bounds transformBounds(const Bounds& b, const Mat4& m) {
    // An empty box is passed through, so no centre or size is ever taken from it.
    if (b.isEmpty()) return b;
    const Vec3 c = Vec3(m * Vec4(b.center(), 1));
    const Vec3 e = b.extents();
    Vec3 r;
    for (int row = 0; row < 3; ++row)
        r[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
    return {c - r, c + r};
}

TriangleMesh::TriangleMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
    m_triangles.reserve(indices.size() / 3);
    // One or two indices left over at the end are ignored and not counted as skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            ++m_skipped;
            continue;
        }
        const Triangle t{positions[a], positions[b], positions[c]};
        const Vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        // Written as a negation so that a NaN, which fails every comparison, is skipped too.
        if (!(glm::dot(n, n) > 0)) { // no area, or not finite
            ++m_skipped;
            continue;
        }
        m_triangles.push_back(t);
        m_localBounds.encapsulate(geom::bounds(t));
    }
    if (m_triangles.empty()) return;
    // Only an estimate: ten triangles split into four leaves and seven nodes, while this reserves
    // six.
    m_nodes.reserve(2 * (m_triangles.size() / LEAF_SIZE + 1));
    m_nodes.emplace_back();
    build(0, 0, static_cast<uint32_t>(m_triangles.size()), 0);
}

// Median split along the widest axis of the centroids; children are stored left first, right later.
void TriangleMesh::build(uint32_t node, uint32_t first, uint32_t count, int depth) {
    Bounds box, centres;
    for (uint32_t i = first; i < first + count; ++i) {
        box.encapsulate(geom::bounds(m_triangles[i]));
        centres.encapsulate(centroid(m_triangles[i]));
    }
    m_nodes[node].box = box;
    if (count <= LEAF_SIZE || depth >= MAX_DEPTH) {
        m_nodes[node].first = first;
        m_nodes[node].count = count;
        return;
    }
    const Vec3 size = centres.size();
    // The centroids' spread picks the axis, not the boxes' size, so one large triangle does not
    // decide the split.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const uint32_t half = count / 2;
    auto begin = m_triangles.begin() + first;
    // Splitting by count leaves both halves non-empty even when all centroids coincide.
    std::nth_element(begin, begin + half, begin + count, [axis](const Triangle& l, const Triangle& r) {
        return centroid(l)[axis] < centroid(r)[axis];
    });
    // The node being built is the last one in the array here, so the left child lands directly
    // after it. The ray walk relies on this.
    const uint32_t left = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    build(left, first, half, depth + 1);
    const uint32_t right = static_cast<uint32_t>(m_nodes.size());
    m_nodes.emplace_back();
    build(right, first + half, count - half, depth + 1);
    // The node is looked up by index again because the recursive calls may have moved the array.
    m_nodes[node].first = right;
    m_nodes[node].count = 0;
}

bool TriangleMesh::raycast(const Ray& worldRay, const Mat4& /*localToWorld*/, const Mat4& worldToLocal,
                           float maxDistance, RayHitInfo& hit) const {
    if (m_nodes.empty()) return false;
    // Not normalised, so a local parameter t is the same point as world distance t.
    const Ray local{Vec3(worldToLocal * Vec4(worldRay.origin, 1)),
                    Vec3(worldToLocal * Vec4(worldRay.direction, 0))};
    const Vec3 invDir = 1.0f / local.direction;
    // Faces are judged in mesh space, so a mirrored placement keeps the same outside, as it is drawn.

    bool found = false;
    // Shrinks with each hit, so later boxes and triangles farther away are rejected.
    float best = maxDistance;
    Vec3 bestNormal(0);
    uint32_t stack[MAX_DEPTH * 2 + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = m_nodes[stack[--top]];
        if (!n.box.meetsRay(local.origin, invDir, best)) continue;
        if (n.count == 0) {
            // The left child's index is this node's own index plus one. The right child is pushed
            // last and so visited first.
            stack[top++] = static_cast<uint32_t>(&n - m_nodes.data()) + 1;
            stack[top++] = n.first;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i) {
            const Triangle& t = m_triangles[i];
            RayHitInfo h;
            if (geom::raycast(local, t, best, h)) {
                found = true;
                best = h.distance;
                bestNormal = h.normal;
            }
        }
    }
    if (!found) return false;
    hit.distance = best;
    // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching x by
    // 2 turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(worldToLocal)) * bestNormal);
    return true;
}

// Encloses the transformed local box, not each triangle, so under rotation the result can be
// larger than the mesh.
Bounds TriangleMesh::worldBounds(const Mat4& localToWorld) const {
    return transformBounds(m_localBounds, localToWorld);
}

} // namespace engine
