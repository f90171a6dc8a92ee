#include "engine/physics/physics_world.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

PhysicsWorld& PhysicsWorld::instance() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::add(Collider& c) {
    // A collider switched on between queries marks the world changed, so the next query can rebuild.
    m_anyShapeDirty = true;
    c.m_registered = true;
    c.m_slot = static_cast<uint32_t>(m_colliders.size());
    c.m_proxy = AabbTree::NONE;
    m_colliders.push_back(&c);
    m_shapes.emplace_back();
    m_shapes.back().collider = &c;
    m_shapes.back().object = c.gameObject();
    m_shapes.back().type = c.type();
    m_shapes.back().trigger = c.isTrigger();
    m_watch.push_back({c.transform(), 0, c.isTrigger()});
    place(c);
}

void PhysicsWorld::reserve(size_t colliders) {
    m_colliders.reserve(colliders);
    m_shapes.reserve(colliders);
    m_watch.reserve(colliders);
    m_tree.reserve(colliders);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.m_proxy != AabbTree::NONE) m_tree.remove(c.m_proxy);
    c.m_proxy = AabbTree::NONE;
    const uint32_t slot = c.m_slot;
    Collider* last = m_colliders.back();
    m_colliders[slot] = last;
    m_shapes[slot] = m_shapes.back();
    m_watch[slot] = m_watch.back();
    last->m_slot = slot;
    if (last->m_proxy != AabbTree::NONE) m_tree.setUserData(last->m_proxy, slot);
    m_colliders.pop_back();
    m_shapes.pop_back();
    m_watch.pop_back();
    c.m_registered = false;
    c.m_bounds = Bounds{};
}

void PhysicsWorld::markShapeDirty(Collider& c) {
    c.m_shapeDirty = true;
    m_anyShapeDirty = true;
}

void PhysicsWorld::place(Collider& c) {
    Watch& watch = m_watch[c.m_slot];
    const Transform* t = watch.transform;
    c.placeShape(*t);
    watch.placedVersion = t->version();
    c.m_shapeDirty = false;
    c.m_bounds = c.shapeBounds();
    PlacedShape& shape = m_shapes[c.m_slot];
    switch (c.type()) {
    case ColliderType::Box:
        shape.box = static_cast<const BoxCollider&>(c).worldBox();
        break;
    case ColliderType::Sphere: {
        const Sphere& s = static_cast<const SphereCollider&>(c).worldSphere();
        shape.round = {s.center, s.center, s.radius};
        break;
    }
    case ColliderType::Capsule:
        shape.round = static_cast<const CapsuleCollider&>(c).worldCapsule();
        break;
    case ColliderType::Mesh:
        break;
    }
    // A shape with no extent (an empty mesh, a transform gone to NaN) stays out of the tree.
    if (c.m_bounds.isEmpty()) {
        if (c.m_proxy != AabbTree::NONE) m_tree.remove(c.m_proxy);
        c.m_proxy = AabbTree::NONE;
    } else if (c.m_proxy == AabbTree::NONE) {
        c.m_proxy = m_tree.insert(c.m_bounds, c.m_slot);
    } else {
        m_tree.move(c.m_proxy, c.m_bounds);
    }
}

void PhysicsWorld::refresh(Collider& c) {
    if (c.m_registered &&
        (c.m_shapeDirty || m_watch[c.m_slot].transform->version() != m_watch[c.m_slot].placedVersion))
        place(c);
}

void PhysicsWorld::sync() {
    const uint64_t version = Transform::globalVersion();
    if (version == m_syncedGlobalVersion && !m_anyShapeDirty) return;
    if (m_anyShapeDirty)
        for (Collider* c : m_colliders)
            if (c->m_shapeDirty) place(*c);
    for (size_t slot = 0; slot < m_watch.size(); ++slot)
        if (m_watch[slot].transform->version() != m_watch[slot].placedVersion) place(*m_colliders[slot]);
    m_syncedGlobalVersion = version;
    m_anyShapeDirty = false;
    // A tree grown one insertion at a time answers rays about three times slower than one built over
    // all its boxes at once; a rebuild of 2,000 boxes costs about as much as 600 rays, so it waits
    // until half the tree has been inserted since the last one (a few new cells).
    if (m_tree.proxyCount() >= REBUILD_MIN_PROXIES &&
        m_tree.insertionsSinceRebuild() * 2 > m_tree.proxyCount()) {
        m_tree.rebuild();
        for (const auto& [slot, proxy] : m_tree.relocations())
            m_colliders[slot]->m_proxy = proxy;
    }
}

