// Vector, quaternion and colour types of the engine, and the conversions the game uses.
//
// Left-handed, y up, +z forward, +x right. Euler angles are in degrees and applied about z, then x, then y,
// so yaw +90 turns +z into +x.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(const Color& a, const Color& b, float t);
};

constexpr Vec3 VEC3_ZERO{0, 0, 0};
constexpr Vec3 VEC3_ONE{1, 1, 1};
constexpr Vec3 VEC3_UP{0, 1, 0};
constexpr Vec3 VEC3_FORWARD{0, 0, 1};
constexpr Vec3 VEC3_RIGHT{1, 0, 0};

inline Quat quatIdentity() {
    return Quat(1, 0, 0, 0);
}
// Euler degrees (x, y, z) applied z first, then x, then y.
Quat quatFromEuler(const Vec3& degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat quatAngleAxis(float degrees, const Vec3& axis);
// Rotation that turns +z into forward with +y as near to up as possible.
Quat quatLookRotation(const Vec3& forward, const Vec3& up = VEC3_UP);
float quatAngle(const Quat& a, const Quat& b); // degrees between two rotations

float clamp01(float v);
float lerp(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
// Equal when the squared length of the difference is below 9.99999944e-11.
bool approximatelyEqual(const Vec3& a, const Vec3& b);
bool approximately(float a, float b);

} // namespace engine
