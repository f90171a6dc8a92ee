// Bounds: an axis-aligned box in world space, the shape every collider reports and the broadphase keys on.
//
// An empty box (the default) has min above max on every axis: it contains nothing, intersects nothing and
// leaves another box unchanged when merged into it. Contains and intersects include the faces.
#pragma once

#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Bounds {
    Vec3 min{std::numeric_limits<float>::infinity()};
    Vec3 max{-std::numeric_limits<float>::infinity()};

    constexpr Bounds() = default;
    constexpr Bounds(const Vec3& lo, const Vec3& hi) : min(lo), max(hi) {}
    static Bounds fromCenterSize(const Vec3& center, const Vec3& size) {
        Vec3 e = glm::abs(size) * 0.5f;
        return {center - e, center + e};
    }

    bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }
    Vec3 center() const { return isEmpty() ? VEC3_ZERO : (min + max) * 0.5f; }
    Vec3 size() const { return isEmpty() ? VEC3_ZERO : max - min; }
    Vec3 extents() const { return size() * 0.5f; }

    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // True when other lies wholly inside this box (faces included); an empty other is inside nothing.
    bool contains(const Bounds& other) const {
        return !other.isEmpty() && contains(other.min) && contains(other.max);
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    void encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void encapsulate(const Bounds& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    Bounds expanded(float margin) const {
        if (isEmpty()) return *this;
        return {min - Vec3(margin), max + Vec3(margin)};
    }
    // Half the surface area; the tree's insertion cost.
    float halfArea() const {
        Vec3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
    // Slab test of a ray, given 1/direction per axis, faces included: true when the ray meets the box
    // between distance 0 and maxDistance.
    bool meetsRay(const Vec3& origin, const Vec3& invDirection, float maxDistance) const {
        float tNear = 0, tFar = maxDistance;
        for (int i = 0; i < 3; ++i) {
            if (std::isinf(invDirection[i])) {
                if (origin[i] < min[i] || origin[i] > max[i]) return false;
                continue;
            }
            const float t1 = (min[i] - origin[i]) * invDirection[i];
            const float t2 = (max[i] - origin[i]) * invDirection[i];
            tNear = std::max(tNear, std::min(t1, t2));
            tFar = std::min(tFar, std::max(t1, t2));
        }
        return tNear <= tFar;
    }
    bool operator==(const Bounds&) const = default;
};

inline Bounds merged(const Bounds& a, const Bounds& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

} // namespace engine
