// Small maths helpers: ZXUtils::ZXMaths (absolute vectors, smoother steps, power clamps), ZXMathFunctions
// (2D points, angles, number grouping) and MathS (clamped and unclamped interpolation).
#pragma once

#include "engine/core/math.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace ZXUtils {

class ZXMaths {
public:
    static engine::Vec2 Abs(const engine::Vec2& v);
    static engine::Vec3 Abs(const engine::Vec3& v);
    static glm::ivec2 Abs(const glm::ivec2& v);
    static glm::ivec3 Abs(const glm::ivec3& v);
    static float SmootherStep(float t); // t³(t(6t − 15) + 10)
    static float SmootherStep(float a, float b, float t);
    static engine::Vec3 SmootherStep(const engine::Vec3& a, const engine::Vec3& b, float t);
    // Feeds the curve's result back into it count times, which steepens the middle: with count 2,
    // t = 0.25 becomes about 0.104 and then about 0.009. A count of 0 or below still makes one
    // pass.
    static float SmootherStep(float a, float b, float t, int count);
    static float PowerClamp(float t, float power);
    // One minus PowerClamp, clamped again for the sake of negative powers: t = 0.5 with power -1
    // gives 2, and 1 - 2 is raised to 0.
    static float PowerClampMinus1(float t, float power);
    static bool RandomFiftyFifty();
};

} // namespace ZXUtils

class ZXMathFunctions {
public:
    static std::string NumberCoder(int yourNum, std::string_view seperater);
    // d is in degrees: (1, 0) turned by 90 about (0, 0) lands on (0, 1), within rounding.
    static engine::Vec2 RotatePoint(const engine::Vec2& p, const engine::Vec2& o, double d);
    static float DistanceBetweenPoints(const engine::Vec2& p1, const engine::Vec2& p2);
    static double DistanceBetweenPointsSqr(const engine::Vec2& p1, const engine::Vec2& p2);
    // Direction from p2 towards p1, in degrees from -180 to 180: p1 = (0, 1) and p2 = (0, 0) give
    // 90. Equal points give 0.
    static float AngleBetweenTwoPoints(const engine::Vec2& p1, const engine::Vec2& p2);
    static float RadiansToDegrees(float p);
    static float DegreesToRadians(float p);
    // progress is a percentage and is not clamped: 50 gives the weights 0.25, 0.5 and 0.25, which
    // add up to 1.
    static engine::Vec2 bezierCurvePoint(const engine::Vec2& p1, const engine::Vec2& p2,
                                         const engine::Vec2& p3, float progress);
};

class MathS {
public:
    static float Lerp(float from, float to, float value);
    static float LerpUnclamped(float from, float to, float value);
    static float InverseLerp(float from, float to, float value);
    static float InverseLerpUnclamped(float from, float to, float value);
    static float SmoothStep(float from, float to, float value);
    static float SmoothStepUnclamped(float from, float to, float value);
    static float SuperLerp(float from, float to, float from2, float to2, float value);
    // Maps value from the range from2..to2 onto from..to: 15 in 10..20 lands on 50 in 0..100.
    // from2 and to2 must differ, as their difference is the divisor.
    static float SuperLerpUnclamped(float from, float to, float from2, float to2, float value);
    static engine::Color ColorLerp(const engine::Color& c1, const engine::Color& c2, float value);
    static engine::Vec2 Vector2Lerp(const engine::Vec2& a, const engine::Vec2& b, float value);
    static engine::Vec3 Vector3Lerp(const engine::Vec3& a, const engine::Vec3& b, float value);
    static engine::Vec4 Vector4Lerp(const engine::Vec4& a, const engine::Vec4& b, float value);
};
