/*
 * Computes results for vectors, angles, points and interpolation from the arguments alone, except
 * for the coin flip, which draws from the engine's random source. The richer helpers rest on
 * simpler ones: the smoother-step overloads on the single-value curve, the distance on its square,
 * the clamped smooth step and range mapping on their unclamped partners. Those clamped forms deal
 * with the limits first and leave the formula to the partner, so a change to the partner changes
 * both.
 */
#include "foundation/zx_maths.h"

#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr float PI_F = 3.14159265358979f; // single precision, as the angle helpers use it
}

namespace ZXUtils {

engine::Vec2 ZXMaths::Abs(const engine::Vec2& v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
engine::Vec3 ZXMaths::Abs(const engine::Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
glm::ivec2 ZXMaths::Abs(const glm::ivec2& v) {
    return {std::abs(v.x), std::abs(v.y)};
}
glm::ivec3 ZXMaths::Abs(const glm::ivec3& v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float ZXMaths::SmootherStep(float t) {
    // The curve keeps 0 at 0 and 1 at 1, with no slope at either end; 0.25 gives 0.015625 * 6.625,
    // about 0.104. Nothing is clamped, so t = 2 gives 32.
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}
float ZXMaths::SmootherStep(float a, float b, float t) {
    return a + (b - a) * SmootherStep(t);
}
engine::Vec3 ZXMaths::SmootherStep(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return {SmootherStep(a.x, b.x, t), SmootherStep(a.y, b.y, t), SmootherStep(a.z, b.z, t)};
}
float ZXMaths::SmootherStep(float a, float b, float t, int count) {
    float s = t;
    for (int i = 0; i < std::max(1, count); ++i)
        s = SmootherStep(s);
    return a + (b - a) * s;
}
float ZXMaths::PowerClamp(float t, float power) {
    // Clamping comes before the power because a negative base with a fractional exponent would
    // give NaN.
    return std::pow(std::clamp(t, 0.0f, 1.0f), power);
}
float ZXMaths::PowerClampMinus1(float t, float power) {
    return std::clamp(1.0f - PowerClamp(t, power), 0.0f, 1.0f);
}
bool ZXMaths::RandomFiftyFifty() {
    return engine::Random::range(0, 2) == 0;
}

} // namespace ZXUtils

std::string ZXMathFunctions::NumberCoder(int yourNum, std::string_view seperater) {
    std::string digits = std::to_string(yourNum);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        size_t after = digits.size() - i;
        // A separator goes in where a multiple of three digits remains, but not straight after the
        // minus sign: with "," as separator, -123456 becomes -123,456 and not -,123,456.
        if (i > 0 && after % 3 == 0 && digits[i - 1] != '-') out += seperater;
        out += digits[i];
    }
    return out;
}

engine::Vec2 ZXMathFunctions::RotatePoint(const engine::Vec2& p, const engine::Vec2& o, double d) {
    // The factor is worked out in single precision and then widened, so the angle is no finer than
    // a float despite the double arithmetic.
    double r = d * static_cast<double>(PI_F / 180.0f);
    double c = std::cos(r), s = std::sin(r);
    double x = p.x - o.x, y = p.y - o.y;
    return {static_cast<float>(c * x - s * y + o.x), static_cast<float>(s * x + c * y + o.y)};
}

float ZXMathFunctions::DistanceBetweenPoints(const engine::Vec2& p1, const engine::Vec2& p2) {
    return static_cast<float>(std::sqrt(DistanceBetweenPointsSqr(p1, p2)));
}

double ZXMathFunctions::DistanceBetweenPointsSqr(const engine::Vec2& p1, const engine::Vec2& p2) {
    double dx = p1.x - p2.x, dy = p1.y - p2.y;
    return dx * dx + dy * dy;
}

float ZXMathFunctions::AngleBetweenTwoPoints(const engine::Vec2& p1, const engine::Vec2& p2) {
    if (p1 == p2) return 0.0f;
    return RadiansToDegrees(std::atan2(p1.y - p2.y, p1.x - p2.x));
}

float ZXMathFunctions::RadiansToDegrees(float p) {
    return p / PI_F * 180.0f;
}
float ZXMathFunctions::DegreesToRadians(float p) {
    return p * PI_F / 180.0f;
}

engine::Vec2 ZXMathFunctions::bezierCurvePoint(const engine::Vec2& p1, const engine::Vec2& p2,
                                               const engine::Vec2& p3, float progress) {
    float t = progress / 100.0f, u = 1.0f - t;
    return p1 * (u * u) + p2 * (2.0f * u * t) + p3 * (t * t);
}

float MathS::Lerp(float from, float to, float value) {
    if (value < 0.0f) return from;
    if (value > 1.0f) return to;
    return from + (to - from) * value;
}
float MathS::LerpUnclamped(float from, float to, float value) {
    return to * value + (1.0f - value) * from;
}
float MathS::InverseLerp(float from, float to, float value) {
    if (from < to) {
        if (value < from) return 0.0f;
        if (value > to) return 1.0f;
    } else {
        if (value < to) return 1.0f;
        if (value > from) return 0.0f;
    }
    // The branches above have returned for values outside the range, whichever way it runs: from
    // 10 to 0, the value 4 gives -6 / -10 = 0.6. Equal ends give 0 here instead of dividing by
    // zero.
    return from == to ? 0.0f : (value - from) / (to - from);
}
float MathS::InverseLerpUnclamped(float from, float to, float value) {
    return (value - from) / (to - from);
}
float MathS::SmoothStep(float from, float to, float value) {
    if (value < 0.0f) return from;
    if (value > 1.0f) return to;
    return SmoothStepUnclamped(from, to, value);
}
float MathS::SmoothStepUnclamped(float from, float to, float value) {
    // 0.25 gives 0.0625 * 2.5 = 0.15625. Outside 0 to 1 the curve turns back on itself: 2 gives
    // -4.
    float v = value * value * (3.0f - 2.0f * value);
    return v * to + (1.0f - v) * from;
}
float MathS::SuperLerp(float from, float to, float from2, float to2, float value) {
    // std::clamp needs its lower bound first, and the input range may run downwards, so the ends
    // are sorted for the clamp only; the mapping keeps their direction.
    float lo = std::min(from2, to2), hi = std::max(from2, to2);
    return SuperLerpUnclamped(from, to, from2, to2, std::clamp(value, lo, hi));
}
float MathS::SuperLerpUnclamped(float from, float to, float from2, float to2, float value) {
    return from + (to - from) * (value - from2) / (to2 - from2);
}
engine::Color MathS::ColorLerp(const engine::Color& c1, const engine::Color& c2, float value) {
    if (value < 0.0f) return c1;
    if (value > 1.0f) return c2;
    return {Lerp(c1.r, c2.r, value), Lerp(c1.g, c2.g, value), Lerp(c1.b, c2.b, value),
            Lerp(c1.a, c2.a, value)};
}
engine::Vec2 MathS::Vector2Lerp(const engine::Vec2& a, const engine::Vec2& b, float value) {
    if (value < 0.0f) return a;
    if (value > 1.0f) return b;
    return a + (b - a) * value;
}
engine::Vec3 MathS::Vector3Lerp(const engine::Vec3& a, const engine::Vec3& b, float value) {
    if (value < 0.0f) return a;
    if (value > 1.0f) return b;
    return a + (b - a) * value;
}
engine::Vec4 MathS::Vector4Lerp(const engine::Vec4& a, const engine::Vec4& b, float value) {
    if (value < 0.0f) return a;
    if (value > 1.0f) return b;
    return a + (b - a) * value;
}
