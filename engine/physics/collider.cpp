/*
 * Turns collider settings and a transform into world-space shapes, and answers ray and overlap
 * tests on them. Setters store local values and call shapeChanged(), which flags the shape and
 * tells PhysicsWorld if the collider is registered; placeShape() later computes the world shape.
 * bounds() and raycast() ask the world for a refresh first, whereas the overlap functions read the
 * placed shape as it stands, so their caller must see that it is current. Overlap tests pick the
 * stored shape by type() and pass it to geom::overlap().
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

// World length of each local axis (the scale the transform applies along it).
Vec3 axisScales(const Mat4& m) {
    // Lengths carry no sign, so a mirrored axis scaled by -2 counts as 2.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

} // namespace

Collider::~Collider() {
    // The flag keeps a collider already removed by OnDisable() from being removed twice.
    if (m_registered) PhysicsWorld::instance().remove(*this);
}

void Collider::OnEnable() {
    if (!m_registered) PhysicsWorld::instance().add(*this);
}

void Collider::OnDisable() {
    if (m_registered) PhysicsWorld::instance().remove(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // Stored even while unregistered. The shape is not marked dirty, as its geometry does not
    // depend on this.
    m_isTrigger = trigger;
    if (m_registered) PhysicsWorld::instance().setTrigger(*this, trigger);
}

void Collider::shapeChanged() {
    m_shapeDirty = true;
    if (m_registered) PhysicsWorld::instance().markShapeDirty(*this);
}

Bounds Collider::bounds() const {
    // Outside the world there is no placed shape to report, so the result is the empty box.
    if (!m_registered) return {};
    PhysicsWorld::instance().refresh(const_cast<Collider&>(*this));
    return m_bounds;
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
    if (!m_registered) return false;
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too, along with a zero or infinite
    // direction and a negative range. An infinite maxDistance is allowed.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
    PhysicsWorld::instance().refresh(const_cast<Collider&>(*this));
    // Normalised so that distances are world units whatever length the caller passed: (0, 0, 5)
    // becomes (0, 0, 1), and a hit at distance 3 lies 3 units away.
    const Ray ray{origin, direction / len};
    RayHitInfo info;
    if (!raycastShape(ray, maxDistance, info)) return false;
    // hit is written from here on only, so a miss leaves the caller's value as it was.
    hit.collider = const_cast<Collider*>(this);
    hit.transform = transform();
    hit.distance = info.distance;
    hit.normal = info.normal;
    hit.point = ray.origin + ray.direction * info.distance;
    return true;
}

void BoxCollider::setCenter(const Vec3& c) {
    m_center = c;
    shapeChanged();
}
void BoxCollider::setSize(const Vec3& s) {
    m_size = s;
    shapeChanged();
}
void BoxCollider::placeShape(const Transform& t) {
    const Mat4& m = t.localToWorldMatrix();
    m_world.center = Vec3(m * Vec4(m_center, 1));
    m_world.axes = glm::mat3_cast(t.rotation());
    // A negative size counts by its magnitude. Size 2 on an axis scaled by 3 gives a half extent
    // of 3.
    m_world.halfExtents = glm::abs(m_size) * 0.5f * axisScales(m);
}

void SphereCollider::setCenter(const Vec3& c) {
    m_center = c;
    shapeChanged();
}
void SphereCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void SphereCollider::placeShape(const Transform& t) {
    const Mat4& m = t.localToWorldMatrix();
    const Vec3 s = axisScales(m);
    m_world.center = Vec3(m * Vec4(m_center, 1));
    // A sphere cannot stretch, so the largest scale applies to all directions: radius 0.5 under
    // scale (1, 2, 3) becomes 1.5.
    m_world.radius = std::fabs(m_radius) * std::max({s.x, s.y, s.z});
}

void CapsuleCollider::setCenter(const Vec3& c) {
    m_center = c;
    shapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(Axis axis) {
    m_direction = axis;
    shapeChanged();
}
void CapsuleCollider::placeShape(const Transform& t) {
    const Mat4& m = t.localToWorldMatrix();
    const Vec3 s = axisScales(m);
    const int a = static_cast<int>(m_direction);
    // The two axes other than a, wrapping round: for a = 1 these are 2 and 0. The larger scale
    // wins, which keeps the cross-section round.
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const Vec3 axis = glm::mat3_cast(t.rotation())[a];
    m_world.radius = std::fabs(m_radius) * across;
    // The height includes both caps; a height below twice the radius leaves a sphere.
    const float half = std::max(std::fabs(m_height) * s[a] * 0.5f - m_world.radius, 0.0f);
    const Vec3 c = Vec3(m * Vec4(m_center, 1));
    // The segment joins the centres of the caps. Unscaled, height 2 and radius 0.5 give half =
    // 0.5, so the ends lie 1 apart and the caps add the other 1.
    m_world.a = c - axis * half;
    m_world.b = c + axis * half;
}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    m_mesh = std::move(mesh);
    shapeChanged();
}
void MeshCollider::setMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
    setMesh(std::make_shared<const TriangleMesh>(positions, indices));
}
void MeshCollider::placeShape(const Transform& t) {
    m_toWorld = t.localToWorldMatrix();
    // Kept with the forward matrix so that ray and overlap tests need not invert it each time.
    m_toLocal = glm::inverse(m_toWorld);
}
Bounds MeshCollider::shapeBounds() const {
    // A collider without a mesh is allowed: it has empty bounds, and rays and overlap tests miss
    // it.
    if (!m_mesh || m_mesh->empty()) return {};
    return m_mesh->worldBounds(m_toWorld);
}
bool MeshCollider::raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const {
    return m_mesh && m_mesh->raycast(ray, m_toWorld, m_toLocal, maxDistance, hit);
}

namespace {

template <typename Shape> bool meshOverlaps(const MeshCollider& m, const Shape& shape) {
    const TriangleMesh* mesh = m.mesh();
    if (!mesh) return false;
    // The shape is in world space and the mesh in its own, hence both matrices besides the shape's
    // bounds.
    return mesh->anyTriangle(geom::bounds(shape), m.localToWorld(), m.worldToLocal(),
                             [&](const Triangle& t) { return geom::overlap(shape, t); });
}

template <typename Shape> bool shapeOverlaps(const Collider& c, const Shape& shape) {
    // The casts rely on type() matching the real class. Arguments are ordered sphere, box,
    // capsule, whichever side the collider is on: a capsule tested against a box collider is
    // passed as box, capsule. The choice is made at compile time, so the orders not taken need no
    // overload.
    switch (c.type()) {
    case ColliderType::Box: {
        const OrientedBox& b = static_cast<const BoxCollider&>(c).worldBox();
        if constexpr (std::is_same_v<Shape, Sphere>)
            return geom::overlap(shape, b);
        else if constexpr (std::is_same_v<Shape, OrientedBox>)
            return geom::overlap(shape, b);
        else
            return geom::overlap(b, shape);
    }
    case ColliderType::Sphere: {
        const Sphere& s = static_cast<const SphereCollider&>(c).worldSphere();
        if constexpr (std::is_same_v<Shape, Sphere>)
            return geom::overlap(shape, s);
        else
            return geom::overlap(s, shape);
    }
    case ColliderType::Capsule: {
        return geom::overlap(shape, static_cast<const CapsuleCollider&>(c).worldCapsule());
    }
    case ColliderType::Mesh:
        return meshOverlaps(static_cast<const MeshCollider&>(c), shape);
    }
    return false;
}

} // namespace

bool colliderOverlaps(const Collider& c, const Sphere& s) {
    return shapeOverlaps(c, s);
}
bool colliderOverlaps(const Collider& c, const OrientedBox& box) {
    return shapeOverlaps(c, box);
}

bool collidersOverlap(const Collider& a, const Collider& b) {
    switch (a.type()) {
    case ColliderType::Box:
        return shapeOverlaps(b, static_cast<const BoxCollider&>(a).worldBox());
    case ColliderType::Sphere:
        return shapeOverlaps(b, static_cast<const SphereCollider&>(a).worldSphere());
    case ColliderType::Capsule:
        return shapeOverlaps(b, static_cast<const CapsuleCollider&>(a).worldCapsule());
    case ColliderType::Mesh:
        // Two meshes count as not overlapping. With that case gone, the swap below puts a shape
        // that is not a mesh first, so the call recurses just once.
        if (b.type() == ColliderType::Mesh) return false;
        return collidersOverlap(b, a);
    }
    return false;
}

} // namespace engine
