/*
 * Keeps proxies in the leaves of a binary tree whose inner nodes have two children each, addressed
 * by index into the parallel arrays m_nodes and m_links. Inserting hangs a leaf and a fresh parent
 * beside a chosen sibling, and removing undoes that; where ancestors are affected, refit() climbs
 * to the root restoring boxes, heights and balance. move() chains the two under the same proxy id.
 * rebuild() discards this layout and hands out new ids, so the owner must take them from
 * relocations() before using a proxy again.
 */
#include "engine/physics/aabb_tree.h"

#include <algorithm>

namespace engine {

int32_t AabbTree::allocateNode() {
    if (m_free == NONE) {
        // Both arrays grow together, since one index addresses a node in each.
        m_nodes.emplace_back();
        m_links.emplace_back();
        return static_cast<int32_t>(m_nodes.size() - 1);
    }
    const int32_t id = m_free;
    // Free slots are chained through parent, so the next one must be read before the reset below
    // wipes it.
    m_free = m_links[id].parent;
    m_nodes[id] = Node{};
    m_links[id] = Link{};
    return id;
}

void AabbTree::freeNode(int32_t node) {
    m_links[node].parent = m_free;
    // The node's contents stay as they were, so a freed leaf still answers isLeaf(); rebuild()
    // tells it apart by this height.
    m_links[node].height = -1;
    m_free = node;
}

int32_t AabbTree::insert(const Bounds& bounds, uint32_t userData) {
    const int32_t leaf = allocateNode();
    m_nodes[leaf].box = bounds.expanded(m_margin);
    // left is still NONE from allocateNode(), which is what makes this node a leaf.
    m_nodes[leaf].right = static_cast<int32_t>(userData);
    insertLeaf(leaf);
    ++m_proxyCount;
    ++m_insertions;
    return leaf;
}

void AabbTree::remove(int32_t proxy) {
    // The order matters: freeNode() overwrites the parent link that removeLeaf() starts from.
    removeLeaf(proxy);
    freeNode(proxy);
    --m_proxyCount;
}

bool AabbTree::move(int32_t proxy, const Bounds& bounds) {
    // With a margin of 0.1, a box spanning 0 to 1 is stored as -0.1 to 1.1. Shifted by 0.05 it
    // still fits and nothing changes; shifted by 0.2 it reaches 1.2 and is inserted again.
    if (m_nodes[proxy].box.contains(bounds)) return false;
    removeLeaf(proxy);
    m_nodes[proxy].box = bounds.expanded(m_margin);
    insertLeaf(proxy);
    ++m_insertions;
    return true;
}

void AabbTree::clear() {
    m_nodes.clear();
    m_links.clear();
    m_root = m_free = NONE;
    m_proxyCount = 0;
    m_insertions = 0;
}

// Every node is laid out afresh, the root first and each pair of siblings side by side, so a ray's walk
// reads both children of a node from neighbouring memory.
void AabbTree::rebuild() {
    m_insertions = 0;
    // Cleared before the early return, so an empty tree does not report the relocations of an
    // earlier rebuild.
    m_relocations.clear();
    if (m_root == NONE) return;
    m_build.clear();
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_links[i].height >= 0 && m_nodes[i].isLeaf())
            m_build.push_back({m_nodes[i].box, (m_nodes[i].box.min + m_nodes[i].box.max) * 0.5f,
                               static_cast<uint32_t>(m_nodes[i].right)});
    const size_t count = m_build.size();
    // A tree of n leaves has n - 1 inner nodes, so 5 proxies need 9 slots. Assigning the full size
    // secures the capacity, and shrinking to one node below keeps it. The old nodes are lost here,
    // which is why the leaves were copied to m_build first, with boxes that already include the
    // margin.
    m_nodes.assign(2 * count - 1, Node{});
    m_links.assign(2 * count - 1, Link{});
    m_free = NONE;
    m_root = 0;
    m_nodes.resize(1); // nodes are handed out in order from here
    m_links.resize(1);
    buildRange(0, m_build.data(), static_cast<int>(count));
}

