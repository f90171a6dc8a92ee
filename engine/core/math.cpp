/*
 * Converts Euler degrees, axes and directions to quaternions and back, and supplies scalar and
 * vector helpers for blending, stepping, damping and wrapping. Angles are degrees at the interface
 * and radians only around the trigonometric calls. The angle helpers build on repeat; smoothDamp
 * keeps its state between calls in the caller's velocity.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float DEG = 3.14159265358979323846f / 180.0f;
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod keeps the sign, so -90 becomes 270 above. A tiny negative plus 360 can round to exactly
    // 360, which this brings back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat quatAngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * DEG, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * DEG, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * DEG, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * DEG, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[col][row]
    // For y * x * z this element is -sin(x). Rounding may push it just past 1, where asin would
    // give NaN.
    float r12 = std::clamp(m[2][1], -1.0f, 1.0f);
    float x = std::asin(-r12);
    float y, z;
    if (std::fabs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or 270 degrees, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x / DEG), wrap360(y / DEG), wrap360(z / DEG)};
}

Quat quatLookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return quatIdentity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so +x stands in for up: forward
    // (0, 1, 0) gives r = (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

float quatAngle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180
    // degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) / DEG;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

// Critically damped spring, the same closed form game engines use.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling exp.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance still to cover is what enforces maxSpeed; the target is then moved to
    // match.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the real target would start an oscillation, so the result snaps to it and the
    // velocity becomes 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0.0f;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    // Each axis is damped on its own, so maxSpeed limits each component, not the vector's length.
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt, maxSpeed),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, dt, maxSpeed),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, dt, maxSpeed)};
}

float repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor makes negatives wrap upwards: repeat(-30, 360) is -30 + 360 = 330.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    t = repeat(t, length * 2.0f);
    // With length 10, t = 13 folds back to 10 - |13 - 10| = 7.
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // Takes the shorter way round: 10 to 350 gives 340, then -20. An exact half turn stays +180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

bool approximatelyEqual(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger value, with a floor so that numbers near zero can still
    // match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

} // namespace engine