uint64_t PhysicsWorld::pairKey(const Collider& a, const Collider& b) {
    const uint64_t x = a.instanceId(), y = b.instanceId();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

void PhysicsWorld::updateTriggers() {
    // A trigger callback that steps triggers again would rewrite the lists being delivered.
    if (m_delivering) return;
    sync();
    m_nextContacts.clear();
    // Nothing below adds or removes a collider: the callbacks run after the walk.
    const Watch* const watch = m_watch.data();
    const size_t count = m_watch.size();
    for (size_t slot = 0; slot < count; ++slot) {
        if (!watch[slot].trigger) continue;
        Collider* trigger = m_colliders[slot];
        if (trigger->m_proxy == AabbTree::NONE) continue;
        m_candidates.clear();
        m_tree.query(trigger->m_bounds, [this](uint32_t slot) {
            m_candidates.push_back(slot);
            return true;
        });
        for (uint32_t slot : m_candidates) {
            Collider* other = m_colliders[slot];
            // Colliders of one object make up one body; they do not trigger each other.
            if (other == trigger || other->gameObject() == trigger->gameObject()) continue;
            if (!trigger->m_bounds.intersects(other->m_bounds) || !collidersOverlap(*trigger, *other))
                continue;
            m_nextContacts.push_back({pairKey(*trigger, *other), trigger, other});
        }
    }
    auto byKey = [](const Contact& l, const Contact& r) { return l.key < r.key; };
    std::sort(m_nextContacts.begin(), m_nextContacts.end(), byKey);
    // Two triggers touching find each other: one contact.
    m_nextContacts.erase(std::unique(m_nextContacts.begin(), m_nextContacts.end(),
                                     [](const Contact& l, const Contact& r) { return l.key == r.key; }),
                         m_nextContacts.end());
    // A destroyed collider's contacts end without a message: there is no collider left to name.
    std::erase_if(m_contacts, [](const Contact& c) { return !c.a || !c.b; });

    m_pending.clear();
    size_t i = 0, j = 0;
    while (i < m_contacts.size() || j < m_nextContacts.size()) {
        if (j == m_nextContacts.size() ||
            (i < m_contacts.size() && m_contacts[i].key < m_nextContacts[j].key)) {
            m_pending.push_back({ContactEvent::Exit, m_contacts[i].a, m_contacts[i].b});
            ++i;
        } else if (i == m_contacts.size() || m_nextContacts[j].key < m_contacts[i].key) {
            m_pending.push_back({ContactEvent::Enter, m_nextContacts[j].a, m_nextContacts[j].b});
            ++j;
        } else {
            m_pending.push_back({ContactEvent::Stay, m_nextContacts[j].a, m_nextContacts[j].b});
            ++i;
            ++j;
        }
    }
    std::swap(m_contacts, m_nextContacts);

    // Callbacks may move, switch off or destroy anything; what they change is seen by the next step.
    m_delivering = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_delivering};
    for (const Pending& p : m_pending) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b) continue;
        deliver(p.event, a, b);
        deliver(p.event, b, a);
    }
}

void PhysicsWorld::deliver(ContactEvent event, Collider* self, Collider* other) {
    GameObject* go = self->gameObject();
    if (!go) return;
    const auto& components = go->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isDestroyPending()) continue;
        switch (event) {
        case ContactEvent::Enter:
            c->OnTriggerEnter(other);
            break;
        case ContactEvent::Stay:
            c->OnTriggerStay(other);
            break;
        case ContactEvent::Exit:
            c->OnTriggerExit(other);
            break;
        }
    }
}

} // namespace engine