// Binned surface-area split along the widest axis of the box centres.
void AabbTree::buildRange(int32_t node, BuildItem* items, int count) {
    if (count == 1) {
        m_nodes[node].box = items[0].box;
        m_nodes[node].left = NONE;
        m_nodes[node].right = static_cast<int32_t>(items[0].userData);
        m_links[node].height = 0;
        m_relocations.emplace_back(items[0].userData, node);
        return;
    }
    Bounds centres;
    for (int i = 0; i < count; ++i)
        centres.encapsulate(items[i].centre);
    const Vec3 extent = centres.max - centres.min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    int mid = 0;
    // With no extent on the widest axis the scale below would divide by zero, and no plane could
    // separate the centres anyway.
    if (extent[axis] > 0) {
        constexpr int BINS = 12;
        Bounds binBox[BINS];
        int binCount[BINS] = {};
        const float lo = centres.min[axis];
        const float scale = BINS / extent[axis];
        auto binOf = [&](const BuildItem& item) {
            // An extent of 6 gives a scale of 2, so the farthest centre computes to 12 and the
            // clamp puts it in bin 11. The partition below has to use this same function, or its
            // halves would not match the counts the split was chosen by.
            return std::clamp(static_cast<int>((item.centre[axis] - lo) * scale), 0, BINS - 1);
        };
        for (int i = 0; i < count; ++i) {
            const int b = binOf(items[i]);
            binBox[b].encapsulate(items[i].box);
            ++binCount[b];
        }
        float rightArea[BINS] = {};
        int rightCount[BINS] = {};
        Bounds acc;
        int n = 0;
        for (int b = BINS - 1; b > 0; --b) {
            acc.encapsulate(binBox[b]);
            n += binCount[b];
            // Entry b covers bins b to 11. An empty box has an infinite half area, as its sides
            // are minus infinity, so a run without items is given 0 instead.
            rightArea[b] = n ? acc.halfArea() : 0;
            rightCount[b] = n;
        }
        acc = Bounds{};
        n = 0;
        float bestCost = INFINITY;
        int bestSplit = -1;
        for (int b = 1; b < BINS; ++b) {
            acc.encapsulate(binBox[b - 1]);
            n += binCount[b - 1];
            // A split must leave items on both sides. Skipping here also avoids multiplying the
            // infinite area of an empty box by a count of 0, which gives NaN.
            if (n == 0 || rightCount[b] == 0) continue;
            // The cost of splitting before bin b: each side's half area weighted by the number of
            // items in it.
            const float cost = acc.halfArea() * n + rightArea[b] * rightCount[b];
            if (cost < bestCost) {
                bestCost = cost;
                bestSplit = b;
            }
        }
        if (bestSplit > 0)
            mid = static_cast<int>(
                std::partition(items, items + count,
                               [&](const BuildItem& item) { return binOf(item) < bestSplit; }) -
                items);
    }
    // All centres in one place (or one bin): halves by count.
    if (mid <= 0 || mid >= count) mid = count / 2;

    const int32_t left = static_cast<int32_t>(m_nodes.size());
    m_nodes.resize(m_nodes.size() + 2); // within the capacity assigned by rebuild: no reallocation
    m_links.resize(m_links.size() + 2);
    buildRange(left, items, mid);
    buildRange(left + 1, items + mid, count - mid);
    // Filled in after the recursion, because box and height come from the finished children.
    m_nodes[node].left = left;
    m_nodes[node].right = left + 1;
    m_nodes[node].box = merged(m_nodes[left].box, m_nodes[left + 1].box);
    m_links[left].parent = node;
    m_links[left + 1].parent = node;
    m_links[node].height = 1 + std::max(m_links[left].height, m_links[left + 1].height);
}

// Walk down to the sibling whose merge adds the least surface area, counting what every ancestor grows by.
void AabbTree::insertLeaf(int32_t leaf) {
    if (m_root == NONE) {
        m_root = leaf;
        m_links[leaf].parent = NONE;
        return;
    }
    // A copy, since allocateNode() below may move the array.
    const Bounds box = m_nodes[leaf].box;
    int32_t index = m_root;
    while (!m_nodes[index].isLeaf()) {
        const Node& n = m_nodes[index];
        const float area = n.box.halfArea();
        const float combined = merged(n.box, box).halfArea();
        // The cost of pairing the leaf with this node, against going down, where this node grows
        // by what inherited counts. For a unit cube node and a unit cube added against its face,
        // area is 3 and combined 5: pairing costs 10 and inherited is 4. A leaf child whose merge
        // also measures 5 costs 9, so the walk goes on.
        const float cost = 2.0f * combined;
        const float inherited = 2.0f * (combined - area);
        auto childCost = [&](int32_t child) {
            const Node& c = m_nodes[child];
            const float grown = merged(box, c.box).halfArea();
            return c.isLeaf() ? grown + inherited : grown - c.box.halfArea() + inherited;
        };
        const float costLeft = childCost(n.left);
        const float costRight = childCost(n.right);
        if (cost < costLeft && cost < costRight) break;
        index = costLeft < costRight ? n.left : n.right;
    }

    const int32_t sibling = index;
    const int32_t oldParent = m_links[sibling].parent;
    const int32_t newParent = allocateNode(); // may reallocate: no references held across it
    m_links[newParent].parent = oldParent;
    // Must be set before refit(), because balance() reads the node's height before refit()
    // recomputes it.
    m_links[newParent].height = m_links[sibling].height + 1;
    m_nodes[newParent].box = merged(box, m_nodes[sibling].box);
    m_nodes[newParent].left = sibling;
    m_nodes[newParent].right = leaf;
    m_links[sibling].parent = newParent;
    m_links[leaf].parent = newParent;
    if (oldParent == NONE) {
        m_root = newParent;
    } else if (m_nodes[oldParent].left == sibling) {
        m_nodes[oldParent].left = newParent;
    } else {
        m_nodes[oldParent].right = newParent;
    }
    refit(newParent);
}

