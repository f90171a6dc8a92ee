// AabbTree: a dynamic bounding-volume tree over the world bounds of the colliders (the broadphase).
//
// Each proxy is stored with its bounds grown by a margin, so an object that moves a little stays where it
// is in the tree and only a move out of its grown box costs a re-insertion. Inner nodes are kept balanced
// by rotations, so queries stay logarithmic whatever order proxies come and go in; rebuild() builds the
// whole tree again top-down, which answers rays several times faster than a tree grown one insertion at
// a time. Queries use a stack on the call's own frame and allocate nothing.
#pragma once

#include "engine/physics/bounds.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class AabbTree {
public:
    static constexpr int32_t NONE = -1;

    explicit AabbTree(float margin = 0.1f) : m_margin(margin) {}

    int32_t insert(const Bounds& bounds, uint32_t userData);
    // Room for `proxies` leaves and the branches above them.
    void reserve(size_t proxies) {
        m_nodes.reserve(2 * proxies);
        m_links.reserve(2 * proxies);
    }
    void remove(int32_t proxy);
    // Returns true when the proxy had to be re-inserted (its bounds left the grown box).
    bool move(int32_t proxy, const Bounds& bounds);
    void clear();
    // Builds the tree again over the same proxies. Proxy ids change: relocations() then lists each
    // proxy's user data with its new id.
    void rebuild();
    const std::vector<std::pair<uint32_t, int32_t>>& relocations() const { return m_relocations; }
    // Insertions since the last rebuild; the owner decides when that is worth a rebuild.
    size_t insertionsSinceRebuild() const { return m_insertions; }

    uint32_t userData(int32_t proxy) const { return static_cast<uint32_t>(m_nodes[proxy].right); }
    void setUserData(int32_t proxy, uint32_t userData) {
        m_nodes[proxy].right = static_cast<int32_t>(userData);
    }
    const Bounds& fatBounds(int32_t proxy) const { return m_nodes[proxy].box; }
    size_t proxyCount() const { return m_proxyCount; }
    int height() const { return m_root == NONE ? 0 : m_links[m_root].height; }

    // visit(userData) for every proxy whose grown box meets `bounds`; visit returns false to stop.
    template <typename Visit> void query(const Bounds& bounds, Visit&& visit) const;

    // visit(userData, maxDistance) for every proxy whose grown box the ray meets within maxDistance.
    // visit returns the new limit: the same value to go on, a smaller one to clip the search to a nearer
    // hit, or a negative one to stop.
    template <typename Visit>
    void raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Visit&& visit) const;

private:
    // What queries read, 32 bytes; a leaf has no left child and keeps its user data in `right`.
    struct Node {
        Bounds box;
        int32_t left = NONE;
        int32_t right = NONE;
        bool isLeaf() const { return left == NONE; }
    };
    // What only the tree's upkeep reads.
    struct Link {
        int32_t parent = NONE; // next free node while on the free list
        int32_t height = 0;    // 0 for a leaf, -1 while free
    };
    struct BuildItem {
        Bounds box;
        Vec3 centre;
        uint32_t userData;
    };
    static constexpr int STACK_SIZE = 256;

    static float entryDistance(const Vec3& origin, const Vec3& inv, const Bounds& b, float maxDistance);
    int32_t allocateNode();
    void freeNode(int32_t node);
    void insertLeaf(int32_t leaf);
    void removeLeaf(int32_t leaf);
    int32_t balance(int32_t node);
    void refit(int32_t node);
    void buildRange(int32_t node, BuildItem* items, int count);

    std::vector<Node> m_nodes;
    std::vector<Link> m_links;
    int32_t m_root = NONE;
    int32_t m_free = NONE;
    size_t m_proxyCount = 0;
    size_t m_insertions = 0;
    float m_margin;
    std::vector<BuildItem> m_build;
    std::vector<std::pair<uint32_t, int32_t>> m_relocations;
};

template <typename Visit> void AabbTree::query(const Bounds& bounds, Visit&& visit) const {
    if (m_root == NONE || bounds.isEmpty()) return;
    int32_t stack[STACK_SIZE];
    int top = 0;
    stack[top++] = m_root;
    while (top > 0) {
        const Node& n = m_nodes[stack[--top]];
        if (!n.box.intersects(bounds)) continue;
        if (n.isLeaf()) {
            if (!visit(static_cast<uint32_t>(n.right))) return;
        } else {
            // Balanced trees stay far below the stack's depth; a full stack would mean a broken tree.
            if (top + 2 > STACK_SIZE) return;
            stack[top++] = n.left;
            stack[top++] = n.right;
        }
    }
}

// Nearer child first, so that a hit found early clips the far side of the tree away.
template <typename Visit>
void AabbTree::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Visit&& visit) const {
    if (m_root == NONE) return;
    // A zero component becomes a tiny one: every slab product stays finite and the test stays inclusive.
    Vec3 inv;
    for (int i = 0; i < 3; ++i)
        inv[i] = 1.0f / (direction[i] == 0 ? 1e-30f : direction[i]);
    struct Entry {
        int32_t node;
        float t;
    };
    Entry stack[STACK_SIZE];
    int top = 0;
    const float t = entryDistance(origin, inv, m_nodes[m_root].box, maxDistance);
    if (t > maxDistance) return;
    stack[top++] = {m_root, t};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.t > maxDistance) continue;
        const Node& n = m_nodes[e.node];
        if (n.isLeaf()) {
            const float limit = visit(static_cast<uint32_t>(n.right), maxDistance);
            if (limit < 0) return;
            maxDistance = limit;
            continue;
        }
        if (top + 2 > STACK_SIZE) return;
        const float tl = entryDistance(origin, inv, m_nodes[n.left].box, maxDistance);
        const float tr = entryDistance(origin, inv, m_nodes[n.right].box, maxDistance);
        // Without branches: both written, each kept only when the ray meets it in range.
        const bool swap = tr < tl;
        stack[top] = {swap ? n.left : n.right, swap ? tl : tr};
        top += stack[top].t <= maxDistance;
        stack[top] = {swap ? n.right : n.left, swap ? tr : tl};
        top += stack[top].t <= maxDistance;
    }
}

// Distance at which the ray enters the box, 0 when it starts inside; above maxDistance when it misses.
inline float AabbTree::entryDistance(const Vec3& o, const Vec3& inv, const Bounds& b, float maxDistance) {
    float tNear = 0, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float t1 = (b.min[i] - o[i]) * inv[i];
        const float t2 = (b.max[i] - o[i]) * inv[i];
        const float lo = t1 < t2 ? t1 : t2;
        const float hi = t1 < t2 ? t2 : t1;
        tNear = lo > tNear ? lo : tNear;
        tFar = hi < tFar ? hi : tFar;
    }
    return tNear <= tFar ? tNear : INFINITY;
}

} // namespace engine
