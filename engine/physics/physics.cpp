/*
 * Answers ray casts and overlap tests against the shapes held by the one PhysicsWorld. A query
 * first refuses unusable input, then calls sync() so that moved or changed colliders are placed
 * again, and only then walks the tree. The tree hands candidates to a callback as slots, which
 * index the world's arrays; the callback applies the trigger and layer filters and the exact shape
 * test. The remaining functions pass straight on to the world.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool includesTriggers(QueryTriggers q) {
    return q == QueryTriggers::Collide ||
           (q == QueryTriggers::UseGlobal && PhysicsWorld::instance().queriesHitTriggers);
}

bool passes(const Collider& c, int32_t layerMask, bool triggers) {
    if (c.isTrigger() && !triggers) return false;
    const int layer = c.gameObject()->layer();
    // DEFAULT_RAYCAST_LAYERS has bit 2 clear, so layer 2 yields 0 here and layer 3 yields 1. The
    // layer must lie in 0..31 for the shift to be defined.
    return (static_cast<uint32_t>(layerMask) >> layer) & 1u;
}

// A usable ray: finite origin, a direction with length, and a limit that is not negative or NaN.
bool makeRay(const Vec3& origin, const Vec3& direction, float maxDistance, Ray& ray) {
    const float len = glm::length(direction);
    // Written as negated comparisons because a NaN fails them and so is refused; an infinite
    // maxDistance passes.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    // With unit length, distances along the ray are world units: (0, 0, 5) becomes (0, 0, 1), and
    // a hit 10 units away reports 10, not 2.
    ray = {origin, direction / len};
    return true;
}

void fill(RaycastHit& hit, Collider* c, const Ray& ray, const RayHitInfo& info) {
    hit.collider = c;
    hit.transform = c->transform();
    hit.distance = info.distance;
    hit.normal = info.normal;
    hit.point = ray.origin + ray.direction * info.distance;
}

// `visit` returns true to go on and false to end the walk. A candidate that is filtered out must
// also return true, or the rest would be missed.
template <typename Shape, typename Visit>
void overlapShape(const Shape& shape, int32_t layerMask, QueryTriggers q, Visit&& visit) {
    PhysicsWorld& world = PhysicsWorld::instance();
    world.sync();
    const bool triggers = includesTriggers(q);
    const Bounds area = geom::bounds(shape);
    const auto& colliders = world.colliders();
    world.tree().query(area, [&](uint32_t slot) {
        Collider* c = colliders[slot];
        if (!passes(*c, layerMask, triggers) || !c->bounds().intersects(area)) return true;
        if (!colliderOverlaps(*c, shape)) return true;
        return visit(c);
    });
}

} // namespace

// Friend of Collider, for the mesh's own ray test.
bool Physics::castAt(const PlacedShape& s, const Ray& ray, float limit, RayHitInfo& info) {
    switch (s.type) {
    case ColliderType::Box:
        return geom::raycast(ray, s.box, limit, info);
    case ColliderType::Sphere:
    case ColliderType::Capsule:
        // A sphere is stored as a capsule with both ends at its centre, so one test serves both.
        return geom::raycast(ray, s.round, limit, info);
    case ColliderType::Mesh:
        return s.collider->raycastShape(ray, limit, info);
    }
    return false;
}

namespace {

// mat3_cast gives a pure rotation only for a unit quaternion, so the input is normalised, or
// replaced by identity when its length is near zero or not finite. Half extents of (-1, 2, 3)
// count as (1, 2, 3).
OrientedBox makeBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    const float len = glm::length(rotation);
    const Quat q = len > 1e-6f && std::isfinite(len) ? rotation / len : quatIdentity();
    return {center, glm::mat3_cast(q), glm::abs(halfExtents)};
}

bool usableSphere(const Vec3& center, float radius) {
    return radius >= 0 && std::isfinite(radius) && std::isfinite(center.x) && std::isfinite(center.y) &&
           std::isfinite(center.z);
}

} // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                      RaycastHit& hit, QueryTriggers q) {
    Ray ray;
    if (!makeRay(origin, direction, maxDistance, ray)) return false;
    PhysicsWorld& world = PhysicsWorld::instance();
    world.sync();
    const bool triggers = includesTriggers(q);
    const auto& shapes = world.shapes();
    Collider* best = nullptr;
    RayHitInfo bestInfo;
    // The value returned is the limit for the rest of the walk: after a hit at 12 on a ray of 100,
    // nothing beyond 12 matters.
    world.tree().raycast(ray.origin, ray.direction, maxDistance, [&](uint32_t slot, float limit) {
        const PlacedShape& s = shapes[slot];
        if (s.trigger && !triggers) return limit;
        RayHitInfo info;
        if (!castAt(s, ray, limit, info) || (best && info.distance >= bestInfo.distance)) return limit;
        // The layer is read last: most candidates are missed before it matters.
        if (!((static_cast<uint32_t>(layerMask) >> s.object->layer()) & 1u)) return limit;
        // Set only after the layer test, otherwise a masked-out collider would shorten the ray and
        // hide what lies behind it.
        best = s.collider;
        bestInfo = info;
        return info.distance;
    });
    // On a miss `hit` keeps whatever the caller had in it.
    if (!best) return false;
    fill(hit, best, ray, bestInfo);
    return true;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

size_t Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                           std::vector<RaycastHit>& hits, QueryTriggers q) {
    // Cleared before the ray is checked, so a refused ray does not leave the last call's hits.
    hits.clear();
    Ray ray;
    if (!makeRay(origin, direction, maxDistance, ray)) return 0;
    PhysicsWorld& world = PhysicsWorld::instance();
    world.sync();
    const bool triggers = includesTriggers(q);
    const auto& shapes = world.shapes();
    world.tree().raycast(ray.origin, ray.direction, maxDistance, [&](uint32_t slot, float limit) {
        const PlacedShape& s = shapes[slot];
        RayHitInfo info;
        if (passes(*s.collider, layerMask, triggers) && castAt(s, ray, limit, info)) {
            hits.emplace_back();
            fill(hits.back(), s.collider, ray, info);
        }
        // The limit is not shortened, so colliders behind a hit are found too.
        return limit;
    });
    // Hits arrive in the order of the tree walk, not of distance; equal distances end in no fixed
    // order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits.size();
}

size_t Physics::overlapSphere(const Vec3& center, float radius, int32_t layerMask,
                              std::vector<Collider*>& out, QueryTriggers q) {
    out.clear();
    if (!usableSphere(center, radius)) return 0;
    overlapShape(Sphere{center, radius}, layerMask, q, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return out.size();
}

size_t Physics::overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                           int32_t layerMask, std::vector<Collider*>& out, QueryTriggers q) {
    out.clear();
    // The length of the half extents is NaN or infinite if one of them is, so the sphere check
    // covers the box as well.
    if (!usableSphere(center, glm::length(halfExtents))) return 0;
    overlapShape(makeBox(center, halfExtents, rotation), layerMask, q, [&](Collider* c) {
        out.push_back(c);
        return true;
    });
    return out.size();
}

bool Physics::checkSphere(const Vec3& center, float radius, int32_t layerMask, QueryTriggers q) {
    if (!usableSphere(center, radius)) return false;
    bool any = false;
    // One match settles the answer, so the walk ends there.
    overlapShape(Sphere{center, radius}, layerMask, q, [&](Collider*) {
        any = true;
        return false;
    });
    return any;
}

bool Physics::checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, int32_t layerMask,
                       QueryTriggers q) {
    if (!usableSphere(center, glm::length(halfExtents))) return false;
    bool any = false;
    overlapShape(makeBox(center, halfExtents, rotation), layerMask, q, [&](Collider*) {
        any = true;
        return false;
    });
    return any;
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::instance().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::instance().queriesHitTriggers = hit;
}
void Physics::updateTriggers() {
    PhysicsWorld::instance().updateTriggers();
}
void Physics::clearTriggerContacts() {
    PhysicsWorld::instance().clearContacts();
}
void Physics::reserve(size_t colliders) {
    PhysicsWorld::instance().reserve(colliders);
}

// Includes colliders whose shape is empty, which are registered but kept out of the tree.
size_t Physics::colliderCount() {
    return PhysicsWorld::instance().colliders().size();
}

} // namespace engine
