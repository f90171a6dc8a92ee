// PhysicsWorld: the colliders taking part, their broadphase tree and the trigger contacts (internal to
// the physics module; callers use Physics and the collider components).
//
// The tree is brought up to date lazily at the start of each query: when no transform anywhere has
// changed since the last query (Transform::globalVersion), nothing is walked; otherwise each collider
// whose transform version moved is placed again. Once many insertions have worn the tree's shape, the
// same step rebuilds it.
#pragma once

#include "engine/core/ref.h"
#include "engine/physics/aabb_tree.h"
#include "engine/physics/collider.h"

#include <cstdint>
#include <vector>

namespace engine {

// What a ray needs of a collider, kept together by slot so that a query touches one place per candidate.
// Spheres are stored as capsules with both ends at the centre.
struct PlacedShape {
    Collider* collider = nullptr;
    const GameObject* object = nullptr;
    ColliderType type = ColliderType::Box;
    bool trigger = false;
    OrientedBox box;
    Capsule round;
};

class PhysicsWorld {
public:
    static PhysicsWorld& instance();

    void add(Collider& c);
    void remove(Collider& c);
    void reserve(size_t colliders);
    void markShapeDirty(Collider& c);
    // Places one collider again if its transform or shape changed.
    void refresh(Collider& c);
    void sync();

    const std::vector<Collider*>& colliders() const { return m_colliders; }
    const std::vector<PlacedShape>& shapes() const { return m_shapes; }
    void setTrigger(Collider& c, bool trigger) {
        m_shapes[c.m_slot].trigger = trigger;
        m_watch[c.m_slot].trigger = trigger;
    }
    const AabbTree& tree() const { return m_tree; }

    bool queriesHitTriggers = true;

    void updateTriggers();
    void clearContacts() { m_contacts.clear(); }

private:
    static constexpr size_t REBUILD_MIN_PROXIES = 64;
    struct Contact {
        uint64_t key;
        Ref<Collider> a, b;
    };
    enum class ContactEvent : uint8_t { Enter, Stay, Exit };
    struct Pending {
        ContactEvent event;
        Ref<Collider> a, b;
    };

    void place(Collider& c);
    static uint64_t pairKey(const Collider& a, const Collider& b);
    static void deliver(ContactEvent event, Collider* self, Collider* other);

    // By slot: the collider, its shape as queries use it, and the transform version it was placed at
    // (kept apart so the walk after a move reads one small array). The trigger flag rides in the
    // watch's padding too, so that finding the triggers each step reads this array and not every
    // collider.
    struct Watch {
        const Transform* transform;
        uint32_t placedVersion;
        bool trigger;
    };
    std::vector<Collider*> m_colliders;
    std::vector<PlacedShape> m_shapes;
    std::vector<Watch> m_watch;
    AabbTree m_tree{0.1f};
    uint64_t m_syncedGlobalVersion = 0;
    bool m_anyShapeDirty = false;

    std::vector<Contact> m_contacts, m_nextContacts;
    std::vector<uint32_t> m_candidates;
    std::vector<Pending> m_pending;
    bool m_delivering = false;
};

} // namespace engine
