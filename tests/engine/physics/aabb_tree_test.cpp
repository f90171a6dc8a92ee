/*
 * Checks the tree of padded boxes that narrows down region and ray queries, comparing it with
 * plain loops over the same boxes. The churn test keeps its own list of exact boxes beside the
 * tree and applies each insert, move and removal to both. Region queries may report a little too
 * much, because the tree works with padded boxes, but must not miss a box. Ray queries must agree
 * with the loop on the nearest box.
 */
#include "engine/physics/aabb_tree.h"

#include "engine/physics/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Proxies come, move (a little and far) and go at random, and the tree is rebuilt now and then; after each
// round, every query must find exactly the proxies whose boxes a brute-force pass finds.
TEST(AabbTree, QueriesMatchBruteForceThroughChurn) {
    // The fixed seed repeats the same sequence of operations on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-50, 50), small(0.1f, 3);
    AabbTree tree(0.2f);
    struct Entry {
        int32_t proxy;
        Bounds box;
        bool live;
    };
    std::vector<Entry> entries;
    auto randomBox = [&] {
        const Vec3 c(u(rng), u(rng) * 0.1f, u(rng));
        return Bounds::fromCenterSize(c, Vec3(small(rng), small(rng), small(rng)));
    };
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i) {
            const Bounds b = randomBox();
            // The id stored in the tree is the index the entry is about to get. Entries are marked
            // dead and not erased, so an id stays a valid index for the whole test.
            entries.push_back({tree.insert(b, static_cast<uint32_t>(entries.size())), b, true});
        }
        for (Entry& e : entries) {
            if (!e.live) continue;
            // Of ten equally likely rolls, 0 removes the proxy, 1 sends it to a new random place,
            // 2 and 3 nudge it by 0.05 on each axis, and 4 to 9 leave it alone.
            const int roll = static_cast<int>(rng() % 10);
            if (roll == 0) {
                tree.remove(e.proxy);
                e.live = false;
            } else if (roll < 4) {
                e.box = roll == 1 ? randomBox() : Bounds(e.box.min + Vec3(0.05f), e.box.max + Vec3(0.05f));
                tree.move(e.proxy, e.box);
            }
        }
        const size_t live =
            std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.live; });
        ASSERT_EQ(tree.proxyCount(), live);
        // At most 2000 proxies are live (20 rounds of 100), and a perfectly balanced tree holds
        // that many in about 11 levels. The limit of 36 leaves room for about three times that.
        EXPECT_LE(tree.height(), 3 * 12) << "the tree stays balanced";

        for (int q = 0; q < 20; ++q) {
            const Bounds area = randomBox().expanded(2);
            std::vector<uint32_t> found;
            tree.query(area, [&](uint32_t id) {
                found.push_back(id);
                return true;
            });
            // Extra results are accepted only if the padded box reaches the area; the loop after
            // this one uses the exact boxes to catch misses.
            for (uint32_t id : found)
                EXPECT_TRUE(entries[id].live && tree.fatBounds(entries[id].proxy).intersects(area));
            for (uint32_t id = 0; id < entries.size(); ++id) {
                if (entries[id].live && entries[id].box.intersects(area)) {
                    EXPECT_NE(std::find(found.begin(), found.end(), id), found.end())
                        << "missed proxy " << id;
                }
            }

            // The nearest box along a ray, clipping the search as nearer boxes turn up.
            const Ray r{{u(rng), 0, u(rng)}, glm::normalize(Vec3(u(rng), u(rng) * 0.05f, u(rng)))};
            // The brute-force answer, with the same reach of 200 as the tree's ray. If nothing is
            // hit, both ids stay UINT32_MAX and still compare equal.
            float nearest = 200;
            uint32_t nearestId = UINT32_MAX;
            for (uint32_t id = 0; id < entries.size(); ++id) {
                if (!entries[id].live) continue;
                OrientedBox ob{entries[id].box.center(), glm::mat3(1), entries[id].box.extents()};
                RayHitInfo h;
                if (geom::raycast(r, ob, nearest, h) && h.distance < nearest) {
                    nearest = h.distance;
                    nearestId = id;
                }
            }
            uint32_t treeNearest = UINT32_MAX;
            float treeDistance = 200;
            // The callback's return value is the new search limit: a nearer hit shortens it to
            // that distance, and anything else hands the limit back unchanged.
            tree.raycast(r.origin, r.direction, 200, [&](uint32_t id, float limit) {
                OrientedBox ob{entries[id].box.center(), glm::mat3(1), entries[id].box.extents()};
                RayHitInfo h;
                if (geom::raycast(r, ob, limit, h) && h.distance < treeDistance) {
                    treeDistance = h.distance;
                    treeNearest = id;
                    return h.distance;
                }
                return limit;
            });
            EXPECT_EQ(treeNearest, nearestId);
        }
    }
}

TEST(AabbTree, SmallMovesStayInPlaceAndRemovingEverythingEmptiesIt) {
    AabbTree tree(0.5f);
    const int32_t a = tree.insert(Bounds({0, 0, 0}, {1, 1, 1}), 1);
    const int32_t b = tree.insert(Bounds({5, 0, 0}, {6, 1, 1}), 2);
    // A shift of 0.2 fits within the 0.5 given to the tree, so move reports false; the jump to x
    // 10 does not fit and reports true.
    EXPECT_FALSE(tree.move(a, Bounds({0.2f, 0, 0}, {1.2f, 1, 1})));
    EXPECT_TRUE(tree.move(a, Bounds({10, 0, 0}, {11, 1, 1})));
    int hits = 0;
    // A box of zero size acts as a point query. It lies inside the moved box, far from the one at
    // x 5 to 6.
    tree.query(Bounds({10.5f, 0.5f, 0.5f}, {10.5f, 0.5f, 0.5f}), [&](uint32_t id) {
        EXPECT_EQ(id, 1u);
        return ++hits > 0;
    });
    EXPECT_EQ(hits, 1);
    tree.remove(a);
    tree.remove(b);
    EXPECT_EQ(tree.proxyCount(), 0u);
    // The count staying at 1 shows that an emptied tree calls nothing back.
    tree.query(Bounds({-100, -100, -100}, {100, 100, 100}), [&](uint32_t) { return ++hits > 0; });
    EXPECT_EQ(hits, 1);
}

} // namespace
