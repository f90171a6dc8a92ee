// World-space shapes of the physics queries and the tests between them: ray casts (nearest entry point and
// its surface normal), overlaps (faces and touching count), closest points and the bounds of each shape.
//
// A ray whose origin lies strictly inside a solid shape (box, sphere, capsule) does not hit it; a ray only
// hits the front face of a triangle, the side that cross(b - a, c - a) points to (clockwise seen from the
// front in our left-handed frame).
#pragma once

#include "engine/core/math.h"
#include "engine/physics/bounds.h"

#include <glm/mat3x3.hpp>

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
};

struct RayHitInfo {
    float distance = 0;
    Vec3 normal{0};
};

// A box turned by `axes` (columns: the world directions of its local x, y and z, unit length).
struct OrientedBox {
    Vec3 center{0};
    glm::mat3 axes{1.0f};
    Vec3 halfExtents{0.5f};
};

struct Sphere {
    Vec3 center{0};
    float radius = 0.5f;
};

// The points within `radius` of the segment a-b.
struct Capsule {
    Vec3 a{0};
    Vec3 b{0};
    float radius = 0.5f;
};

struct Triangle {
    Vec3 a, b, c;
};

namespace geom {

bool raycast(const Ray& ray, const OrientedBox& box, float maxDistance, RayHitInfo& hit);
bool raycast(const Ray& ray, const Sphere& sphere, float maxDistance, RayHitInfo& hit);
bool raycast(const Ray& ray, const Capsule& capsule, float maxDistance, RayHitInfo& hit);
bool raycast(const Ray& ray, const Triangle& tri, float maxDistance, RayHitInfo& hit);

Bounds bounds(const OrientedBox& box);
Bounds bounds(const Sphere& sphere);
Bounds bounds(const Capsule& capsule);
Bounds bounds(const Triangle& tri);

Vec3 closestPoint(const Vec3& p, const OrientedBox& box);
Vec3 closestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
Vec3 closestPoint(const Vec3& p, const Triangle& tri);
// Squared distance between segments p1-q1 and p2-q2.
float segmentDistanceSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);
float segmentDistanceSq(const Vec3& a, const Vec3& b, const OrientedBox& box);
float segmentDistanceSq(const Vec3& a, const Vec3& b, const Triangle& tri);

bool contains(const OrientedBox& box, const Vec3& p);

bool overlap(const Sphere& s, const OrientedBox& box);
bool overlap(const Sphere& s, const Sphere& other);
bool overlap(const Sphere& s, const Capsule& c);
bool overlap(const Sphere& s, const Triangle& tri);
bool overlap(const OrientedBox& a, const OrientedBox& b);
bool overlap(const OrientedBox& box, const Capsule& c);
bool overlap(const OrientedBox& box, const Triangle& tri);
bool overlap(const Capsule& a, const Capsule& b);
bool overlap(const Capsule& c, const Triangle& tri);

} // namespace geom
} // namespace engine
