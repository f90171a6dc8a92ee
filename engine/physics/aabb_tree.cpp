#include "engine/physics/aabb_tree.h"

#include <algorithm>

namespace engine {

int32_t AabbTree::allocateNode() {
    if (m_free == NONE) {
        m_nodes.emplace_back();
        return static_cast<int32_t>(m_nodes.size() - 1);
    }
    const int32_t id = m_free;
    m_free = m_nodes[id].parent;
    m_nodes[id] = Node{};
    return id;
}

void AabbTree::freeNode(int32_t node) {
    m_nodes[node].parent = m_free;
    m_nodes[node].height = -1;
    m_free = node;
}

int32_t AabbTree::insert(const Bounds& bounds, uint32_t userData) {
    const int32_t leaf = allocateNode();
    m_nodes[leaf].box = bounds.expanded(m_margin);
    m_nodes[leaf].userData = userData;
    insertLeaf(leaf);
    ++m_proxyCount;
    ++m_insertions;
    return leaf;
}

void AabbTree::remove(int32_t proxy) {
    removeLeaf(proxy);
    freeNode(proxy);
    --m_proxyCount;
}

bool AabbTree::move(int32_t proxy, const Bounds& bounds) {
    if (m_nodes[proxy].box.contains(bounds)) return false;
    removeLeaf(proxy);
    m_nodes[proxy].box = bounds.expanded(m_margin);
    insertLeaf(proxy);
    ++m_insertions;
    return true;
}

void AabbTree::clear() {
    m_nodes.clear();
    m_root = m_free = NONE;
    m_proxyCount = 0;
    m_insertions = 0;
}

void AabbTree::rebuild() {
    m_insertions = 0;
    if (m_root == NONE) return;
    m_build.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(m_nodes.size()); ++i) {
        Node& n = m_nodes[i];
        if (n.height < 0) continue;
        if (n.isLeaf())
            m_build.push_back({n.box, (n.box.min + n.box.max) * 0.5f, i});
        else
            freeNode(i);
    }
    m_root = buildRange(m_build.data(), static_cast<int>(m_build.size()));
    m_nodes[m_root].parent = NONE;
}

// Binned surface-area split along the widest axis of the box centres.
int32_t AabbTree::buildRange(BuildItem* items, int count) {
    if (count == 1) return items[0].leaf;
    Bounds centres;
    for (int i = 0; i < count; ++i)
        centres.encapsulate(items[i].centre);
    const Vec3 extent = centres.max - centres.min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    int mid = 0;
    if (extent[axis] > 0) {
        constexpr int BINS = 12;
        Bounds binBox[BINS];
        int binCount[BINS] = {};
        const float lo = centres.min[axis];
        const float scale = BINS / extent[axis];
        auto binOf = [&](const BuildItem& item) {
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
            if (n == 0 || rightCount[b] == 0) continue;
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
    const int32_t left = buildRange(items, mid);
    const int32_t right = buildRange(items + mid, count - mid);
    const int32_t node = allocateNode();
    Node& n = m_nodes[node];
    n.left = left;
    n.right = right;
    n.box = merged(m_nodes[left].box, m_nodes[right].box);
    n.height = 1 + std::max(m_nodes[left].height, m_nodes[right].height);
    m_nodes[left].parent = node;
    m_nodes[right].parent = node;
    return node;
}

// Walk down to the sibling whose merge adds the least surface area, counting what every ancestor grows by.
void AabbTree::insertLeaf(int32_t leaf) {
    if (m_root == NONE) {
        m_root = leaf;
        m_nodes[leaf].parent = NONE;
        return;
    }
    const Bounds box = m_nodes[leaf].box;
    int32_t index = m_root;
    while (!m_nodes[index].isLeaf()) {
        const Node& n = m_nodes[index];
        const float area = n.box.halfArea();
        const float combined = merged(n.box, box).halfArea();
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
    const int32_t oldParent = m_nodes[sibling].parent;
    const int32_t newParent = allocateNode(); // may reallocate m_nodes: no references held across it
    m_nodes[newParent].parent = oldParent;
    m_nodes[newParent].box = merged(box, m_nodes[sibling].box);
    m_nodes[newParent].height = m_nodes[sibling].height + 1;
    m_nodes[newParent].left = sibling;
    m_nodes[newParent].right = leaf;
    m_nodes[sibling].parent = newParent;
    m_nodes[leaf].parent = newParent;
    if (oldParent == NONE) {
        m_root = newParent;
    } else if (m_nodes[oldParent].left == sibling) {
        m_nodes[oldParent].left = newParent;
    } else {
        m_nodes[oldParent].right = newParent;
    }
    refit(m_nodes[leaf].parent);
}

void AabbTree::removeLeaf(int32_t leaf) {
    if (leaf == m_root) {
        m_root = NONE;
        return;
    }
    const int32_t parent = m_nodes[leaf].parent;
    const int32_t grandParent = m_nodes[parent].parent;
    const int32_t sibling = m_nodes[parent].left == leaf ? m_nodes[parent].right : m_nodes[parent].left;
    if (grandParent == NONE) {
        m_root = sibling;
        m_nodes[sibling].parent = NONE;
        freeNode(parent);
        return;
    }
    if (m_nodes[grandParent].left == parent)
        m_nodes[grandParent].left = sibling;
    else
        m_nodes[grandParent].right = sibling;
    m_nodes[sibling].parent = grandParent;
    freeNode(parent);
    refit(grandParent);
}

void AabbTree::refit(int32_t index) {
    while (index != NONE) {
        index = balance(index);
        Node& n = m_nodes[index];
        n.height = 1 + std::max(m_nodes[n.left].height, m_nodes[n.right].height);
        n.box = merged(m_nodes[n.left].box, m_nodes[n.right].box);
        index = n.parent;
    }
}

// When one child of `a` is two levels taller than the other, lift the taller child into a's place and
// hand a the shorter of its grandchildren. Returns the node now standing where `a` stood.
int32_t AabbTree::balance(int32_t a) {
    Node& A = m_nodes[a];
    if (A.isLeaf() || A.height < 2) return a;
    const int32_t b = A.left, c = A.right;
    const int32_t diff = m_nodes[c].height - m_nodes[b].height;
    if (diff >= -1 && diff <= 1) return a;

    // up: the taller child; keep: a's other child.
    const int32_t up = diff > 1 ? c : b;
    const int32_t keep = diff > 1 ? b : c;
    Node& U = m_nodes[up];
    const int32_t f = U.left, g = U.right;

    U.left = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent == NONE) {
        m_root = up;
    } else if (m_nodes[U.parent].left == a) {
        m_nodes[U.parent].left = up;
    } else {
        m_nodes[U.parent].right = up;
    }

    // The taller grandchild stays under `up`, the shorter goes to `a`.
    const bool fTaller = m_nodes[f].height > m_nodes[g].height;
    const int32_t stay = fTaller ? f : g;
    const int32_t move = fTaller ? g : f;
    U.right = stay;
    A.left = keep;
    A.right = move;
    m_nodes[move].parent = a;
    A.box = merged(m_nodes[keep].box, m_nodes[move].box);
    U.box = merged(A.box, m_nodes[stay].box);
    A.height = 1 + std::max(m_nodes[keep].height, m_nodes[move].height);
    U.height = 1 + std::max(A.height, m_nodes[stay].height);
    return up;
}

} // namespace engine
