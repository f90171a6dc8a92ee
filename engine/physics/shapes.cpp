/*
 * Computes ray hits, bounds, closest points and overlaps for world-space shapes, using free
 * functions that keep no state between calls. Box tests first move their input into the box's own
 * frame, where the box is an axis-aligned block around the origin. Capsules are treated as a
 * segment with a thickness, so their overlaps reduce to a segment distance compared with a radius.
 * Distances are compared squared to avoid roots, and equality counts as touching. A ray cast
 * writes its hit only when it returns true, so a caller's earlier hit survives a miss.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::geom {
namespace {

// Compared with quantities of different kinds: a direction component for boxes, a determinant for
// triangles, and squared lengths elsewhere, where it means a length of about 1e-6.
constexpr float PARALLEL_EPSILON = 1e-12f;

float lengthSq(const Vec3& v) {
    return glm::dot(v, v);
}

// The box's frame: p in the box's local coordinates, centred on the box.
Vec3 toLocal(const OrientedBox& box, const Vec3& p) {
    // The transpose serves as the inverse, which holds only while the axes are unit length and at
    // right angles to each other.
    return glm::transpose(box.axes) * (p - box.center);
}

} // namespace

// Clips the ray against the three pairs of faces and keeps the latest entry and the earliest exit.
// With half extents 1 at the origin and a ray from (-3, 0, 0) along +x, the x faces give 2 and 4,
// the other axes are parallel and inside, and the hit is at 2 with normal (-1, 0, 0).
bool raycast(const Ray& ray, const OrientedBox& box, float maxDistance, RayHitInfo& hit) {
    const glm::mat3 inv = glm::transpose(box.axes);
    const Vec3 o = inv * (ray.origin - box.center);
    const Vec3 d = inv * ray.direction;
    const Vec3& h = box.halfExtents;

    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    float nearSign = 0;
    bool strictlyInside = true;
    for (int i = 0; i < 3; ++i) {
        // The comparison is strict, so an origin lying on a face is not inside: a ray going
        // inwards from there hits at distance 0.
        if (!(o[i] > -h[i] && o[i] < h[i])) strictlyInside = false;
        if (std::fabs(d[i]) < PARALLEL_EPSILON) {
            // Running parallel to this pair of faces: inside the slab (faces included) or never.
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv_d = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv_d;
        float t2 = (h[i] - o[i]) * inv_d;
        float sign = -1.0f; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // On a tie, as at an edge or corner, the axis tested first keeps the normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
    }
    // No axis is chosen when every direction component is close to zero.
    if (strictlyInside || nearAxis < 0) return false;
    // An entry later than the exit means the ray leaves one pair of faces before it enters
    // another, so it passes beside the box.
    if (tNear < 0 || tNear > tFar || tNear > maxDistance) return false;
    Vec3 n(0);
    n[nearAxis] = nearSign;
    hit.distance = tNear;
    hit.normal = box.axes * n;
    return true;
}

// Solves t*t + 2*b*t + c = 0 for the smaller root. The leading factor is taken as 1, so the
// direction must be unit length. For radius 1 at the origin and a ray from (-3, 0, 0) along +x, c
// is 8, b is -3, disc is 1 and t is 2.
bool raycast(const Ray& ray, const Sphere& sphere, float maxDistance, RayHitInfo& hit) {
    const Vec3 m = ray.origin - sphere.center;
    const float c = lengthSq(m) - sphere.radius * sphere.radius;
    if (c < 0) return false; // starts inside
    const float b = glm::dot(m, ray.direction);
    if (b > 0) return false; // outside and heading away
    const float disc = b * b - c;
    if (disc < 0) return false;
    // Rounding can leave a start on the surface slightly negative, so it is raised to 0.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    hit.distance = t;
    const Vec3 p = ray.origin + ray.direction * t;
    // A sphere of radius 0 has no surface direction and would divide by zero, so the normal faces
    // back along the ray.
    hit.normal = sphere.radius > 0 ? (p - sphere.center) / sphere.radius : -ray.direction;
    return true;
}

bool raycast(const Ray& ray, const Capsule& capsule, float maxDistance, RayHitInfo& hit) {
    const float r = capsule.radius;
    const Vec3 axis = capsule.b - capsule.a;
    const float len = glm::length(axis);
    if (len < 1e-7f) return raycast(ray, Sphere{capsule.a, r}, maxDistance, hit);
    // This must come before the end spheres are tried: an origin in the middle of the capsule is
    // outside both of them and would otherwise report a cap entered from within.
    if (lengthSq(ray.origin - closestPointOnSegment(ray.origin, capsule.a, capsule.b)) < r * r) return false;

    bool found = false;
    RayHitInfo best;
    best.distance = INFINITY;

    // The round side: the infinite cylinder, kept where the hit projects onto the segment.
    const Vec3 u = axis / len;
    const Vec3 w = ray.origin - capsule.a;
    // Removing the part along the axis leaves a ray against a circle in the plane across it. The
    // remaining direction is no longer unit length, hence the full quadratic with A below.
    const Vec3 dPerp = ray.direction - u * glm::dot(ray.direction, u);
    const Vec3 wPerp = w - u * glm::dot(w, u);
    const float A = lengthSq(dPerp);
    // A ray along the axis never crosses the round side, so only the caps can be hit.
    if (A > PARALLEL_EPSILON) {
        const float B = glm::dot(wPerp, dPerp);
        const float C = lengthSq(wPerp) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0) {
            const float t = (-B - std::sqrt(disc)) / A;
            if (t >= 0 && t <= maxDistance) {
                // Distance from a along the axis. Outside 0 to len the hit lies on the endless
                // cylinder but not on the capsule.
                const float s = glm::dot(w + ray.direction * t, u);
                if (s >= 0 && s <= len) {
                    const Vec3 p = ray.origin + ray.direction * t;
                    best.distance = t;
                    best.normal = glm::normalize(p - (capsule.a + u * s));
                    found = true;
                }
            }
        }
    }
    // Whole spheres can be tested although half of each is buried in the capsule: a ray from
    // outside that reaches a buried part has entered the capsule nearer by, and the smaller
    // distance wins.
    for (const Vec3& end : {capsule.a, capsule.b}) {
        RayHitInfo cap;
        if (raycast(ray, Sphere{end, r}, maxDistance, cap) && cap.distance < best.distance) {
            best = cap;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

// Solves for the distance and the weights u and v of corners b and c together. For a (0,0,0), b
// (1,0,0), c (0,1,0) and a ray from (0.25, 0.25, 2) along -z, det is 1, u and v are 0.25 and t is
// 2.
bool raycast(const Ray& ray, const Triangle& tri, float maxDistance, RayHitInfo& hit) {
    const Vec3 e1 = tri.b - tri.a;
    const Vec3 e2 = tri.c - tri.a;
    const Vec3 p = glm::cross(ray.direction, e2);
    // det = -dot(direction, cross(e1, e2)): positive only when the ray meets the front face.
    const float det = glm::dot(e1, p);
    // One comparison drops back faces, whose det is negative, as well as rays nearly parallel to
    // the face, before the division.
    if (det <= PARALLEL_EPSILON) return false;
    const float invDet = 1.0f / det;
    const Vec3 s = ray.origin - tri.a;
    const float u = glm::dot(s, p) * invDet;
    if (u < 0 || u > 1) return false;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray.direction, q) * invDet;
    if (v < 0 || u + v > 1) return false;
    const float t = glm::dot(e2, q) * invDet;
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = glm::normalize(glm::cross(e1, e2));
    return true;
}

// Each world half size adds up the absolute reach of the three box axes. A box of half extents 1
// turned 45 degrees about z reaches about 1.414 in x and y and 1 in z.
Bounds bounds(const OrientedBox& box) {
    const glm::mat3& m = box.axes;
    Vec3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m[0][row]) * box.halfExtents.x + std::fabs(m[1][row]) * box.halfExtents.y +
                 std::fabs(m[2][row]) * box.halfExtents.z;
    return {box.center - e, box.center + e};
}

Bounds bounds(const Sphere& s) {
    return {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
}

Bounds bounds(const Capsule& c) {
    Vec3 r(c.radius);
    return {glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r};
}

Bounds bounds(const Triangle& t) {
    return {glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c))};
}

Vec3 closestPoint(const Vec3& p, const OrientedBox& box) {
    // A point already in the box is left unchanged by the clamp, so its closest point is itself.
    Vec3 local = glm::clamp(toLocal(box, p), -box.halfExtents, box.halfExtents);
    return box.center + box.axes * local;
}

Vec3 closestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = lengthSq(ab);
    // Without this, a segment of no length would divide zero by zero.
    if (len2 <= 0) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Voronoi regions of the triangle, vertex, edge or face, in turn.
Vec3 closestPoint(const Vec3& p, const Triangle& t) {
    // The values d1 to d6 project p, seen from a, b and c in turn, onto the edges ab and ac. The
    // region tests below need nothing else.
    const Vec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    const Vec3 bp = p - t.b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    // vc, and later vb and va, are the unscaled weights of c, b and a. A weight of zero or less
    // puts p on or beyond the edge opposite that corner, and the two sign tests beside it keep p
    // between that edge's ends.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - t.c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = va + vb + vc;
    if (denom <= 0) return t.a; // degenerate triangle
    const float v = vb / denom, w = vc / denom;
    return t.a + ab * v + ac * w;
}

// Finds the parameters s and t of the nearest pair, each held within 0 to 1. Segments too short to
// divide by are treated as points.
float segmentDistanceSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = lengthSq(d1), e = lengthSq(d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= PARALLEL_EPSILON && e <= PARALLEL_EPSILON) return lengthSq(r);
    if (a <= PARALLEL_EPSILON) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= PARALLEL_EPSILON) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // s is first chosen against the endless second line. Parallel segments have denom 0
            // and no single best s, so 0 is used and t is worked out from it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is moved to an end, the earlier s no longer fits and is found again for that
            // end. From (0,0,0)-(4,0,0) to (6,1,0)-(6,3,0), t comes out as -0.5 and becomes 0, s
            // is 1, and the squared distance is 5.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return lengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

// The distance from a point moving along the segment to a convex box is convex in the segment parameter,
// so a golden-section search finds its minimum.
float segmentDistanceSq(const Vec3& a, const Vec3& b, const OrientedBox& box) {
    const Vec3 la = toLocal(box, a), lb = toLocal(box, b);
    auto distSq = [&](float t) {
        const Vec3 p = la + (lb - la) * t;
        const Vec3 q = glm::clamp(p, -box.halfExtents, box.halfExtents);
        return lengthSq(p - q);
    };
    constexpr float PHI = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - PHI * (hi - lo), x2 = lo + PHI * (hi - lo);
    float f1 = distSq(x1), f2 = distSq(x2);
    // Each round keeps about 0.618 of the interval and reuses one of the two samples, because PHI
    // squared equals 1 - PHI. Roughly 34 rounds bring the width under 1e-7, and the count bounds
    // the loop in any case.
    for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - PHI * (hi - lo);
            f1 = distSq(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + PHI * (hi - lo);
            f2 = distSq(x2);
        }
    }
    // The search samples only between the ends, so a minimum exactly at an end is measured here.
    return std::min({f1, f2, distSq(0), distSq(1)});
}

float segmentDistanceSq(const Vec3& a, const Vec3& b, const Triangle& tri) {
    // A segment through the face touches it; otherwise the nearest pair lies on an edge or an end point.
    const Vec3 dir = b - a;
    const float len = glm::length(dir);
    if (len > 0) {
        RayHitInfo hit;
        const Ray fwd{a, dir / len};
        // The ray cast sees front faces only, so the second call swaps two corners to catch a
        // segment crossing from behind.
        if (raycast(fwd, tri, len, hit) || raycast(fwd, Triangle{tri.a, tri.c, tri.b}, len, hit)) return 0;
    }
    // The end points cover a segment hovering over the face, which the three edge distances alone
    // would overestimate.
    float best = std::min(lengthSq(a - closestPoint(a, tri)), lengthSq(b - closestPoint(b, tri)));
    best = std::min(best, segmentDistanceSq(a, b, tri.a, tri.b));
    best = std::min(best, segmentDistanceSq(a, b, tri.b, tri.c));
    best = std::min(best, segmentDistanceSq(a, b, tri.c, tri.a));
    return best;
}

bool contains(const OrientedBox& box, const Vec3& p) {
    const Vec3 l = toLocal(box, p);
    return std::fabs(l.x) <= box.halfExtents.x && std::fabs(l.y) <= box.halfExtents.y &&
           std::fabs(l.z) <= box.halfExtents.z;
}

bool overlap(const Sphere& s, const OrientedBox& box) {
    return lengthSq(closestPoint(s.center, box) - s.center) <= s.radius * s.radius;
}

bool overlap(const Sphere& s, const Sphere& o) {
    const float r = s.radius + o.radius;
    return lengthSq(s.center - o.center) <= r * r;
}

bool overlap(const Sphere& s, const Capsule& c) {
    const float r = s.radius + c.radius;
    return lengthSq(s.center - closestPointOnSegment(s.center, c.a, c.b)) <= r * r;
}

bool overlap(const Sphere& s, const Triangle& tri) {
    return lengthSq(s.center - closestPoint(s.center, tri)) <= s.radius * s.radius;
}

// Separating axes: the 3 + 3 face normals and the 9 edge cross products.
bool overlap(const OrientedBox& a, const OrientedBox& b) {
    // Nearly parallel edges have a cross product close to zero, where rounding could pass for a
    // gap. This small margin on the projected sizes prevents that.
    constexpr float EPS = 1e-6f;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Component i of b's axis j in a's frame, so every test below can work in that frame.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(R[i][j]) + EPS;
        }
    const Vec3 tw = b.center - a.center;
    const Vec3 t(glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2]));
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // The boxes are apart when the centre distance exceeds both projected half sizes. Two
        // aligned boxes of half extent 1 are apart at 2.5 and still overlap at 2, where they
        // touch.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool overlap(const OrientedBox& box, const Capsule& c) {
    return segmentDistanceSq(c.a, c.b, box) <= c.radius * c.radius;
}

// Separating axes in the box's frame: the box's 3 axes, the triangle's normal and the 9 edge products.
bool overlap(const OrientedBox& box, const Triangle& tri) {
    const Vec3 v[3] = {toLocal(box, tri.a), toLocal(box, tri.b), toLocal(box, tri.c)};
    const Vec3& h = box.halfExtents;
    auto separated = [&](const Vec3& axis) {
        // An edge parallel to a box axis gives a cross product near zero, which separates nothing
        // and is skipped.
        if (lengthSq(axis) < PARALLEL_EPSILON) return false;
        const float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
        const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
        // The box spans -r to r on the axis, so the triangle must lie wholly past one end. The
        // axis need not be unit length, since both sides scale with it.
        return std::max({p0, p1, p2}) < -r || std::min({p0, p1, p2}) > r;
    };
    const Vec3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    for (int i = 0; i < 3; ++i) {
        Vec3 axis(0);
        axis[i] = 1;
        if (separated(axis)) return false;
        for (const Vec3& edge : e)
            if (separated(glm::cross(axis, edge))) return false;
    }
    return !separated(glm::cross(e[0], e[1]));
}

bool overlap(const Capsule& a, const Capsule& b) {
    const float r = a.radius + b.radius;
    return segmentDistanceSq(a.a, a.b, b.a, b.b) <= r * r;
}

bool overlap(const Capsule& c, const Triangle& tri) {
    return segmentDistanceSq(c.a, c.b, tri) <= c.radius * c.radius;
}

} // namespace engine::geom
