// Warm physics queries and trigger steps make no heap allocation, also while colliders move, switch off
// and on, and the tree is rebuilt.
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace {
auto& g_allocations = counting::allocations;
}

using namespace engine;

namespace {

TEST(PhysicsAllocations, WarmQueriesAllocateNothing) {
    Engine engine;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::create("Part");
        go->transform()->setPosition({static_cast<float>(i % 3) * 1.5f - 1.5f, 0, static_cast<float>(i)});
        boxes.push_back(go->addComponent<BoxCollider>());
    }
    GameObject* runner = GameObject::create("Runner");
    SphereCollider* zone = runner->addComponent<SphereCollider>();
    zone->setIsTrigger(true);

    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    auto frame = [&](int f) {
        // The runner moves, some parts move far enough to be re-inserted, one switches off and on.
        runner->transform()->setPosition({0, 0, static_cast<float>(f % 300)});
        for (int i = 0; i < 300; i += 7)
            boxes[i]->transform()->setPosition({0, (f % 2) * 5.0f, static_cast<float>(i)});
        boxes[f % 300]->setEnabled(false);
        boxes[f % 300]->setEnabled(true);
        RaycastHit hit;
        Physics::raycast({0, 0.55f, static_cast<float>(f % 300)}, {0, -1, 0}, 1000, Physics::ALL_LAYERS, hit);
        Physics::raycast({0, 0.1f, static_cast<float>(f % 300)}, {0, 0, 1}, 1000, Physics::ALL_LAYERS, hit);
        Physics::raycastAll({1.5f, 0, 0}, {0, 0, 1}, 1000, Physics::ALL_LAYERS, hits);
        Physics::overlapSphere({0, 0, static_cast<float>(f % 300)}, 2, Physics::ALL_LAYERS, found);
        Physics::overlapBox({0, 0, 10}, {3, 1, 10}, quatIdentity(), Physics::ALL_LAYERS, found);
        Physics::updateTriggers();
    };
    for (int f = 0; f < 400; ++f)
        frame(f); // warm: buffers reach their size, the tree its node count
    const long before = g_allocations.load();
    for (int f = 0; f < 400; ++f)
        frame(f);
    EXPECT_EQ(g_allocations.load() - before, 0);
}

} // namespace