void AabbTree::removeLeaf(int32_t leaf) {
    if (leaf == m_root) {
        m_root = NONE;
        return;
    }
    const int32_t parent = m_links[leaf].parent;
    const int32_t grandParent = m_links[parent].parent;
    const int32_t sibling = m_nodes[parent].left == leaf ? m_nodes[parent].right : m_nodes[parent].left;
    // The sibling becomes the root with its subtree untouched, so there is nothing above it to
    // refit.
    if (grandParent == NONE) {
        m_root = sibling;
        m_links[sibling].parent = NONE;
        freeNode(parent);
        return;
    }
    if (m_nodes[grandParent].left == parent)
        m_nodes[grandParent].left = sibling;
    else
        m_nodes[grandParent].right = sibling;
    m_links[sibling].parent = grandParent;
    freeNode(parent);
    refit(grandParent);
}

void AabbTree::refit(int32_t index) {
    while (index != NONE) {
        // Heights below are already right, as the climb goes upwards. A rotation may put another
        // node in this place, so box, height and the next step up are taken from the returned
        // index.
        index = balance(index);
        Node& n = m_nodes[index];
        m_links[index].height = 1 + std::max(m_links[n.left].height, m_links[n.right].height);
        n.box = merged(m_nodes[n.left].box, m_nodes[n.right].box);
        index = m_links[index].parent;
    }
}

// When one child of `a` is two levels taller than the other, lift the taller child into a's place and
// hand a the shorter of its grandchildren. Returns the node now standing where `a` stood.
int32_t AabbTree::balance(int32_t a) {
    Node& A = m_nodes[a];
    // Below height 2 neither child can be two levels taller than the other.
    if (A.isLeaf() || m_links[a].height < 2) return a;
    const int32_t b = A.left, c = A.right;
    const int32_t diff = m_links[c].height - m_links[b].height;
    if (diff >= -1 && diff <= 1) return a;

    // up: the taller child; keep: a's other child.
    const int32_t up = diff > 1 ? c : b;
    const int32_t keep = diff > 1 ? b : c;
    // At least two levels taller than its sibling, this child cannot be a leaf, so f and g are
    // real nodes.
    Node& U = m_nodes[up];
    const int32_t f = U.left, g = U.right;

    const int32_t aParent = m_links[a].parent;
    U.left = a;
    m_links[up].parent = aParent;
    m_links[a].parent = up;
    if (aParent == NONE) {
        m_root = up;
    } else if (m_nodes[aParent].left == a) {
        m_nodes[aParent].left = up;
    } else {
        m_nodes[aParent].right = up;
    }

    // The taller grandchild stays under `up`, the shorter goes to `a`.
    const bool fTaller = m_links[f].height > m_links[g].height;
    // Say keep has height 0, f 1 and g 0, with a at 3. Then f stays, g moves, a drops to 1 and the
    // lifted node ends at 2.
    const int32_t stay = fTaller ? f : g;
    const int32_t move = fTaller ? g : f;
    U.right = stay;
    A.left = keep;
    A.right = move;
    m_links[move].parent = a;
    // a is finished before the lifted node, whose box and height are computed from it.
    A.box = merged(m_nodes[keep].box, m_nodes[move].box);
    U.box = merged(A.box, m_nodes[stay].box);
    m_links[a].height = 1 + std::max(m_links[keep].height, m_links[move].height);
    m_links[up].height = 1 + std::max(m_links[a].height, m_links[stay].height);
    return up;
}

} // namespace engine
