// Screen points and rays against camera poses whose answers can be worked out by hand.
#include "engine/render/camera_view.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Checks CameraView's conversions between pixels, world points and rays, and the depth its
// projection matrix gives. Helpers build a camera from a position and Euler angles, and two
// parameterised suites run it through tables of poses with expected values written as plain
// trigonometry. No pose sets a screen size, field of view or near distance, so the tables rest on
// CameraView's defaults matching 640 x 1136 pixels, 60 degrees and 0.3; changing a default means
// reworking the expected numbers.
const float T30 = std::tan(glm::radians(30.0f)); // half of a 60 degree field of view
const float ASPECT = 640.0f / 1136.0f;

CameraView perspective(Vec3 pos, Vec3 euler) {
    CameraView v;
    v.position = pos;
    v.rotation = quatFromEuler(euler);
    return v;
}

// One tolerance serves pixels, world units and unit directions alike; the label tells which of a
// test's comparisons failed.
void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

struct PointCase {
    const char* name;
    CameraView camera;
    Vec3 screen; // pixels, z = depth
    Vec3 world;
};

class ScreenToWorldTest : public ::testing::TestWithParam<PointCase> {};

// Each row is checked in both directions, so its screen and world points must be exact
// counterparts, with screen z as the distance along the camera's forward axis.
TEST_P(ScreenToWorldTest, MapsBothWays) {
    const PointCase& c = GetParam();
    expectNear(c.camera.screenToWorldPoint(c.screen), c.world, "screen to world");
    expectNear(c.camera.worldToScreenPoint(c.world), c.screen, "world to screen");
}

CameraView ortho() {
    CameraView v = perspective({0, 0, -10}, {0, 0, 0});
    v.orthographic = true;
    v.orthographicSize = 5;
    return v;
}

CameraView rightHalf() {
    CameraView v = perspective({0, 0, 0}, {0, 0, 0});
    v.viewport = {0.5f, 0, 0.5f, 1};
    return v;
}

// At depth d the view reaches d * T30 up and d * T30 * ASPECT sideways. For "bottom left", depth 4
// gives about 2.309 and 1.301, so from (1, 2, 3) the corner lies near (-0.301, -0.309, 7). The
// orthographic extent ignores depth: 5 up and about 2.817 sideways. The half-width viewport spans
// pixels 320 to 640, so its centre is 480 and its aspect 320 / 1136.
INSTANTIATE_TEST_SUITE_P(
    Poses, ScreenToWorldTest,
    ::testing::Values(
        PointCase{"centre", perspective({0, 0, 0}, {0, 0, 0}), {320, 568, 10}, {0, 0, 10}},
        PointCase{"top edge", perspective({0, 0, 0}, {0, 0, 0}), {320, 1136, 10}, {0, 10 * T30, 10}},
        PointCase{"bottom left",
                  perspective({1, 2, 3}, {0, 0, 0}),
                  {0, 0, 4},
                  {1 - 4 * T30 * ASPECT, 2 - 4 * T30, 7}},
        PointCase{"yaw 90 looks along +x", perspective({0, 0, 0}, {0, 90, 0}), {320, 568, 5}, {5, 0, 0}},
        PointCase{"yaw 90, right edge is -z",
                  perspective({0, 0, 0}, {0, 90, 0}),
                  {640, 568, 5},
                  {5, 0, -5 * T30* ASPECT}},
        PointCase{"pitch 90 looks down, top is +z",
                  perspective({0, 10, 0}, {90, 0, 0}),
                  {320, 1136, 10},
                  {0, 0, 10 * T30}},
        PointCase{"orthographic corner", ortho(), {0, 0, 3}, {-5 * ASPECT, -5, -7}},
        PointCase{"viewport rect centre", rightHalf(), {480, 568, 2}, {0, 0, 2}},
        PointCase{"viewport rect edge", rightHalf(), {640, 568, 2}, {2 * T30 * (320.0f / 1136.0f), 0, 2}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // stay distinct after the replacement: "yaw 90 looks along +x" becomes
        // "yaw_90_looks_along__x".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct RayCase {
    const char* name;
    CameraView camera;
    Vec2 screen;
    Vec3 origin;
    Vec3 direction;
};

class ScreenPointToRayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(ScreenPointToRayTest, StartsOnTheNearPlane) {
    const RayCase& c = GetParam();
    CameraRay ray = c.camera.screenPointToRay(c.screen);
    expectNear(ray.origin, c.origin, "origin");
    // The table gives directions at any length, such as (T30 * ASPECT, T30, 1) for the top right
    // corner, and they are normalized here. Scaled by 0.3, that same vector is the row's origin on
    // the near plane.
    expectNear(ray.direction, glm::normalize(c.direction), "direction");
}

INSTANTIATE_TEST_SUITE_P(
    Poses, ScreenPointToRayTest,
    ::testing::Values(
        RayCase{"centre", perspective({0, 1, -10}, {0, 0, 0}), {320, 568}, {0, 1, -9.7f}, {0, 0, 1}},
        RayCase{"top right",
                perspective({0, 0, 0}, {0, 0, 0}),
                {640, 1136},
                {0.3f * T30 * ASPECT, 0.3f * T30, 0.3f},
                {T30 * ASPECT, T30, 1}},
        RayCase{"yaw 180", perspective({0, 0, 0}, {0, 180, 0}), {320, 568}, {0, 0, -0.3f}, {0, 0, -1}},
        RayCase{"orthographic rays are parallel", ortho(), {640, 1136}, {5 * ASPECT, 5, -9.7f}, {0, 0, 1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CameraViewTest, PointBehindTheCameraHasNegativeDepth) {
    CameraView v = perspective({0, 0, 0}, {0, 0, 0});
    EXPECT_LT(v.worldToScreenPoint({0, 0, -5}).z, 0);
}

TEST(CameraViewTest, GlMatricesPutForwardIntoTheDepthRange) {
    // What the game calls forward must land inside OpenGL's clip volume, and nearer points at lower depth.
    CameraView v = perspective({0, 0, 0}, {0, 30, 0});
    Mat4 vp = v.viewProjection();
    // The camera sits at the origin, so forward times d is already a world point d units ahead.
    // Dividing by w turns clip coordinates into the -1 to 1 depth range.
    auto ndcZ = [&](float d) {
        Vec4 c = vp * Vec4(v.forward() * d, 1);
        return c.z / c.w;
    };
    EXPECT_GT(ndcZ(1), -1);
    EXPECT_LT(ndcZ(100), 1);
    EXPECT_LT(ndcZ(1), ndcZ(100));
}

} // namespace
